#include "zukpal/zukpal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <sstream>
#include <string_view>

#include "archive_cases.h"
#include "palette/palette_block.h"
#include "palette/palette_formats.h"
#include "pictures/png_encoding.h"
#include "pictures/png_palette.h"
#include "png_files.h"
#include "scratch_dir.h"
#include "test_fixtures.h"
#include "tool_runs.h"
#include "zukpal/command_table.h"

namespace zuk {
namespace {

using testing::archive_builder;
using testing::bytes;
using testing::run_zukpal;

using testing::text;
std::string text_of(const bytes& b) { return std::string(b.begin(), b.end()); }

// What import writes: seven zero header bytes, then the colours.
bytes mas_file(const palette& colours) { return testing::palette_block_data(colours, 0, 0); }

class Zukpal : public ::testing::Test {
  protected:
    testing::scratch_dir dir;
    std::string out = dir.path("out");
};

// The usage text and the preview's synopsis, as the table of commands gives them.
const std::string usage_text = zuk::usage_text();
const std::string preview_usage = synopsis_text(*find_command("preview")).substr(7);

TEST_F(Zukpal, VersionIsTheProjects) {
    const auto run = run_zukpal({"--version"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.console, "zukpal " ZUK_VERSION "\n");
}

TEST_F(Zukpal, UsageForHelpAndNoCommand) {
    for (const auto& [arguments, status] :
         {std::pair<std::vector<std::string>, int>{{"--help"}, 0}, {{"-h"}, 0}, {{}, 2}}) {
        const auto run = run_zukpal(arguments);
        EXPECT_EQ(run.status, status) << ::testing::PrintToString(arguments);
        EXPECT_EQ(run.console, usage_text) << ::testing::PrintToString(arguments);
    }
}

// A command line that cannot be taken is named in one line, then the
// command's usage (the list of commands for an unknown one); status 2.
TEST_F(Zukpal, EachMistakeOfTheCommandLineIsNamedThenItsCommandsUsage) {
    const std::string commands =
        "commands:\n" + command_list_text() +
        "zukpal --help shows every command's options; zukpal COMMAND --help one's\n";
    const auto usage = [](const char* command) { return synopsis_text(*find_command(command)); };
    const struct {
        std::vector<std::string> arguments;
        std::string console;
    } cases[] = {
        {{"improt", "a", "b"}, "ERROR: unknown command improt (did you mean import?)\n" + commands},
        {{"repmap"}, "ERROR: unknown command repmap (did you mean remap?)\n" + commands},
        {{"--list"}, "ERROR: unknown command --list (did you mean list?)\n" + commands},
        {{"frobnicate"}, "ERROR: unknown command frobnicate\n" + commands},
        {{"report", "a", "b", "--sumary"},
         "ERROR: unknown option --sumary (did you mean --summary?)\n" + usage("report")},
        {{"report", "a", "b", "--pgn", "c"},
         "ERROR: unknown option --pgn (did you mean --png?)\n" + usage("report")},
        {{"report", "a", "b", "--hues"}, "ERROR: unknown option --hues\n" + usage("report")},
        {{"list", "a", "-x"}, "ERROR: unknown option -x\n" + usage("list")},
        {{"list", "a", "--force"}, "ERROR: list does not take --force\n" + usage("list")},
        {{"import", "a", "b", "--summary"},
         "ERROR: import does not take --summary\n" + usage("import")},
        {{"report", "a", "b", "--png"}, "ERROR: --png needs a FILE\n" + usage("report")},
        {{"report", "a", "b", "--png", "--summary"},
         "ERROR: --png needs a FILE\n" + usage("report")},
        {{"remap", "a", "b", "c", "--keep"}, "ERROR: --keep needs a LIST\n" + usage("remap")},
        {{"extract", "a", "--all"}, "ERROR: --all needs a DIR\n" + usage("extract")},
        {{"remap", "a", "b", "c", "--transparent"},
         "ERROR: --transparent needs an INDEX\n" + usage("remap")},
        {{"report", "a", "b", "--png", "c", "--png", "d"},
         "ERROR: --png is given twice\n" + usage("report")},
        {{"remap", "a", "b", "c", "--force=yes"},
         "ERROR: --force takes no value\n" + usage("remap")},
        {{"list"}, "ERROR: list needs ARCHIVE\n" + usage("list")},
        {{"import", "a"}, "ERROR: import needs OUT.mas\n" + usage("import")},
        {{"remap", "a", "b"}, "ERROR: remap needs OUT.zuk\n" + usage("remap")},
        {{"list", "a", "extra"},
         "ERROR: extra operand extra: list takes ARCHIVE\n" + usage("list")},
        {{"import", "a", "b", "c", "d"},
         "ERROR: extra operands c d: import takes SOURCE OUT.mas\n" + usage("import")},
        {{"remap", "a", "b", "c", "--dither", "50"},
         "ERROR: extra operand 50: remap takes ARCHIVE NEWPALETTE OUT.zuk; --dither takes its "
         "value only as --dither=50\n" +
             usage("remap")},
        {{"list", "a", "-q", "-v"}, "ERROR: -q and -v cannot go together\n" + usage("list")},
        // The first mistake in the command line's order is the one named.
        {{"report", "a", "--sumary", "--png"},
         "ERROR: unknown option --sumary (did you mean --summary?)\n" + usage("report")},
    };
    for (const auto& c : cases) {
        const auto run = run_zukpal(c.arguments);
        EXPECT_EQ(run.status, 2) << ::testing::PrintToString(c.arguments);
        EXPECT_EQ(run.console, c.console) << ::testing::PrintToString(c.arguments);
    }
}

// --opt=value is --opt value; `--` ends the options, and `-` is an operand.
TEST_F(Zukpal, OptionsTakeTheirValueInTheirWordOrTheNext) {
    const std::string archive =
        dir.write("-dash.zuk", archive_builder()
                                   .lump("p.mas", testing::palette_block_data(testing::grey_ramp()))
                                   .lump("hero.mxs", bytes(16, 255))
                                   .build());
    const std::string palette = dir.write("new.gpl", text("GIMP Palette\n0 0 0\n255 255 255\n"));
    const auto apart = run_zukpal({"report", archive, palette, "--keep", "255", "--summary"});
    const auto joined = run_zukpal({"report", archive, palette, "--keep=255", "--summary"});
    EXPECT_EQ(apart.status, 0) << apart.console;
    EXPECT_EQ(joined.status, 0);
    EXPECT_EQ(joined.console, apart.console);
    EXPECT_NE(joined.console.find("kept old colours: 255"), std::string::npos) << joined.console;
    // A value that begins with a dash, taken whole in its word.
    const auto picture = run_zukpal({"report", archive, palette, "--png=" + dir.path("-p.png")});
    EXPECT_EQ(picture.status, 0) << picture.console;
    EXPECT_TRUE(std::filesystem::exists(dir.path("-p.png")));
    const std::filesystem::path was = std::filesystem::current_path();
    std::filesystem::current_path(dir.path(""));
    const auto dashed = run_zukpal({"list", "--", "-dash.zuk"});
    std::filesystem::current_path(was);
    EXPECT_EQ(dashed.status, 0) << dashed.console;
    EXPECT_NE(dashed.console.find("hero.mxs"), std::string::npos) << dashed.console;
}

// Standard output carries a command's data alone: report's table and
// summary, list's rows, the help asked for. Every other line (what was
// read, "wrote", the walk's lines, errors, a usage after a mistake) goes to
// standard error, so that a pipe gets only the data.
TEST_F(Zukpal, DataGoesToStandardOutputAndEverythingElseToStandardError) {
    const std::string archive =
        dir.write("game.zuk", archive_builder()
                                  .lump("palette.mas", mas_file(testing::grey_ramp()))
                                  .lump("hero.mxs", bytes(16, 7))
                                  .build());
    const std::string gpl = dir.write("new.gpl", text("GIMP Palette\n0 0 0\n255 255 255\n"));
    const std::string mas = dir.path("new.mas");
    const std::string imported = "imported 2 colours from " + gpl + " (GIMP palette)\n";
    const auto report = testing::run_zukpal_apart({"report", archive, gpl, "--summary"});
    EXPECT_EQ(report.status, 0);
    EXPECT_TRUE(report.output.starts_with("new colours chosen by the weighted distance\n"))
        << report.output;
    EXPECT_NE(report.output.find("the padded entries 2-255"), std::string::npos) << report.output;
    EXPECT_EQ(report.errors, imported + "padded entries 2-255 with black\n");
    // The same lines in one place come in the order they were said.
    EXPECT_EQ(run_zukpal({"report", archive, gpl, "--summary"}).console,
              report.errors + report.output);

    const auto listed = testing::run_zukpal_apart({"list", archive});
    EXPECT_EQ(listed.output,
              "    offset       size  kind            name\n"
              "         0       1543  master palette  palette.mas\n"
              "      1559         16  colour-index    hero.mxs\n"
              "2 lumps: 1 master palette, 1 colour-index, 0 palette-index, 0 other\n");
    EXPECT_EQ(listed.errors, "");

    const struct {
        std::vector<std::string> arguments;
        int status;
        std::string output;
        std::string errors;
    } cases[] = {
        {{"import", gpl, mas},
         0,
         "",
         imported +
             "padded entries 2-255 with black (--fill-for ARCHIVE gives them colours for an "
             "archive's art)\nwrote " +
             mas + "\n"},
        {{"remap", archive, mas, dir.path("out.zuk")},
         0,
         "",
         "reading mas 1543\nreading old palette\nreading mas 1543\ntranslating mas 1543\n"
         "translating mxs/til 16\n"},
        {{"list", dir.path("none.zuk")},
         1,
         "",
         "ERROR: couldn't open input file " + dir.path("none.zuk") + testing::because(ENOENT) +
             "\n"},
        {{"--version"}, 0, "zukpal " ZUK_VERSION "\n", ""},
        {{"list", "--help"}, 0, command_help_text(*find_command("list")), ""},
        {{"list"}, 2, "", "ERROR: list needs ARCHIVE\n" + synopsis_text(*find_command("list"))},
    };
    for (const auto& c : cases) {
        const auto run = testing::run_zukpal_apart(c.arguments);
        EXPECT_EQ(run.status, c.status) << ::testing::PrintToString(c.arguments);
        EXPECT_EQ(run.output, c.output) << ::testing::PrintToString(c.arguments);
        EXPECT_EQ(run.errors, c.errors) << ::testing::PrintToString(c.arguments);
    }
}

// A file given in the wrong place is named by what it is: a palette or a
// picture given as the archive, an archive given as the palette. Nothing
// is printed of it as an archive, and nothing is written.
TEST_F(Zukpal, AFileInTheWrongPlaceIsNamedByWhatItIs) {
    const bytes archive_bytes = archive_builder()
                                    .lump("palette.mas", mas_file(testing::grey_ramp()))
                                    .lump("hero.mxs", bytes(16, 7))
                                    .build();
    const std::string archive = dir.write("game.zuk", archive_bytes);
    const std::string other = dir.write("other.zuk", archive_bytes);
    const std::string mas = dir.write("new.mas", mas_file(testing::grey_ramp()));
    const std::string gpl = dir.write("new.gpl", text("GIMP Palette\n0 0 0\n"));
    const std::string png = dir.write("art.png", testing::indexed_png({0, 0, 0, 255, 255, 255}));
    const auto not_an_archive = [](const std::string& path, const std::string& kind,
                                   std::size_t size, const char* command) {
        return "ERROR: " + path + " is " + kind + " (" + std::to_string(size) +
               " bytes), not a lump archive; zukpal " + command + " takes an archive\n";
    };
    const struct {
        std::vector<std::string> arguments;
        std::string console;
    } cases[] = {
        {{"list", mas}, not_an_archive(mas, "a MAS palette file", 1543, "list")},
        {{"list", gpl}, not_an_archive(gpl, "a GIMP palette", 19, "list")},
        {{"list", png}, not_an_archive(png, "a PNG image", testing::read_file(png).size(), "list")},
        {{"report", mas, archive}, not_an_archive(mas, "a MAS palette file", 1543, "report")},
        {{"remap", gpl, archive, out}, not_an_archive(gpl, "a GIMP palette", 19, "remap")},
        {{"extract", png, "hero.mxs", out},
         not_an_archive(png, "a PNG image", testing::read_file(png).size(), "extract")},
        {{"export", gpl, out},
         "ERROR: " + gpl +
             " is a GIMP palette (19 bytes), not a MAS palette file or a lump archive; zukpal import " +
             gpl + " OUT.mas makes a MAS palette file of it\n"},
        {{"export", png, out},
         "ERROR: " + png + " is a PNG image (" + std::to_string(testing::read_file(png).size()) +
             " bytes), not a MAS palette file or a lump archive; zukpal import " + png +
             " OUT.mas makes a MAS palette file of it\n"},
        {{"report", archive, other},
         "ERROR: " + other + " is a lump archive (" + std::to_string(archive_bytes.size()) +
             " bytes), not a palette; zukpal export " + other + " OUT.gpl writes its palette\n"},
        {{"import", other, out},
         "ERROR: " + other + " is a lump archive (" + std::to_string(archive_bytes.size()) +
             " bytes), not a palette; zukpal export " + other + " OUT.gpl writes its palette\n"},
    };
    for (const auto& c : cases) {
        const auto run = run_zukpal(c.arguments);
        EXPECT_EQ(run.status, 1) << ::testing::PrintToString(c.arguments);
        EXPECT_EQ(run.console, c.console) << ::testing::PrintToString(c.arguments);
        EXPECT_FALSE(testing::file_exists(out)) << ::testing::PrintToString(c.arguments);
    }
}

TEST_F(Zukpal, ImportWritesAPaletteBlockAndSaysWhatItRead) {
    const std::string source =
        dir.write("sky.gpl", text("GIMP Palette\n252 0 4\n0 128 255\n8 8 8\n"));
    const auto run = run_zukpal({"import", source, out});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.console, "imported 3 colours from " + source +
                               " (GIMP palette)\npadded entries 3-255 with black (--fill-for "
                               "ARCHIVE gives them colours for an "
                               "archive's art)\nwrote " +
                               out + "\n");
    palette expected{};
    expected[0] = {63, 0, 1};
    expected[1] = {0, 32, 63};
    expected[2] = {2, 2, 2};
    EXPECT_EQ(testing::read_file(out), mas_file(expected));

    const std::string mas =
        dir.write("in.mas", testing::palette_block_data(testing::distinct_palette(), 9));
    const auto whole = run_zukpal({"import", mas, out});
    EXPECT_EQ(whole.console,
              "imported 256 colours from " + mas + " (MAS palette)\nwrote " + out + "\n");
    EXPECT_EQ(testing::read_file(out), mas_file(testing::distinct_palette()));
}

// The kinds of palette files of palette sites and painting programs, each
// recognised by its content, whatever its name.
TEST_F(Zukpal, ImportTakesHexListsPaintNetPalettesAndSwatchPictures) {
    // Three colours, as swatches 1 x 3 and scaled to 4 x 4 pixels each (one
    // pixel transparent), in reading order; and an indexed image's PLTE.
    const std::array<std::array<std::uint16_t, 3>, 3> colours = {
        {{252, 0, 4}, {0, 128, 255}, {8, 8, 8}}};
    testing::png_art strip{3, 1, 8, 2, false, {}, {}, {}};
    for (const auto& c : colours) strip.samples.insert(strip.samples.end(), c.begin(), c.end());
    testing::png_art scaled{12, 4, 16, 6, true, {}, {}, {}};
    for (std::uint32_t y = 0; y < 4; ++y) {
        for (std::uint32_t x = 0; x < 12; ++x) {
            const auto& c = colours[x / 4];
            const auto wide = [](std::uint16_t v) {
                return static_cast<std::uint16_t>(v << 8 | v);
            };
            scaled.samples.insert(scaled.samples.end(),
                                  {wide(c[0]), wide(c[1]), wide(c[2]),
                                   x == 0 && y == 0 ? std::uint16_t{0} : std::uint16_t{65535}});
        }
    }
    scaled.samples[0] = 65535;  // a colour of its own, but transparent
    const struct {
        const char* name;
        bytes data;
        const char* kind;
    } cases[] = {
        {"sky.hex", text("fc0004\n0080FF\n\n080808\n"), "Lospec HEX palette"},
        {"sky.txt",
         text(
             "\xEF\xBB\xBF; paint.net Palette File\n; Colors: 3\nFFFC0004\n800080FF\r\nFF080808\n"),
         "Paint.NET palette"},
        {"bare.txt", text("FFFC0004\nFF0080FF\nFF080808\n"), "Paint.NET palette"},
        {"strip.png", testing::png_file(strip), "PNG palette"},
        {"scaled.png", testing::png_file(scaled), "PNG palette"},
        {"indexed.png", testing::indexed_png({252, 0, 4, 0, 128, 255, 8, 8, 8}), "PNG palette"},
    };
    palette expected{};
    expected[0] = {63, 0, 1};
    expected[1] = {0, 32, 63};
    expected[2] = {2, 2, 2};
    for (const auto& c : cases) {
        const std::string source = dir.write(c.name, c.data);
        const auto run = run_zukpal({"import", source, out});
        EXPECT_EQ(run.status, 0) << c.name << run.console;
        EXPECT_EQ(run.console, "imported 3 colours from " + source + " (" + c.kind +
                                   ")\npadded entries 3-255 with black (--fill-for ARCHIVE gives "
                                   "them colours for an archive's art)\nwrote " +
                                   out + "\n");
        EXPECT_EQ(testing::read_file(out), mas_file(expected)) << c.name;
    }
    // Every command reads them as its new palette.
    const std::string hex = dir.write("sky.hex", cases[0].data);
    const std::string archive =
        dir.write("game.zuk", archive_builder()
                                  .lump("palette.mas", mas_file(testing::grey_ramp()))
                                  .lump("a.mxs", {1})
                                  .build());
    const auto report = run_zukpal({"report", archive, hex});
    EXPECT_EQ(report.status, 0);
    EXPECT_TRUE(
        report.console.starts_with("imported 3 colours from " + hex + " (Lospec HEX palette)\n"))
        << report.console;
}

// Entries that repeat an earlier colour, once both are 6 bits, can never be
// chosen; the padding's blacks are no repeats. The padding hint is for a user
// who has not given --targets.
TEST_F(Zukpal, HintsNameTheRepeatedEntriesAndThePaddingUnlessTargetsAreGiven) {
    const std::string source = dir.write(
        "jet.gpl", text("GIMP Palette\n0 0 0\n255 0 0\n0 0 0\n252 1 2\n9 9 9\n0 0 0\n8 8 8\n"));
    const std::string full = dir.write("full.gpl", [] {
        std::string lines = "GIMP Palette\n";
        for (int i = 0; i < 256; ++i) lines += std::to_string(i) + " 0 0\n";
        return text(lines);
    }());
    const std::string archive =
        dir.write("game.zuk", archive_builder()
                                  .lump("palette.mas", mas_file(testing::grey_ramp()))
                                  .lump("a.mxs", {1})
                                  .build());
    const std::string loaded = "reading old palette\nreading mas 1543\n";
    const std::string imported = "imported 7 colours from " + source + " (GIMP palette)\n";
    const std::string padded =
        "padded entries 7-255 with black (--fill-for ARCHIVE gives them colours for an archive's "
        "art)\n";
    const std::string padded_for_report = "padded entries 7-255 with black\n";
    const std::string repeats =
        "entries 2-3,5-6 repeat earlier colours: --fill gives them colours for the art\n";
    const std::string repeats_for_import =
        "entries 2-3,5-6 repeat earlier colours: --fill-for ARCHIVE gives them colours for an "
        "archive's art\n";
    const struct {
        std::vector<std::string> arguments;
        std::string console_start;
    } cases[] = {
        {{"import", source, out}, imported + padded + repeats_for_import + "wrote " + out + "\n"},
        {{"report", archive, source}, imported + padded_for_report + repeats + "old   R  G  B"},
        {{"report", archive, source, "--targets", "0-6"}, imported + repeats + "old   R  G  B"},
        {{"remap", archive, source, out, "--targets", "0,1,4", "-v"}, imported + repeats + loaded},
        {{"remap", archive, source, out, "--targets", "0,1,4"}, imported + repeats + "wrote"},
        // 256 colours, each 6-bit value four times.
        {{"import", full, out},
         "imported 256 colours from " + full +
             " (GIMP palette)\n"
             "entries "
             "1-3,5-7,9-11,13-15,17-19,21-23,25-27,29-31,33-35,37-39,41-43,45-47,49-51,53-55,57-59,"
             "61-63,65-67,69-71,73-75,77-79,81-83,85-87,89-91,93-95,97-99,101-103,105-107,109-111,"
             "113-115,"
             "117-119,121-123,125-127,129-131,133-135,137-139,141-143,145-147,149-151,153-155,157-"
             "159,161-163,"
             "165-167,169-171,173-175,177-179,181-183,185-187,189-191,193-195,197-199,201-203,205-"
             "207,209-211,"
             "213-215,217-219,221-223,225-227,229-231,233-235,237-239,241-243,245-247,249-251,253-"
             "255 repeat earlier colours: --fill-for ARCHIVE gives them colours for an archive's "
             "art\nwrote " +
             out + "\n"},
    };
    for (const auto& c : cases) {
        std::filesystem::remove(out);
        const auto run = run_zukpal(c.arguments);
        EXPECT_EQ(run.status, 0) << run.console;
        EXPECT_EQ(run.console.substr(0, c.console_start.size()), c.console_start)
            << ::testing::PrintToString(c.arguments);
    }
}

// The report says how many pixels land on the padding, and suggests
// --targets only where leaving the padding out costs no dE00: when nothing
// lands there, or when the weighted distance sends a colour to the black
// padding that is farther to the eye than a real entry.
TEST_F(Zukpal, ReportSaysWhatThePaddingCosts) {
    const std::string one_colour = dir.write("one.gpl", text("GIMP Palette\n40 40 120\n"));
    const std::string black = dir.write("black.gpl", text("GIMP Palette\n0 0 0\n"));
    palette old_colours{};
    old_colours[1] = {0, 0, 10};
    const std::string archive =
        dir.write("game.zuk", archive_builder()
                                  .lump("palette.mas", mas_file(old_colours))
                                  .lump("a.mxs", {0, 0, 0, 1})
                                  .lump("b.mxs", {1, 1})
                                  .build());
    const std::string dark_blue_only =
        dir.write("blue.zuk", archive_builder()
                                  .lump("palette.mas", mas_file(old_colours))
                                  .lump("a.mxs", {1, 1, 1})
                                  .build());
    const struct {
        std::string archive, palette, line;
    } cases[] = {
        {archive, black,
         "no pixel lands on the padded entries 1-255: --targets 0 leaves them out at no cost, and "
         "--fill "
         "gives them colours for the art\n"},
        {archive, one_colour,
         "6 pixels (100.0%) land on the padded entries 1-255, and leaving them out with --targets "
         "0 would raise the "
         "mean dE00 from 8.40 to 21.90; --fill gives them colours for the art instead\n"},
        {dark_blue_only, one_colour,
         "3 pixels (100.0%) land on the padded entries 1-255, and leaving them out with --targets "
         "0 costs nothing "
         "(mean dE00 15.74, against 16.80); --fill gives them colours for the art\n"},
    };
    for (const auto& c : cases) {
        const auto run = run_zukpal({"report", c.archive, c.palette});
        EXPECT_EQ(run.status, 0) << run.console;
        EXPECT_TRUE(run.console.ends_with(c.line)) << run.console;
        EXPECT_EQ(run_zukpal({"report", c.archive, c.palette, "--targets", "0-255"})
                      .console.find("padded"),
                  std::string::npos);
    }
}

TEST_F(Zukpal, ImportFailuresNameTheFileAndWriteNothing) {
    const std::string bad = dir.write("bad.pal", text("JASC-PAL\n0100\n2\n1 2 3\n4 5\n"));
    const std::string unknown = dir.write("notes.txt", text("hello\n"));
    const std::string good = dir.write("good.gpl", text("GIMP Palette\n0 0 0\n"));
    const std::string missing = dir.path("missing.gpl");
    const std::string directory = dir.path("");
    const struct {
        std::vector<std::string> arguments;
        std::string console;
    } cases[] = {
        {{"import", bad, out},
         "ERROR: " + bad + " line 5: expected red, green and blue from 0 to 255\n"},
        {{"import", unknown, out},
         "ERROR: " + unknown +
             ": not a palette file of a known kind (GIMP, JASC-PAL, Adobe ACT, Lospec HEX, "
             "Paint.NET, Aseprite, Adobe ASE, RIFF PAL, Animator Pro COL, PNG, Animator COL, raw "
             "768-byte RGB or MAS)\n"},
        {{"import", missing, out},
         "ERROR: couldn't open palette file " + missing + testing::because(ENOENT) + "\n"},
#ifdef _WIN32
        // Windows will not open a directory as a file; POSIX fails its first read.
        {{"import", directory, out},
         "ERROR: couldn't open palette file " + directory +
             testing::because(testing::folder_error) + "\n"},
#else
        {{"import", directory, out},
         "ERROR: couldn't read palette file " + directory +
             testing::because(testing::folder_error) + "\n"},
#endif
        {{"import", good, good},
         "imported 1 colour from " + good +
             " (GIMP palette)\npadded entries 1-255 with black (--fill-for ARCHIVE gives them "
             "colours for an archive's art)\n"
             "ERROR: input file " +
             good + " and output file " + good + " are the same file\n"},
    };
    for (const auto& c : cases) {
        const auto run = run_zukpal(c.arguments);
        EXPECT_EQ(run.status, 1) << c.console;
        EXPECT_EQ(run.console, c.console);
    }
    EXPECT_FALSE(testing::file_exists(out));
    EXPECT_EQ(testing::read_file(good), text("GIMP Palette\n0 0 0\n"));
}

// Each way a palette file can be wrong, with its whole message.
TEST_F(Zukpal, EachPaletteFaultHasItsMessage) {
    bytes act(768, 0);
    act.insert(act.end(), {0x01, 0x2C, 0xFF, 0xFF});  // a count of 300
    bytes none_act(772, 0);
    bytes high = testing::palette_block_data(testing::grey_ramp());
    high[7 + 6 * 5] = 70;  // red of entry 5
    bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0};
    // 257 colours in a row.
    testing::png_art many_swatches{257, 1, 8, 2, false, {}, {}, {}};
    for (std::uint16_t i = 0; i < 257; ++i)
        many_swatches.samples.insert(many_swatches.samples.end(),
                                     {i, static_cast<std::uint16_t>(i / 256), 7});
    const struct {
        const char* name;
        bytes data;
        std::string message;
    } cases[] = {
        {"range.gpl", text("GIMP Palette\n0 0 0\n1 300 2\n"),
         "line 3: 300 is out of the range 0-255"},
        {"many.gpl",
         text("GIMP Palette\n" +
              [] {
                  std::string lines;
                  for (int i = 0; i < 257; ++i) lines += "0 0 0\n";
                  return lines;
              }()),
         "line 258: more than 256 colours (zukpal palette --base picks 256 of them for the art)"},
        {"version.pal", text("JASC-PAL\n0101\n1\n0 0 0\n"),
         "line 2: expected the JASC-PAL version 0100"},
        {"count.pal", text("JASC-PAL\n0100\n999\n"), "line 3: a colour count of 999, not 1 to 256"},
        {"missing.pal", text("JASC-PAL\n0100\n4\n0 0 0\n"), ": fewer colours than its count of 4"},
        {"extra.pal", text("JASC-PAL\n0100\n1\n0 0 0\n1 1 1\n"),
         "line 5: more colours than its count says"},
        {"big.act", act, ": a colour count of 300, not 1 to 256"},
        {"none.act", none_act, ": a colour count of 0, not 1 to 256"},
        {"huge.pal", text("JASC-PAL\n0100\n123456789012345678901234567890\n"),
         "line 3: a colour count of 123456789012345678901234567890, not 1 to 256"},
        {"empty.gpl", text("\xEF\xBB\xBFGIMP Palette\nName: nothing yet\n"), ": no colours"},
        {"high.mas", high, ": colour 5 has a component above 63"},
        {"letters.hex", text("ff0000\n00ff00\n00ffzz\n"),
         "line 3: expected a colour as six hex digits, RRGGBB"},
        {"short.hex", text("ff0000\n\n0f0\n"),
         "line 3: expected a colour as six hex digits, RRGGBB"},
        {"alpha.txt", text("; paint.net Palette File\nFFFF0000\nFF00FF00 ; green\n"),
         "line 3: expected a colour as eight hex digits, AARRGGBB"},
        {"comments.txt", text(";only\n; comments\n"), ": no colours"},
        {"many.png", testing::png_file(many_swatches),
         ": more than 256 colours (zukpal palette --base picks 256 of them for the art)"},
        // The PNG file's faults are said as for art.
        {"broken.png", png, " is not a readable PNG image (end of stream)"},
        {"wide.png",
         testing::png_file({16385, 1, 8, 0, false, std::vector<std::uint16_t>(16385, 0), {}, {}}),
         " is 16385 x 1 pixels; the largest art taken is 16384 x 16384 and 268435456 pixels"},
    };
    for (const auto& c : cases) {
        const std::string source = dir.write(c.name, c.data);
        const auto run = run_zukpal({"import", source, out});
        EXPECT_EQ(run.status, 1) << c.name;
        const std::string where =
            c.message.front() == ':' || c.message.front() == ' ' ? source : source + " ";
        EXPECT_EQ(run.console, "ERROR: " + where + c.message + "\n") << c.name;
    }
    EXPECT_FALSE(testing::file_exists(out));

    // The same check on export, of an archive's palette.
    const std::string archive =
        dir.write("high.zuk", archive_builder().lump("p.mas", high).build());
    const auto exported = run_zukpal({"export", archive, out});
    EXPECT_EQ(exported.status, 1);
    EXPECT_EQ(exported.console, "ERROR: " + archive + ": colour 5 has a component above 63\n");
    EXPECT_FALSE(testing::file_exists(out));
}

// An existing file is written over only when it holds the kind written, is
// empty, or --force says so; otherwise it is kept as it was.
TEST_F(Zukpal, OutputsReplaceOnlyFilesOfTheirOwnKind) {
    const std::string gpl = dir.write("new.gpl", text("GIMP Palette\n10 20 30\n"));
    const std::string archive = dir.write(
        "game.zuk", archive_builder().lump("palette.mas", mas_file(testing::grey_ramp())).build());
    const std::string mas = dir.write("old.mas", mas_file(testing::distinct_palette()));
    const std::string notes = dir.write("notes.txt", text("my notes\n"));
    const std::string empty = dir.write("empty", {});
    const std::string pal_archive =
        dir.write("pal.zuk",
                  archive_builder().lump("PAL.MAS", mas_file(testing::distinct_palette())).build());
    const std::string zeros = dir.write("zeros", bytes(2000));
    const std::string block_of_zeros = dir.write("zeros.mas", bytes(1543));
    const std::string png = dir.write("old.png", text("\x89PNG\r\n\x1a\nolder"));
    const struct {
        const char* what;
        std::vector<std::string> arguments;
        std::string target;
        std::string kind;  // empty when it is written
    } cases[] = {
        {"import over a MAS palette", {"import", gpl, mas}, mas, ""},
        {"import over an empty file", {"import", gpl, empty}, empty, ""},
        {"import over a GIMP palette", {"import", mas, gpl}, gpl, "a MAS palette file"},
        {"import over an archive", {"import", gpl, archive}, archive, "a MAS palette file"},
        // A .mas ending names the kind export writes: a MAS palette file.
        {"export over a MAS palette", {"export", archive, mas}, mas, ""},
        {"export over a GIMP palette as a MAS one",
         {"export", archive, dir.write("named.mas", text("GIMP Palette\n1 2 3\n"))},
         dir.path("named.mas"),
         "a MAS palette file"},
        {"export over notes as a HEX palette",
         {"export", archive, dir.write("notes.hex", text("things to do\n"))},
         dir.path("notes.hex"),
         "a Lospec HEX palette"},
        {"export over an archive", {"export", mas, archive}, archive, "a GIMP palette"},
        {"export over a GIMP palette", {"export", archive, gpl}, gpl, ""},
        {"a picture over notes", {"report", archive, mas, "--png", notes}, notes, "a PNG image"},
        {"import over an archive of one palette lump",
         {"import", gpl, pal_archive},
         pal_archive,
         "a MAS palette file"},
        {"import over a longer file of zeros", {"import", gpl, zeros}, zeros, "a MAS palette file"},
        {"import over a palette block of zeros",
         {"import", gpl, block_of_zeros},
         block_of_zeros,
         ""},
        {"a picture over a PNG image", {"report", archive, mas, "--png", png}, png, ""},
    };
    for (const auto& c : cases) {
        const bytes before = testing::read_file(c.target);
        const auto run = run_zukpal(c.arguments);
        if (c.kind.empty()) {
            EXPECT_EQ(run.status, 0) << c.what;
            EXPECT_NE(testing::read_file(c.target), before) << c.what;
        } else {
            EXPECT_EQ(run.status, 1) << c.what;
            const std::string refusal = "ERROR: " + c.target + " exists and is not " + c.kind +
                                        "; not overwriting it (--force overwrites it)\n";
            EXPECT_TRUE(run.console.ends_with(refusal)) << c.what << ": " << run.console;
            EXPECT_EQ(testing::read_file(c.target), before) << c.what;
            std::vector<std::string> forced = c.arguments;
            forced.push_back("--force");
            EXPECT_EQ(run_zukpal(forced).status, 0) << c.what;
            EXPECT_NE(testing::read_file(c.target), before) << c.what;
        }
        dir.write("new.gpl", text("GIMP Palette\n10 20 30\n"));
        dir.write("game.zuk",
                  archive_builder().lump("palette.mas", mas_file(testing::grey_ramp())).build());
        dir.write("old.mas", mas_file(testing::distinct_palette()));
        dir.write("notes.txt", text("my notes\n"));
        dir.write("pal.zuk",
                  archive_builder().lump("PAL.MAS", mas_file(testing::distinct_palette())).build());
        dir.write("zeros", bytes(2000));
    }
    // No temporary file is left behind.
    for (const auto& entry : std::filesystem::directory_iterator(dir.path(""))) {
        EXPECT_NE(entry.path().filename().string().front(), '.') << entry.path();
    }
}

// The null device is written in place and stays what it is.
TEST_F(Zukpal, TheNullDeviceIsWrittenInPlace) {
#ifdef _WIN32
    const std::string null_device = "NUL";
#else
    const std::string null_device = "/dev/null";
#endif
    const std::string mas = dir.write("colours.mas", mas_file(testing::distinct_palette()));
    const auto run = run_zukpal({"import", mas, null_device});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.console,
              "imported 256 colours from " + mas + " (MAS palette)\nwrote " + null_device + "\n");
    EXPECT_EQ(run_zukpal({"export", mas, null_device}).status, 0);
}

TEST_F(Zukpal, ExportFromAPaletteFileOrAnArchiveAndImportGivesItBack) {
    const palette colours = testing::distinct_palette();
    const std::string mas = dir.write("colours.mas", mas_file(colours));
    const std::string archive = dir.write(
        "game.zuk",
        archive_builder().lump("a.txt", {1}).lump("palette.mas", mas_file(colours)).build());

    const auto from_file = run_zukpal({"export", mas, out});
    EXPECT_EQ(from_file.status, 0);
    EXPECT_EQ(from_file.console, "exported the palette of " + mas + " to " + out + "\n");
    EXPECT_EQ(text_of(testing::read_file(out)), gimp_palette_text(colours, "colours"));

    const auto from_archive = run_zukpal({"export", archive, out});
    EXPECT_EQ(from_archive.status, 0);
    EXPECT_EQ(from_archive.console, "exported the palette of " + archive + " to " + out + "\n");
    EXPECT_EQ(text_of(testing::read_file(out)), gimp_palette_text(colours, "game"));

    const std::string back = dir.path("back.mas");
    EXPECT_EQ(run_zukpal({"import", out, back}).status, 0);
    EXPECT_EQ(testing::read_file(back), testing::read_file(mas));

    const std::string no_mas = dir.write("none.zuk", archive_builder().lump("a.txt", {1}).build());
    const auto failed = run_zukpal({"export", no_mas, dir.path("none.gpl")});
    EXPECT_EQ(failed.status, 1);
    EXPECT_EQ(failed.console, "ERROR: no MAS lump in input file " + no_mas + "\n");
    EXPECT_FALSE(testing::file_exists(dir.path("none.gpl")));
}

// The report's table is the one zukremap applies: remapping a lump holding
// every index gives, byte for byte, the report's new indices.
TEST_F(Zukpal, ReportShowsTheTableThatZukremapApplies) {
    bytes every_index(256);
    for (std::size_t i = 0; i < every_index.size(); ++i)
        every_index[i] = static_cast<unsigned char>(i);
    const std::string archive =
        dir.write("game.zuk", archive_builder()
                                  .lump("palette.mas", mas_file(testing::distinct_palette()))
                                  .lump("all.mxs", every_index)
                                  .build());
    const std::string mas = dir.write("new.mas", mas_file(testing::grey_ramp()));
    const std::string remapped = dir.path("remapped.zuk");
    ASSERT_EQ(testing::run_zukremap({archive, mas, remapped}).status, 0);
    const bytes output = testing::read_file(remapped);
    const bytes new_indices(output.end() - 256, output.end());

    const auto run = run_zukpal({"report", archive, mas});
    EXPECT_EQ(run.status, 0);
    std::istringstream lines(run.console);
    std::string line;
    for (const char* expected : {"old   R  G  B     new   R  G  B  distance  rms 0-255       uses  "
                                 " share  old hex  new hex    dE00"}) {
        std::getline(lines, line);
        EXPECT_EQ(line, expected);
    }
    for (int i = 0; i < 256; ++i) {
        std::getline(lines, line);
        std::istringstream row(line);
        int old_index, r, g, b, new_index;
        std::string arrow;
        row >> old_index >> r >> g >> b >> arrow >> new_index;
        EXPECT_EQ(old_index, i);
        EXPECT_EQ(new_index, new_indices[static_cast<std::size_t>(i)]) << line;
    }
}

// report --dither: the lumps dithered, each with its shape, then the line
// that says how, with the figures blurred and not, by each method.
TEST_F(Zukpal, ReportSaysWhatEachDitherMethodGainsSeenFromAStepBack) {
    bytes art(16 * 8);
    for (std::size_t i = 0; i < art.size(); ++i) art[i] = static_cast<unsigned char>(i % 16 * 16);
    const std::string archive =
        dir.write("game.zuk", archive_builder()
                                  .lump("palette.mas", mas_file(testing::grey_ramp()))
                                  .lump("ramp.mxs", art)
                                  .build());
    palette black_and_white{};
    black_and_white[1] = {63, 63, 63};
    const std::string mas = dir.write("bw.mas", mas_file(black_and_white));
    // Black and white: each dither is nearer than the table seen from a step
    // back (the diffusion at 75% a little, the others far), and farther
    // pixel by pixel.
    const struct {
        std::vector<std::string> options;
        std::string line;
        double share;  // of the table's blurred figure, at most
    } cases[] = {
        {{"--dither"}, "dithered at 75%, 1 lump seen blurred (sigma 1): mean dE00 ", 1.0},
        {{"--dither-method", "search"},
         "dithered by the search, 1 lump seen blurred (sigma 1): mean dE00 ",
         0.5},
        {{"--dither-method", "ordered"},
         "dithered in the ordered pattern, 1 lump seen blurred (sigma 1): mean dE00 ",
         0.5},
    };
    for (const auto& c : cases) {
        std::vector<std::string> arguments = {"report",    archive, mas,       "--summary",
                                              "--targets", "0-1",   "--width", "16"};
        arguments.insert(arguments.end(), c.options.begin(), c.options.end());
        const auto run = run_zukpal(arguments);
        EXPECT_EQ(run.status, 0) << run.console;
        const std::string lines = "RAMP.MXS: 16 x 8, width given\n" + c.line;
        const std::size_t at = run.console.find(lines);
        ASSERT_NE(at, std::string::npos) << run.console;
        double nearest = 0, dithered = 0, plain_nearest = 0, plain_dithered = 0;
        const std::string rest = run.console.substr(at + lines.size());
        ASSERT_EQ(std::sscanf(rest.c_str(),
                              "%lf by the nearest colours, %lf dithered (unblurred: %lf and %lf)",
                              &nearest, &dithered, &plain_nearest, &plain_dithered),
                  4)
            << rest;
        EXPECT_LT(dithered, c.share * nearest) << rest;
        EXPECT_GT(plain_dithered, plain_nearest) << rest;
    }
}

TEST_F(Zukpal, ReportLinesAndPicture) {
    // Old and new palettes the same grey ramp: index i lands on the first of
    // its four copies. The art: 5 three times, 9 and 255 once; the bytes of
    // the PAL header are not colour indices.
    const bytes lumps = archive_builder()
                            .lump("palette.mas", mas_file(testing::grey_ramp()))
                            .lump("a.mxs", {5, 5, 5, 255})
                            .lump("b.pal", {5, 5, 5, 5, 5, 5, 5, 9})
                            .build();
    const std::string archive = dir.write("game.zuk", lumps);
    const std::string mas = dir.write("new.mas", mas_file(testing::grey_ramp()));
    const std::string picture = dir.path("report.png");
    const auto run = run_zukpal({"report", archive, mas, "--png", picture});
    EXPECT_EQ(run.status, 0);
    for (const std::string row : {"  5   1  1  1  ->   4   1  1  1         0        0.0          3 "
                                  "  60.0%  #040404  #040404    0.00",
                                  "  9   2  2  2  ->   8   2  2  2         0        0.0          1 "
                                  "  20.0%  #080808  #080808    0.00",
                                  "  6   1  1  1  ->   4   1  1  1         0        0.0          0 "
                                  "   0.0%  #040404  #040404    0.00"}) {
        EXPECT_NE(run.console.find("\n" + row + "\n"), std::string::npos) << row;
    }
    const std::string summary =
        "new colours chosen by the weighted distance\n"
        "mean distance: 0.00\n"
        "largest distance: 0\n"
        "old colours the art uses: 3 of 256, in 5 bytes\n"
        "old colours the art never uses: 253\n"
        "mean distance weighted by use: 0.00 (rms 0.0 of 255)\n"
        "largest distance among the colours in use: 0 (rms 0.0 of 255)\n"
        "mean dE00 weighted by use: 0.00 (not visible; about 2.3 is just noticeable)\n"
        "largest dE00 among the colours in use: 0.00 (not visible; about 2.3 is just noticeable)\n"
        "worst matched old colours in use: 5 (dE00 0.00, 3 uses), 9 (dE00 0.00, 1 use), 255 (dE00 "
        "0.00, 1 use)\n"
        "new colours that several old colours land on: 64\n"
        "new colours that no old colour lands on: 192\n"
        "wrote " +
        picture + "\n";
    ASSERT_GE(run.console.size(), summary.size());
    EXPECT_EQ(run.console.substr(run.console.size() - summary.size()), summary);
    rgb_picture back;
    EXPECT_TRUE(testing::read_png(picture, back));

    const std::string nowhere = dir.path("missing/report.png");
    const auto unwritable = run_zukpal({"report", archive, mas, "--png", nowhere});
    EXPECT_EQ(unwritable.status, 1);
    EXPECT_TRUE(unwritable.console.ends_with("\nERROR: couldn't write output file " + nowhere +
                                             testing::because(ENOENT) + "\n"))
        << unwritable.console;

    const auto refused = run_zukpal({"report", archive, mas, "--png", archive});
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.console.find("ERROR: input file " + archive + " and output file " + archive +
                                   " are the same file\n"),
              std::string::npos);
    EXPECT_EQ(testing::read_file(archive), lumps);
}

TEST_F(Zukpal, ReportWeighsByUseAndShowsTheDifferenceIn255Units) {
    // Old colour 1 is (0, 0, 63); the new palette has only black and white:
    // it lands on black at 2 * 63^2, rms 120.2 of 255.
    palette old_colours{};
    old_colours[1] = {0, 0, 63};
    palette new_colours{};
    new_colours[1] = {63, 63, 63};
    const std::string archive =
        dir.write("game.zuk", archive_builder()
                                  .lump("palette.mas", mas_file(old_colours))
                                  .lump("a.til", {1, 1, 0, 0})
                                  .build());
    const std::string mas = dir.write("new.mas", mas_file(new_colours));
    const auto run = run_zukpal({"report", archive, mas});
    EXPECT_EQ(run.status, 0);
    // Each colour also in 8 bits, as the palette file gave it.
    const std::string row =
        "  1   0  0 63  ->   0   0  0  0      7938      120.2          2   50.0%  #0000ff  #000000 "
        "  39.68";
    EXPECT_NE(run.console.find("\n" + row + "\n"), std::string::npos) << run.console;
    EXPECT_NE(
        run.console.find(
            "\nmean distance weighted by use: 3969.00 (rms 85.0 of 255)\n"
            "largest distance among the colours in use: 7938 (rms 120.2 of 255)\n"
            "mean dE00 weighted by use: 19.84 (a different colour; about 2.3 is just noticeable)\n"
            "largest dE00 among the colours in use: 39.68 (a different colour; about 2.3 is just "
            "noticeable)\n"
            "worst matched old colours in use: 1 (dE00 39.68, 2 uses), 0 (dE00 0.00, 2 uses)\n"),
        std::string::npos)
        << run.console;
}

// A kept index is never moved: its row says so, and the summary leaves it
// out of every figure.
TEST_F(Zukpal, ReportOfKeptColoursCountsOnlyTheOthers) {
    // The old palette greys, 255 white; the new one greys from black to
    // 21 only, in entries 0-21, and white at 255.
    palette old_colours{};
    for (std::uint8_t i = 0; i < 64; ++i) old_colours[i] = {i, i, i};
    old_colours[255] = {63, 63, 63};
    palette new_colours{};
    for (std::uint8_t i = 0; i < 22; ++i) new_colours[i] = {i, i, i};
    new_colours[255] = {63, 63, 63};
    const std::string archive =
        dir.write("game.zuk", archive_builder()
                                  .lump("palette.mas", mas_file(old_colours))
                                  .lump("a.mxs", {255, 255, 255, 255, 30, 30, 1})
                                  .build());
    const std::string mas = dir.write("new.mas", mas_file(new_colours));
    const auto kept =
        run_zukpal({"report", archive, mas, "--keep", "255,254", "--targets", "0-21"});
    EXPECT_EQ(kept.status, 0);
    // 255 lands on itself, white on white; 254, black, on 254, black; 30 on
    // 21: 9 * 9 * 9 = 729.
    EXPECT_NE(kept.console.find("\n255  63 63 63  -> 255  63 63 63         0        0.0          4 "
                                "  57.1%  #ffffff  #ffffff    0.00  kept\n"),
              std::string::npos)
        << kept.console;
    EXPECT_NE(kept.console.find("\n254   0  0  0  -> 254   0  0  0         0        0.0          0 "
                                "   0.0%  #000000  #000000    0.00  kept\n"),
              std::string::npos)
        << kept.console;
    EXPECT_NE(kept.console.find("\n 30  30 30 30  ->  21  21 21 21       729       36.4          2 "
                                "  28.6%  #797979  #555555   13.59\n"),
              std::string::npos)
        << kept.console;
    // Old greys 22-63 land on 21: distance 9 (g - 21)^2, summed over g = 22-63,
    // is 9 * (1 + ... + 42^2) = 9 * 25585 = 230265; over 254 colours, 906.56.
    // The new colours landed on: 0-21 only; black by 0 and 64-253, 21 by 21-63.
    // dE00 as well: 30 on 21 differs by 13.59, 1 on 1 not at all; the mean
    // over their 3 bytes is 9.06, where the kept white's 4 bytes would make it 3.88.
    const std::string summary =
        "new colours chosen by the weighted distance\n"
        "kept old colours: 254-255 (not counted below)\n"
        "mean distance: 906.56\n"
        "largest distance: 15876\n"
        "old colours the art uses: 2 of 254, in 3 bytes\n"
        "old colours the art never uses: 252\n"
        "mean distance weighted by use: 486.00 (rms 29.7 of 255)\n"
        "largest distance among the colours in use: 729 (rms 36.4 of 255)\n"
        "mean dE00 weighted by use: 9.06 (plainly visible; about 2.3 is just noticeable)\n"
        "largest dE00 among the colours in use: 13.59 (a different colour; about 2.3 is just "
        "noticeable)\n"
        "worst matched old colours in use: 30 (dE00 13.59, 2 uses), 1 (dE00 0.00, 1 use)\n"
        "new colours that several old colours land on: 2\n"
        "new colours that no old colour lands on: 234\n";
    EXPECT_TRUE(kept.console.ends_with(summary)) << kept.console;
}

TEST_F(Zukpal, PreviewDrawsThePictureOrSaysWhatIsWrong) {
    // Lumps of one colour: every width that fits is alike, so the guess is
    // the squarest, the wider of two as square.
    bytes sky = {'P', 'A', 'L', '1', 0, 20, 0};
    sky.resize(27, 3);
    const std::string archive =
        dir.write("game.zuk", archive_builder()
                                  .lump("palette.mas", mas_file(testing::grey_ramp()))
                                  .lump("hero.mxs", bytes(64, 3))
                                  .lump("notes.txt", {1})
                                  .lump("floor.til", bytes(48, 3))
                                  .lump("sky.pal", sky)
                                  .build());
    const std::string mas = dir.write("new.mas", mas_file(testing::distinct_palette()));
    const std::string shapes =
        dir.write("shapes.txt", text("# widths\nFloor.til 12\n\nhero.mxs 4  # thin\n"));
    const std::string bad_shapes = dir.write("bad.txt", text("floor.til 12\nhero.mxs 0\n"));
    const std::string nameless = dir.write("nameless.txt", text("\n   16\n"));
    const std::string picture = dir.path("preview.png");
    const std::string wrote = "wrote " + picture + "\n";
    const struct {
        std::vector<std::string> options;
        int status;
        std::string console;
    } cases[] = {
        {{},
         0,
         "HERO.MXS: 8 x 8, width guessed\nFLOOR.TIL: 8 x 6, width guessed\nSKY.PAL: 5 x 4, width "
         "guessed\n" +
             wrote},
        {{"--lump", "Hero.MXS", "--width", "16"}, 0, "HERO.MXS: 16 x 4, width given\n" + wrote},
        {{"--width", "hero.MXS=32", "--width", "4", "--scale", "16", "--transparent", "3"},
         0,
         "HERO.MXS: 32 x 2, width given\nFLOOR.TIL: 4 x 12, width given\nSKY.PAL: 4 x 5, width "
         "given\n" +
             wrote},
        {{"--shapes", shapes, "--width", "floor.til=6"},
         0,
         "HERO.MXS: 4 x 16, width given\nFLOOR.TIL: 6 x 8, width given\nSKY.PAL: 5 x 4, width "
         "guessed\n" +
             wrote},
        {{"--from", "2"},
         0,
         "FLOOR.TIL: 8 x 6, width guessed\nSKY.PAL: 5 x 4, width guessed\nshowing colour-index "
         "lumps 2-3 of 3\n" +
             wrote},
        {{"--from", "3", "--scale", "1"},
         0,
         "SKY.PAL: 5 x 4, width guessed\nshowing colour-index lump 3 of 3\n" + wrote},
        {{"--lump", "hero.mxs", "--width", "16", "--rows", "3"},
         0,
         "HERO.MXS: 16 x 4, width given; the first 3 rows drawn\n" + wrote},
        {{"--lump", "hero.mxs", "--rows", "4096"}, 0, "HERO.MXS: 8 x 8, width guessed\n" + wrote},
        {{"--from", "4"},
         1,
         "ERROR: --from 4: input file " + archive + " has 3 colour-index lumps\n"},
        {{"--lump", "sky.pal", "--from", "2"},
         1,
         "ERROR: --from 2: input file " + archive + " has 1 colour-index lump\n"},
        {{"--lump", "notes.txt"},
         1,
         "ERROR: no colour-index lump named notes.txt in input file " + archive + "\n"},
        {{"--width", "0"}, 1, "ERROR: --width: '0' is not a width in pixels from 1 to 4096\n"},
        {{"--width", "12x"}, 1, "ERROR: --width: '12x' is not a width in pixels from 1 to 4096\n"},
        {{"--width", "hero.mxs=4097"},
         1,
         "ERROR: --width: '4097' is not a width in pixels from 1 to 4096\n"},
        {{"--width", "=32"}, 1, "ERROR: --width: '=32' is not a width in pixels from 1 to 4096\n"},
        {{"--shapes", bad_shapes},
         1,
         "ERROR: " + bad_shapes + " line 2: '0' is not a width in pixels from 1 to 4096\n"},
        {{"--shapes", nameless},
         1,
         "ERROR: " + nameless +
             " line 2: expected a lump name and its width, such as HERO.MXS 32\n"},
        {{"--shapes", dir.path("none.txt")},
         1,
         "ERROR: couldn't open shapes file " + dir.path("none.txt") + testing::because(ENOENT) +
             "\n"},
        {{"--scale", "0"}, 1, "ERROR: --scale: '0' is not a scale from 1 to 16\n"},
        {{"--scale", "17"}, 1, "ERROR: --scale: '17' is not a scale from 1 to 16\n"},
        {{"--transparent", "256"},
         1,
         "ERROR: --transparent: '256' is not a colour index from 0 to 255\n"},
        {{"--from", "0"}, 1, "ERROR: --from: '0' is not a lump number from 1\n"},
        {{"--from", "2147483648"}, 1, "ERROR: --from: '2147483648' is not a lump number from 1\n"},
        {{"--lump", "hero.mxs", "--rows", "4097"},
         1,
         "ERROR: --rows: '4097' is not a number of rows from 1 to 4096\n"},
        {{"--rows", "2"},
         1,
         "ERROR: --rows draws more rows of one lump: give it with --lump NAME\n"},
    };
    for (const auto& c : cases) {
        std::filesystem::remove(picture);
        std::vector<std::string> arguments = {"preview", archive, mas, "--png", picture};
        arguments.insert(arguments.end(), c.options.begin(), c.options.end());
        const auto run = run_zukpal(arguments);
        EXPECT_EQ(run.status, c.status) << c.console;
        EXPECT_EQ(run.console, c.console);
        rgb_picture back;
        EXPECT_EQ(testing::read_png(picture, back), c.status == 0) << c.console;
    }
    const std::string no_art = dir.write(
        "bare.zuk", archive_builder().lump("palette.mas", mas_file(testing::grey_ramp())).build());
    EXPECT_EQ(run_zukpal({"preview", no_art, mas, "--png", picture}).console,
              "ERROR: no colour-index lump in input file " + no_art + "\n");
    const auto without_png = run_zukpal({"preview", archive, mas});
    EXPECT_EQ(without_png.status, 1);
    EXPECT_EQ(without_png.console, "ERROR: preview needs --png FILE\nusage: " + preview_usage);
}

// The preview's title names the distance: onto the same colours both
// distances choose alike, and only the title differs.
TEST_F(Zukpal, PreviewTitleSaysWhichDistanceChose) {
    const std::string archive =
        dir.write("game.zuk", archive_builder()
                                  .lump("palette.mas", mas_file(testing::distinct_palette()))
                                  .lump("hero.mxs", bytes(64, 3))
                                  .build());
    const std::string mas = dir.write("new.mas", mas_file(testing::distinct_palette()));
    rgb_picture drawn[2];
    for (const int i : {0, 1}) {
        const std::string picture = dir.path("preview" + std::to_string(i) + ".png");
        const auto run = run_zukpal({"preview", archive, mas, "--png", picture, "--distance",
                                     i == 0 ? "weighted" : "oklab"});
        EXPECT_EQ(run.status, 0) << run.console;
        EXPECT_EQ(run.console, "HERO.MXS: 8 x 8, width guessed\nwrote " + picture + "\n");
        ASSERT_TRUE(testing::read_png(picture, drawn[i]));
    }
    ASSERT_EQ(drawn[0].width, drawn[1].width);
    ASSERT_EQ(drawn[0].height, drawn[1].height);
    const auto title_end =
        static_cast<long>(3 * std::size_t{drawn[0].width} * 44);  // the title's rows
    const auto& a = drawn[0].pixels;
    const auto& b = drawn[1].pixels;
    EXPECT_NE(bytes(a.begin(), a.begin() + title_end), bytes(b.begin(), b.begin() + title_end));
    EXPECT_EQ(bytes(a.begin() + title_end, a.end()), bytes(b.begin() + title_end, b.end()));
}

// The new palette of a report, a preview or a remap may be of any kind:
// one that cannot be read is a palette file, not a MAS file.
TEST_F(Zukpal, ANewPaletteThatCannotBeReadIsNamedAPaletteFile) {
    const std::string archive = dir.write(
        "game.zuk", archive_builder().lump("PAL.MAS", mas_file(testing::grey_ramp())).build());
    const std::string missing = dir.path("Tango.gpl");
    const std::string directory = dir.path("");
    for (const char* command : {"remap", "report", "preview"}) {
        for (const std::string& palette : {missing, directory}) {
            std::vector<std::string> arguments = {command, archive, palette};
            if (std::string(command) == "remap") arguments.push_back(dir.path("out.zuk"));
            if (std::string(command) == "preview")
                arguments.insert(arguments.end(), {"--png", out});
            const auto run = run_zukpal(arguments);
            EXPECT_EQ(run.status, 1) << command;
#ifdef _WIN32
            // Windows will not open a directory as a file; POSIX fails its first read.
            const char* fault = "open";
#else
            const char* fault = palette == missing ? "open" : "read";
#endif
            EXPECT_EQ(run.console,
                      std::string("ERROR: couldn't ") + fault + " palette file " + palette +
                          testing::because(palette == missing ? ENOENT : testing::folder_error) +
                          "\n")
                << command;
        }
    }
}

// The archive given as the new palette is the same file, whatever it holds.
TEST_F(Zukpal, AnArchiveGivenAsItsOwnPaletteIsRefused) {
    // One lump of exactly a palette block's worth, all small values: as
    // bytes it would pass for a MAS palette file of 1555 bytes.
    const std::string archive = dir.write(
        "game.zuk", archive_builder().lump("PAL.MAS", mas_file(testing::grey_ramp())).build());
    const std::string out_zuk = dir.path("out.zuk");
    for (const char* command : {"remap", "report", "preview"}) {
        std::vector<std::string> arguments = {command, archive, archive};
        if (std::string(command) == "remap") arguments.push_back(out_zuk);
        if (std::string(command) == "preview") arguments.insert(arguments.end(), {"--png", out});
        const auto run = run_zukpal(arguments);
        EXPECT_EQ(run.status, 1) << command;
        // Only remap says the walk's lines.
        const std::string walk = std::string(command) == "remap" ? "reading mas 1543\n" : "";
        EXPECT_EQ(run.console, walk + "ERROR: MAS file " + archive + " and input file " + archive +
                                   " are the same file\n")
            << command;
    }
    // The same file when the palette is one zukpal imports.
    const std::string raw =
        dir.write("raw.zuk", archive_builder().lump("x", bytes(768 - 6)).build());
    const auto imported = run_zukpal({"report", raw, raw});
    EXPECT_EQ(imported.status, 1);
    EXPECT_EQ(imported.console,
              "ERROR: MAS file " + raw + " and input file " + raw + " are the same file\n");
    EXPECT_FALSE(testing::file_exists(out_zuk));
    EXPECT_FALSE(testing::file_exists(out));
}

TEST_F(Zukpal, PreviewSaysWhichLumpsItLeavesOutAndWhichFromShowsThem) {
    archive_builder lumps;
    lumps.lump("palette.mas", mas_file(testing::grey_ramp()));
    for (int i = 1; i <= 130; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "l%d.mxs", i);
        lumps.lump(name, bytes(16, 2));
    }
    const std::string archive = dir.write("many.zuk", lumps.build());
    const std::string mas = dir.write("new.mas", mas_file(testing::grey_ramp()));
    const std::string picture = dir.path("preview.png");
    const struct {
        const char* from;
        const char* first;
        const char* shown;
    } cases[] = {
        {"1", "L1.MXS", "showing colour-index lumps 1-64 of 130; --from 65 shows the next ones\n"},
        {"65", "L65.MXS",
         "showing colour-index lumps 65-128 of 130; --from 129 shows the next ones\n"},
        {"129", "L129.MXS", "showing colour-index lumps 129-130 of 130\n"},
    };
    for (const auto& c : cases) {
        const auto run = run_zukpal({"preview", archive, mas, "--png", picture, "--from", c.from});
        EXPECT_EQ(run.status, 0) << c.from;
        const std::string first_line = std::string(c.first) + ": 4 x 4, width guessed\n";
        EXPECT_TRUE(run.console.starts_with(first_line)) << run.console;
        EXPECT_TRUE(run.console.ends_with(c.shown + ("wrote " + picture + "\n"))) << run.console;
    }
}

// 16 lumps 4 wide and 600 rows high, of which 512 are drawn. At the
// default scale of 8 the sheet would be far taller than 16384 pixels, so the
// scale comes down until all of them fit. At the scale given, only as many
// as fit are drawn, and --from shows the next ones, to the last.
TEST_F(Zukpal, PreviewDrawsAsManyLumpsAsFitAndFromShowsTheNextOnes) {
    archive_builder lumps;
    lumps.lump("palette.mas", mas_file(testing::grey_ramp()));
    for (char c = 'a'; c < 'a' + 16; ++c)
        lumps.lump(std::string("thin") + c + ".mxs", bytes(4 * 600, 1));
    const std::string archive = dir.write("thin.zuk", lumps.build());
    const std::string mas = dir.write("new.mas", mas_file(testing::grey_ramp()));
    const std::string picture = dir.path("preview.png");
    const auto shrunk = run_zukpal({"preview", archive, mas, "--png", picture, "--width", "4"});
    EXPECT_EQ(shrunk.status, 0);
    EXPECT_NE(
        shrunk.console.find("\nTHINP.MXS: 4 x 600, width given; the first 512 rows drawn\nwrote "),
        std::string::npos)
        << shrunk.console;
    rgb_picture back;
    ASSERT_TRUE(testing::read_png(picture, back));
    EXPECT_LE(back.height, 16384u);
    EXPECT_GT(back.height, 4096u);  // at a scale of 4 or so, not 1

    const struct {
        const char* from;
        const char* first;
        const char* shown;
    } pages[] = {
        {"1", "THINA.MXS", "showing colour-index lumps 1-6 of 16; --from 7 shows the next ones\n"},
        {"7", "THING.MXS",
         "showing colour-index lumps 7-12 of 16; --from 13 shows the next ones\n"},
        {"13", "THINM.MXS", "showing colour-index lumps 13-16 of 16\n"},
    };
    for (const auto& page : pages) {
        const auto run = run_zukpal({"preview", archive, mas, "--png", picture, "--width", "4",
                                     "--scale", "8", "--from", page.from});
        EXPECT_EQ(run.status, 0) << run.console;
        EXPECT_TRUE(run.console.starts_with(std::string(page.first) + ": 4 x 600")) << run.console;
        EXPECT_TRUE(run.console.ends_with(page.shown + ("wrote " + picture + "\n"))) << run.console;
        ASSERT_TRUE(testing::read_png(picture, back));
        EXPECT_LE(std::uint64_t{back.width} * back.height, 32u << 20);
        EXPECT_LE(back.height, 16384u);
    }
}

// The walk's lines are remap's product, as they are zukremap's; every other
// command says its own lines, and the walk's too with -v. With -q nothing
// but a fault is said, and the files are written all the same.
TEST_F(Zukpal, EachCommandSaysItsOwnLinesTheWalksWithVerboseAndOnlyFaultsWhenQuiet) {
    const std::string archive =
        dir.write("game.zuk", archive_builder()
                                  .lump("notes.txt", {1, 2})
                                  .lump("palette.mas", mas_file(testing::grey_ramp()))
                                  .lump("hero.mxs", bytes(16, 3))
                                  .build());
    const std::string mas = dir.write("new.mas", mas_file(testing::grey_ramp()));
    const std::string colours = dir.write("colours.mas", mas_file(testing::distinct_palette()));
    const std::string gpl = dir.path("old.gpl"), png = dir.path("hero.png"),
                      zuk = dir.path("new.zuk");
    // The walk that finds the old palette, and the new palette's MAS file.
    const std::string old_palette =
        "skipping NOTES.TXT (2 bytes)\nreading old palette\nreading mas 1543\n";
    const std::string new_palette = "reading mas 1543\n";
    const std::string rewrite =
        "copying NOTES.TXT (2 bytes) \ntranslating mas 1543\ntranslating mxs/til 16\n";
    const std::string summary =
        "new colours chosen by the weighted distance\n"
        "mean distance: 0.00\n"
        "largest distance: 0\n"
        "old colours the art uses: 1 of 256, in 16 bytes\n"
        "old colours the art never uses: 255\n"
        "mean distance weighted by use: 0.00 (rms 0.0 of 255)\n"
        "largest distance among the colours in use: 0 (rms 0.0 of 255)\n"
        "mean dE00 weighted by use: 0.00 (not visible; about 2.3 is just noticeable)\n"
        "largest dE00 among the colours in use: 0.00 (not visible; about 2.3 is just noticeable)\n"
        "worst matched old colours in use: 3 (dE00 0.00, 16 uses)\n"
        "new colours that several old colours land on: 64\n"
        "new colours that no old colour lands on: 192\n";
    const struct {
        std::vector<std::string> arguments;
        std::string walk;  // the lines that -v adds before the command's own
        std::string own;
    } cases[] = {
        {{"import", colours, dir.path("copy.mas")},
         "",
         "imported 256 colours from " + colours + " (MAS palette)\nwrote " + dir.path("copy.mas") +
             "\n"},
        {{"export", archive, gpl},
         old_palette,
         "exported the palette of " + archive + " to " + gpl + "\n"},
        {{"export", mas, gpl}, new_palette, "exported the palette of " + mas + " to " + gpl + "\n"},
        {{"report", archive, mas, "--summary"}, new_palette + old_palette, summary},
        {{"preview", archive, mas, "--png", dir.path("p.png")},
         new_palette + old_palette,
         "HERO.MXS: 4 x 4, width guessed\nwrote " + dir.path("p.png") + "\n"},
        {{"extract", archive, "hero.mxs", png},
         old_palette,
         "HERO.MXS: 4 x 4, width guessed\nwrote " + png + "\n"},
        {{"insert", archive, "hero.mxs", png, zuk},
         old_palette,
         "HERO.MXS: 4 x 4 from " + png + "\nwrote " + zuk + "\n"},
        {{"list", archive},
         "",
         "    offset       size  kind            name\n"
         "         0          2  other           notes.txt\n"
         "        16       1543  master palette  palette.mas\n"
         "      1575         16  colour-index    hero.mxs\n"
         "3 lumps: 1 master palette, 1 colour-index, 0 palette-index, 1 other\n"},
        // remap's own lines are the walk's.
        {{"remap", archive, mas, zuk}, "", new_palette + old_palette + rewrite},
    };
    for (const auto& c : cases) {
        const std::string what = ::testing::PrintToString(c.arguments);
        for (const char* option : {"", "-v", "--verbose", "-q", "--quiet"}) {
            std::vector<std::string> arguments = c.arguments;
            if (*option != '\0') arguments.insert(arguments.begin() + 1, option);
            const std::string& output = arguments.back();
            if (c.arguments[0] != "report" && c.arguments[0] != "list")
                std::filesystem::remove(output);
            const auto run = run_zukpal(arguments);
            EXPECT_EQ(run.status, 0) << what << option;
            // Read as a string: "" has no second byte to look at.
            const std::string_view given = option;
            const std::string expected = given == "-q" || given == "--quiet" ? ""
                                         : !given.empty()                    ? c.walk + c.own
                                                                             : c.own;
            EXPECT_EQ(run.console, expected) << what << option;
            if (c.arguments[0] != "report" && c.arguments[0] != "list") {
                EXPECT_TRUE(testing::file_exists(output)) << what << option;
            }
        }
    }
    // Faults are said on a quiet console, and so is the usage they end in.
    const std::string missing = dir.path("missing.zuk");
    const struct {
        std::vector<std::string> arguments;
        std::string console;
    } faults[] = {
        {{"report", missing, mas, "-q"},
         "ERROR: couldn't open input file " + missing + testing::because(ENOENT) + "\n"},
        {{"remap", "--quiet", archive, mas, archive},
         "ERROR: input file " + archive + " and output file " + archive + " are the same file\n"},
        {{"preview", archive, mas, "-q"},
         "ERROR: preview needs --png FILE\nusage: " + preview_usage},
        {{"extract", archive, "notes.txt", png, "-q"},
         "ERROR: no colour-index lump named notes.txt in input file " + archive + "\n"},
    };
    for (const auto& c : faults) {
        const auto run = run_zukpal(c.arguments);
        EXPECT_EQ(run.status, 1) << c.console;
        EXPECT_EQ(run.console, c.console);
    }
}

// report --summary leaves the table out; --png draws the same picture.
TEST_F(Zukpal, ReportSummaryIsTheSummaryAlone) {
    const std::string archive =
        dir.write("game.zuk", archive_builder()
                                  .lump("palette.mas", mas_file(testing::distinct_palette()))
                                  .lump("a.mxs", {7, 7, 9})
                                  .build());
    const std::string mas = dir.write("new.mas", mas_file(testing::grey_ramp()));
    const std::string picture = dir.path("report.png");
    const auto whole = run_zukpal({"report", archive, mas, "--png", picture});
    const bytes drawn = testing::read_file(picture);
    const auto summary = run_zukpal({"report", archive, mas, "--summary", "--png", picture});
    EXPECT_EQ(summary.status, 0);
    const std::size_t table_end = whole.console.find("\nnew colours chosen by ");
    ASSERT_NE(table_end, std::string::npos);
    EXPECT_EQ(summary.console, whole.console.substr(table_end + 1));
    EXPECT_EQ(std::count(whole.console.begin(),
                         whole.console.begin() + static_cast<long>(table_end), '\n'),
              256);
    EXPECT_EQ(testing::read_file(picture), drawn);
}

// A count and its noun agree: one use, two uses.
TEST_F(Zukpal, CountsAgreeInNumber) {
    const std::string one = dir.write(
        "one.zuk", archive_builder().lump("palette.mas", mas_file(testing::grey_ramp())).build());
    const std::string archive =
        dir.write("game.zuk", archive_builder()
                                  .lump("palette.mas", mas_file(testing::grey_ramp()))
                                  .lump("a.mxs", {5})
                                  .build());
    const std::string mas = dir.write("new.mas", mas_file(testing::grey_ramp()));
    const std::string twice = dir.write("twice.gpl", text("GIMP Palette\n0 0 0\n4 4 4\n4 4 4\n"));
    const struct {
        std::vector<std::string> arguments;
        std::string line;
    } cases[] = {
        {{"list", one}, "1 lump: 1 master palette, 0 colour-index, 0 palette-index, 0 other\n"},
        {{"report", archive, mas, "--summary"}, "old colours the art uses: 1 of 256, in 1 byte\n"},
        {{"report", archive, mas, "--summary"},
         "worst matched old colours in use: 5 (dE00 0.00, 1 use)\n"},
        {{"import", twice, out}, "imported 3 colours from " + twice + " (GIMP palette)\n"},
        {{"import", twice, out},
         "entry 2 repeats an earlier colour: --fill-for ARCHIVE gives them colours for an "
         "archive's art\n"},
        {{"extract", archive, "--all", dir.path("art"), "--width", "2"},
         "A.MXS: 1 byte, less than one row of 2; not written\n"},
        {{"extract", archive, "a.mxs", dir.path("a.png"), "--width", "2"},
         "ERROR: lump A.MXS holds 1 byte, less than one row of 2; give a smaller --width\n"},
    };
    for (const auto& c : cases) {
        const auto run = run_zukpal(c.arguments);
        EXPECT_NE(run.console.find(c.line), std::string::npos) << run.console;
    }
}

TEST_F(Zukpal, ListShowsEveryLumpAndStopsAtDamage) {
    const bytes lumps = archive_builder()
                            .lump("ReadMe.txt", {1, 2})
                            .lump("palette.mas", bytes(1543))
                            .lump("hero.mxs", bytes(4))
                            .lump("floor.til", {})
                            .lump("sky.pal", bytes(7))
                            .build();
    const std::string archive = dir.write("game.zuk", lumps);
    const auto run = run_zukpal({"list", archive});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.console,
              "    offset       size  kind            name\n"
              "         0          2  other           ReadMe.txt\n"
              "        17       1543  master palette  palette.mas\n"
              "      1576          4  colour-index    hero.mxs\n"
              "      1593          0  colour-index    floor.til\n"
              "      1607          7  palette-index   sky.pal\n"
              "5 lumps: 1 master palette, 2 colour-index, 1 palette-index, 1 other\n");

    const std::string damaged =
        dir.write("damaged.zuk", archive_builder(lumps).lump("end.mxs", 10, {1}).build());
    const auto cut = run_zukpal({"list", damaged});
    EXPECT_EQ(cut.status, 1);
    EXPECT_EQ(cut.console.substr(cut.console.find("      1607")),
              "      1607          7  palette-index   sky.pal\n"
              "ERROR: bad ZUK file (lump END.MXS is cut short)\n");

    const std::string missing = dir.path("missing.zuk");
    EXPECT_EQ(run_zukpal({"list", missing}).console,
              "ERROR: couldn't open input file " + missing + testing::because(ENOENT) + "\n");
    const auto directory = run_zukpal({"list", dir.path("")});
    EXPECT_EQ(directory.status, 1);
    EXPECT_EQ(directory.console, "ERROR: input file " + dir.path("") + " is not a regular file\n");
}

// A size field of 2^31 or more reads below 0: zukremap takes the lump as
// empty and walks its data as further lumps, and so does zukpal; list and
// report warn of it once for the archive, remap only with -v (its lines are
// zukremap's), and remap --strict refuses the archive.
TEST_F(Zukpal, ANegativeSizeIsTakenAsEmptyWithAWarning) {
    const bytes hidden = archive_builder().lump("inner.mxs", {1, 2, 3}).build();
    const std::string archive =
        dir.write("game.zuk", archive_builder()
                                  .lump("palette.mas", testing::old_colours_block())
                                  .lump("hidden.txt", -2147483643, hidden)
                                  .lump("again.txt", -1, {})
                                  .build());
    const std::string palette = dir.write("new.mas", testing::reversed_palette_file());
    const std::string warning =
        "HIDDEN.TXT's size field reads -2147483643 (2147483653 as unsigned): taken as empty, as "
        "zukremap does; the archive is probably damaged\n";
    const std::string zukremap_lines = testing::run_zukremap({archive, palette, out}).console;
    EXPECT_NE(zukremap_lines.find("copying HIDDEN.TXT (-2147483643 bytes) \ntranslating mxs/til 3\n"
                                  "copying AGAIN.TXT (-1 bytes) \n"),
              std::string::npos)
        << zukremap_lines;
    EXPECT_EQ(zukremap_lines.find("size field"), std::string::npos);

    const auto listed = run_zukpal({"list", archive});
    EXPECT_EQ(listed.status, 0);
    EXPECT_EQ(listed.console,
              "    offset       size  kind            name\n"
              "         0       1543  master palette  palette.mas\n" +
                  warning +
                  "      1559 -2147483643  other           hidden.txt\n"
                  "      1574          3  colour-index    inner.mxs\n"
                  "      1591         -1  other           again.txt\n"
                  "4 lumps: 1 master palette, 1 colour-index, 0 palette-index, 2 other\n");
    EXPECT_EQ(run_zukpal({"list", archive, "-q"}).console, "");

    const auto reported = run_zukpal({"report", archive, palette, "--summary"});
    EXPECT_EQ(reported.status, 0);
    EXPECT_EQ(reported.console.find(warning), 0u) << reported.console;
    EXPECT_EQ(reported.console.find("size field", warning.size()), std::string::npos);
    EXPECT_EQ(run_zukpal({"report", archive, palette, "-q"}).console, "");

    const auto remapped = run_zukpal({"remap", archive, palette, out});
    EXPECT_EQ(remapped.status, 0);
    EXPECT_EQ(remapped.console, zukremap_lines);
    const auto told = run_zukpal({"remap", archive, palette, out, "-v"});
    EXPECT_EQ(told.status, 0);
    const std::size_t at = zukremap_lines.find("copying HIDDEN.TXT");
    EXPECT_EQ(told.console, zukremap_lines.substr(0, at) + warning + zukremap_lines.substr(at));

    std::filesystem::remove(out);
    const auto strict = run_zukpal({"remap", archive, palette, out, "--strict"});
    EXPECT_EQ(strict.status, 1);
    EXPECT_EQ(strict.console.substr(strict.console.rfind("ERROR")),
              "ERROR: bad ZUK file (lump HIDDEN.TXT's size field reads -2147483643, 2147483653 as "
              "unsigned); without --strict it is taken as empty, as zukremap does\n");
    EXPECT_FALSE(testing::file_exists(out));
}

// Lumps far longer than a block are passed over by seeking: their offsets
// as when they are read, and a last lump whose size goes past the end, by a
// byte or by many, is still found cut short.
TEST_F(Zukpal, ListSeeksOverLargeLumpsAndFindsOneCutShort) {
    const bytes lumps = archive_builder()
                            .lump("palette.mas", bytes(1543))
                            .lump("big.mxs", bytes(600000, 3))
                            .lump("sound.wav", bytes(900000, 4))
                            .lump("hero.mxs", bytes(4))
                            .build();
    const std::string rows =
        "    offset       size  kind            name\n"
        "         0       1543  master palette  palette.mas\n"
        "      1559     600000  colour-index    big.mxs\n"
        "    601571     900000  other           sound.wav\n"
        "   1501585          4  colour-index    hero.mxs\n";
    const auto whole = run_zukpal({"list", dir.write("game.zuk", lumps)});
    EXPECT_EQ(whole.status, 0);
    EXPECT_EQ(whole.console,
              rows + "4 lumps: 1 master palette, 2 colour-index, 0 palette-index, 1 other\n");
    for (const std::int32_t past_the_end : {1, 300000}) {
        const std::string damaged = dir.write(
            "damaged.zuk",
            archive_builder(lumps).lump("end.til", 500000 + past_the_end, bytes(500000)).build());
        const auto cut = run_zukpal({"list", damaged});
        EXPECT_EQ(cut.status, 1) << past_the_end;
        EXPECT_EQ(cut.console, rows + "ERROR: bad ZUK file (lump END.TIL is cut short)\n")
            << past_the_end;
    }
}

}  // namespace
}  // namespace zuk
