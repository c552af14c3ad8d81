// zukpal remap: zukremap's rewrite, with indices kept and targets chosen.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "archive/index_translation.h"
#include "archive_cases.h"
#include "palette/bestfit.h"
#include "palette/light_table.h"
#include "palette/oklab.h"
#include "palette/palette_block.h"
#include "palette/palette_formats.h"
#include "remap_scratch.h"
#include "scratch_dir.h"
#include "test_fixtures.h"
#include "tool_runs.h"
#include "workflows/command_line.h"
#include "zukpal/command_table.h"
#include "zukpal/commands.h"

namespace zuk {
namespace {

using testing::archive_builder;
using testing::bytes;

class Remap : public testing::remap_scratch {
  protected:
    void SetUp() override { dir.write("new.mas", testing::reversed_palette_file()); }

    struct outcome {
        testing::run_result run;
        bool written;
        bytes output;
    };

    // One tool's run on the archive, from a fresh start, or over an earlier output.
    outcome run(bool with_zukpal, const bytes& archive, std::vector<std::string> options = {},
                const bytes* earlier = nullptr) {
        dir.write("in.zuk", archive);
        std::filesystem::remove(out);
        if (earlier != nullptr) dir.write("out.zuk", *earlier);
        std::vector<std::string> arguments = {in, mas, out};
        testing::run_result result;
        if (with_zukpal) {
            arguments.insert(arguments.begin(), "remap");
            arguments.insert(arguments.end(), options.begin(), options.end());
            result = testing::run_zukpal(arguments);
        } else {
            result = testing::run_zukremap(arguments);
        }
        const bool written = testing::file_exists(out);
        return {result, written, written ? testing::read_file(out) : bytes{}};
    }
};

// The same console lines as zukremap on every archive (with an option, under
// -v, which also warns of a negative size), the same status but for a failure's (zukremap's -1,
// zukpal's 1), and the same bytes when the run succeeds. Where zukremap leaves what it wrote up to
// the damage, remap leaves no file, or the earlier one as it was.
TEST_F(Remap, WithoutOptionsIsZukremapOnEveryArchiveItsTestsUse) {
    std::vector<testing::archive_case> archives = testing::damaged_archives();
    const bytes whole = testing::every_kind_archive();
    archives.push_back({"every kind", whole});
    for (std::size_t length = 0; length < whole.size(); ++length) {
        archives.push_back({"cut at " + std::to_string(length),
                            bytes(whole.begin(), whole.begin() + static_cast<long>(length))});
    }
    const bytes earlier = archive_builder().lump("earlier.txt", {1, 2, 3}).build();
    for (const bytes* before : {static_cast<const bytes*>(nullptr), &earlier}) {
        for (const auto& c : archives) {
            const std::string what = c.what + (before != nullptr ? ", over an earlier output" : "");
            const outcome zukremap = run(false, c.archive, {}, before);
            // The weighted distance is the default: naming it changes nothing.
            for (const std::vector<std::string>& options : {std::vector<std::string>{},
                                                            {"--distance", "weighted", "-v"},
                                                            {"--tables", "translate", "-v"}}) {
                const outcome remap = run(true, c.archive, options, before);
                EXPECT_EQ(remap.run.status, zukremap.run.status == -1 ? 1 : zukremap.run.status)
                    << what;
                // -v also says a size field that reads below 0, in a line of its own.
                std::string console = remap.run.console;
                const std::size_t warned = console.find("'s size field reads -");
                if (!options.empty() && warned != std::string::npos) {
                    const std::size_t start = console.rfind('\n', warned) + 1;
                    console.erase(start, console.find('\n', warned) + 1 - start);
                }
                EXPECT_EQ(console, zukremap.run.console) << what;
                if (zukremap.run.status == 0) {
                    EXPECT_EQ(remap.output, zukremap.output) << what;
                } else {
                    EXPECT_EQ(remap.written, before != nullptr) << what;
                    EXPECT_EQ(remap.output, before != nullptr ? earlier : bytes{}) << what;
                }
            }
        }
    }
    // A file too short for zukremap is no palette of a kind that import
    // knows, and remap says so as import does.
    mas = dir.write("short.mas", bytes(100, 1));
    EXPECT_EQ(run(false, whole).run.console,
              "reading mas 1543\nERROR: MAS file " + mas + " is too short\n");
    EXPECT_EQ(run(true, whole).run.console,
              "ERROR: " + mas +
                  ": not a palette file of a known kind (GIMP, JASC-PAL, Adobe ACT, Lospec HEX, "
                  "Paint.NET, Aseprite, Adobe ASE, RIFF PAL, Animator Pro COL, PNG, Animator COL, "
                  "raw 768-byte RGB or MAS)\n");
}

TEST_F(Remap, KeptIndicesAreWrittenUnchangedAndTheRestAsZukremapWritesThem) {
    bytes pixels(256);
    for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<unsigned char>(i);
    bytes pal(7 + pixels.size());
    for (std::size_t i = 0; i < pal.size(); ++i)
        pal[i] = static_cast<unsigned char>(i < 7 ? i + 1 : i - 7);
    const bytes archive = archive_builder()
                              .lump("palette.mas", testing::old_colours_block())
                              .lump("all.mxs", pixels)
                              .lump("all.pal", pal)
                              .build();
    const outcome zukremap = run(false, archive);
    const outcome kept = run(true, archive, {"--keep", "0,250-255", "-v"});
    ASSERT_EQ(kept.run.status, 0) << kept.run.console;
    EXPECT_EQ(kept.run.console, zukremap.run.console);
    ASSERT_EQ(kept.output.size(), zukremap.output.size());
    const std::size_t mxs_start = archive.size() - pal.size() - 12 - pixels.size();
    const std::size_t pal_start = archive.size() - 256;
    for (std::size_t at = 0; at < archive.size(); ++at) {
        const bool index = (at >= mxs_start && at < mxs_start + 256) || at >= pal_start;
        const unsigned char value = archive[at];
        const bool keep = index && (value == 0 || value >= 250);
        EXPECT_EQ(kept.output[at], keep ? archive[at] : zukremap.output[at]) << at;
    }
}

// --map sends old indices to the entries named, in order, targets or not,
// and the report marks them and counts them as any other.
TEST_F(Remap, MappedIndicesGoWhereTheMapSaysAndTheReportMarksThem) {
    bytes pixels(256);
    for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<unsigned char>(i);
    const bytes archive = archive_builder()
                              .lump("palette.mas", testing::old_colours_block())
                              .lump("all.mxs", pixels)
                              .lump("all.pal", testing::with_pal_header(pixels))
                              .build();
    const outcome plain = run(true, archive, {"--targets", "0-199"});
    const outcome mapped =
        run(true, archive, {"--targets", "0-199", "--map", "112-115=200-203", "--map", "37=12"});
    ASSERT_EQ(mapped.run.status, 0) << mapped.run.console;
    EXPECT_EQ(mapped.run.console, plain.run.console);
    const std::size_t mxs_at = archive.size() - (7 + 256) - 12 - 256;
    const std::size_t pal_at = archive.size() - 256;
    for (int i = 0; i < 256; ++i) {
        const int expected = i >= 112 && i <= 115 ? 200 + i - 112 : i == 37 ? 12 : -1;
        for (const std::size_t at : {mxs_at, pal_at}) {
            const unsigned char got = mapped.output[at + static_cast<std::size_t>(i)];
            if (expected >= 0) {
                EXPECT_EQ(got, expected) << i;
            } else {
                EXPECT_EQ(got, plain.output[at + static_cast<std::size_t>(i)]) << i;
            }
        }
    }
    const auto report = testing::run_zukpal(
        {"report", in, mas, "--targets", "0-199", "--map", "112-115=200-203", "--map", "37=12"});
    ASSERT_EQ(report.status, 0) << report.console;
    const std::size_t row_37 = report.console.find("\n 37 ");
    ASSERT_NE(row_37, std::string::npos);
    const std::string row =
        report.console.substr(row_37 + 1, report.console.find('\n', row_37 + 1) - row_37 - 1);
    EXPECT_TRUE(row.find("->  12 ") != std::string::npos) << row;
    EXPECT_TRUE(row.ends_with("  mapped")) << row;
    EXPECT_NE(report.console.find("\nold colours sent by --map: 37,112-115 (counted below)\n"),
              std::string::npos);
}

// --tables rekey re-keys each PAL lump of whole rows of 256, a table
// running over from one block into the next included, as the rows would be
// re-keyed in memory; a PAL lump of no whole rows, and one that rekey=NAMES
// leaves out, stays translated. The report lists them.
TEST_F(Remap, LightTablesAreReKeyedWhenAskedAndTheReportSaysWhat) {
    const palette old_colours = testing::distinct_palette();
    const palette new_colours = testing::reversed(testing::grey_ramp());
    dir.write("new.mas", testing::palette_block_data(new_colours));
    bytes rows(2000 * 256);
    for (std::size_t i = 0; i < rows.size(); ++i)
        rows[i] = static_cast<unsigned char>((i * 7 + i / 256) & 0xFF);
    const bytes small(2 * 256, 9);
    const bytes odd(300, 9);
    const bytes archive = archive_builder()
                              .lump("palette.mas", testing::palette_block_data(old_colours))
                              .lump("colormap.pal", testing::with_pal_header(rows))
                              .lump("fog.pal", testing::with_pal_header(small))
                              .lump("logo.pal", testing::with_pal_header(odd))
                              .build();
    const remap_table remap = build_maptable(old_colours, new_colours, {});
    const table_key key = rekeyed_positions(old_colours, new_colours, {});
    const index_table translation = index_table_of(remap);
    const auto translated = [&](const bytes& indices) {
        bytes got(indices);
        for (unsigned char& i : got) i = translation[i];
        return got;
    };
    const outcome plain = run(true, archive);
    const struct {
        std::vector<std::string> options;
        bool colormap, fog;  // re-keyed
    } cases[] = {
        {{"--tables", "rekey", "-v"}, true, true},
        {{"--tables", "rekey=COLORMAP.PAL", "-v"}, true, false},
        {{"--tables", "rekey=logo.pal,fog.pal", "-v"}, false, true},
    };
    for (const auto& c : cases) {
        const outcome rekeyed = run(true, archive, c.options);
        ASSERT_EQ(rekeyed.run.status, 0) << rekeyed.run.console;
        EXPECT_EQ(rekeyed.run.console, plain.run.console);
        const auto lump_at = [&](std::size_t from_end, std::size_t size) {
            const auto end = rekeyed.output.end() - static_cast<std::ptrdiff_t>(from_end);
            return bytes(end - static_cast<std::ptrdiff_t>(size), end);
        };
        const std::size_t after_fog = 4 + 9 + 7 + odd.size();
        const std::size_t after_colormap = after_fog + 4 + 8 + 7 + small.size();
        EXPECT_EQ(lump_at(0, odd.size()), translated(odd));
        EXPECT_EQ(lump_at(after_fog, small.size()),
                  c.fog ? rekeyed_rows(small, key, translation) : translated(small));
        EXPECT_EQ(lump_at(after_colormap, rows.size()),
                  c.colormap ? rekeyed_rows(rows, key, translation) : translated(rows));
    }
    const auto fate = [&](const std::vector<std::string>& options) {
        std::vector<std::string> arguments = {"report", in, mas, "--summary"};
        arguments.insert(arguments.end(), options.begin(), options.end());
        const std::string console = testing::run_zukpal(arguments).console;
        return console.substr(console.find("light tables"));
    };
    const std::string heading =
        "light tables (PAL lumps of whole rows of 256), the mean dE00 of the shades they give the "
        "art:\n";
    const std::string asked = fate({});
    EXPECT_TRUE(asked.starts_with(heading + "  COLORMAP.PAL: 2000 rows (the first 256 measured), "))
        << asked;
    EXPECT_NE(asked.find(" re-keyed; --tables rekey re-keys it\n  FOG.PAL: 2 rows, "),
              std::string::npos)
        << asked;
    EXPECT_EQ(asked.find("LOGO.PAL"), std::string::npos);
    const std::string named = fate({"--tables", "rekey=fog.pal"});
    EXPECT_NE(named.find(" re-keyed; translated, as --tables rekey= does not name it\n"),
              std::string::npos)
        << named;
    EXPECT_NE(named.find(" re-keyed; re-keyed\n  LOGO.PAL: 300 indices after its header, no "
                         "whole rows of 256; translated\n"),
              std::string::npos)
        << named;
}

TEST_F(Remap, ABadListIsRefusedBeforeAnyFileIsOpened) {
    const std::string missing = dir.path("missing.zuk");
    const struct {
        std::vector<std::string> options;
        std::string message;
    } cases[] = {
        {{"--keep", "0,x"},
         "ERROR: --keep: 'x' is not a colour index from 0 to 255 or a range of them, such as "
         "224-255\n"},
        {{"--targets", "0-256"}, "ERROR: --targets: 0-256 is out of the range 0-255\n"},
        {{"--targets", ""}, "ERROR: --targets: an empty list leaves nothing to choose from\n"},
        {{"--keep", "1", "--targets", "9-3"},
         "ERROR: --targets: '9-3' is not a colour index from 0 to 255 or a range of them, such as "
         "224-255\n"},
        {{"--distance", "CIEDE2000"},
         "ERROR: --distance: 'CIEDE2000' is not weighted, oklab or ciede2000\n"},
        {{"--transparent", "256"},
         "ERROR: --transparent: '256' is not a colour index from 0 to 255\n"},
        {{"--targets", "7", "--transparent", "7"},
         "ERROR: --targets: an empty list leaves nothing to choose from\n"},
        {{"--dither=0"},
         "ERROR: --dither: '0' is not a strength in percent from 1 to 100, such as --dither=75\n"},
        {{"--dither=101"},
         "ERROR: --dither: '101' is not a strength in percent from 1 to 100, such as "
         "--dither=75\n"},
        {{"--dither="},
         "ERROR: --dither: '' is not a strength in percent from 1 to 100, such as --dither=75\n"},
        {{"--dither-lumps", "A.MXS"},
         "ERROR: --dither-lumps chooses the lumps to dither: give it with --dither\n"},
        {{"--dither", "--dither-lumps", "A.MXS,,B.TIL"},
         "ERROR: --dither-lumps: 'A.MXS,,B.TIL' is not a list of lump names, such as "
         "HERO.MXS,SKY.TIL\n"},
        {{"--map", "12"},
         "ERROR: --map: '12' is not old entries = new entries, such as 112-127=176-191 or "
         "37=12\n"},
        {{"--map", "1=256"}, "ERROR: --map: 256 is out of the range 0-255\n"},
        {{"--map", "112-127=176-180"},
         "ERROR: --map: 112-127=176-180 sends 16 old entries to 5 new ones; give as many on each "
         "side, or one new entry for them all\n"},
        {{"--map", "1-4=9", "--map", "3=7"}, "ERROR: --map: old entry 3 is sent twice\n"},
        {{"--keep", "0,255", "--map", "255=1"},
         "ERROR: --map: old entry 255 is kept (--keep), so it stays as it is: map it or keep it\n"},
        {{"--transparent", "255", "--map", "255=1"},
         "ERROR: --map: old entry 255 is the transparent index, so it stays as it is: map it or "
         "make it transparent\n"},
        {{"--tables", "rekey="},
         "ERROR: --tables: 'rekey=' is not translate, rekey or rekey=NAMES, such as "
         "rekey=COLORMAP.PAL\n"},
        {{"--tables", "shade"},
         "ERROR: --tables: 'shade' is not translate, rekey or rekey=NAMES, such as "
         "rekey=COLORMAP.PAL\n"},
        {{"--transparent", "255", "--map", "10-12=255"},
         "ERROR: --map: 10-12=255 sends a colour to the transparent index 255, which no other "
         "colour becomes\n"},
    };
    for (const auto& c : cases) {
        for (const char* command : {"remap", "report", "preview"}) {
            std::vector<std::string> arguments = {command, missing, dir.path("missing.gpl")};
            if (std::string(command) == "remap") arguments.push_back(out);
            if (std::string(command) == "preview")
                arguments.insert(arguments.end(), {"--png", dir.path("p.png")});
            arguments.insert(arguments.end(), c.options.begin(), c.options.end());
            const auto result = testing::run_zukpal(arguments);
            EXPECT_EQ(result.status, 1) << command;
            EXPECT_EQ(result.console, c.message) << command;
        }
    }
    EXPECT_FALSE(testing::file_exists(out));
}

// Only a file that walks as lumps to its very end is an archive to replace;
// every other kind is kept, with the refusal, unless --force is given. So is
// a file the user may not write.
TEST_F(Remap, AnExistingFileThatIsNoArchiveIsKeptUnlessForced) {
    const bytes archive = testing::every_kind_archive();
    dir.write("in.zuk", archive);
    const std::string lines = testing::run_zukremap({in, mas, dir.path("fresh.zuk")}).console;
    const std::string kind =
        "ERROR: " + out +
        " exists and is not a lump archive; not overwriting it (--force overwrites it)\n";
    const std::string protection =
        "ERROR: " + out + " is write-protected; not overwriting it (--force overwrites it)\n";
    bytes elf = {0x7F, 'E', 'L', 'F', 2, 1, 1, 0};
    elf.resize(64, 0);
    bytes zip = {'P', 'K', 3, 4, 20, 0, 0, 0, 8, 0};
    zip.resize(40, 0);
    bytes noise(300);
    std::mt19937 random(7);
    for (unsigned char& b : noise) b = static_cast<unsigned char>(random());
    noise[10] = 0;  // a NUL among the first bytes, as a name's end
    const struct {
        const char* what;
        bytes existing;
        std::string refusal;  // empty when it is replaced
        bool write_protected = false;
    } cases[] = {
        {"a PNG image",
         {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R', 0, 0, 0, 1},
         kind},
        {"a MAS palette file", testing::reversed_palette_file(), kind},
        {"an ELF binary", elf, kind},
        {"a zip file", zip, kind},
        {"random bytes", noise, kind},
        {"an archive cut short", bytes(archive.begin(), archive.end() - 3), kind},
        {"an archive", archive_builder().lump("old.txt", {1}).build(), ""},
        {"an empty file", {}, ""},
        {"a write-protected archive", archive, protection, true},
        {"a write-protected empty file", {}, protection, true},
    };
    for (const auto& c : cases) {
        for (const bool force : {false, true}) {
            std::filesystem::remove(out);
            dir.write("out.zuk", c.existing);
            if (c.write_protected)
                std::filesystem::permissions(out, std::filesystem::perms::owner_read);
            std::vector<std::string> arguments = {"remap", in, mas, out};
            if (force) arguments.push_back("--force");
            const auto run = testing::run_zukpal(arguments);
            const bool refused = !c.refusal.empty() && !force;
            EXPECT_EQ(run.status, refused ? 1 : 0) << c.what << (force ? ", forced" : "");
            EXPECT_EQ(run.console,
                      refused ? lines.substr(0, lines.find("copying")) + c.refusal : lines)
                << c.what << (force ? ", forced" : "");
            EXPECT_EQ(testing::read_file(out),
                      refused ? c.existing : testing::read_file(dir.path("fresh.zuk")))
                << c.what << (force ? ", forced" : "");
            std::filesystem::permissions(out, std::filesystem::perms::owner_all);
        }
    }
}

// --distance oklab: every old colour onto the entry nearest in OKLab, and the
// report says which distance chose.
TEST_F(Remap, OklabChoosesTheNearestInOklab) {
    bytes pixels(256);
    for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<unsigned char>(i);
    const bytes block = testing::old_colours_block();
    const bytes archive =
        archive_builder().lump("palette.mas", block).lump("all.mxs", pixels).build();
    palette old_colours{};
    for (std::size_t i = 0; i < 256; ++i) {
        old_colours[i] = {block[7 + 6 * i], block[9 + 6 * i], block[11 + 6 * i]};
    }
    palette warm{};
    for (std::size_t i = 0; i < 256; ++i) {
        warm[i] = {static_cast<std::uint8_t>(i % 64), static_cast<std::uint8_t>(i / 8),
                   static_cast<std::uint8_t>(i / 16)};
    }
    mas = dir.write("warm.mas", testing::palette_block_data(warm));
    const outcome oklab = run(true, archive, {"--distance", "oklab"});
    ASSERT_EQ(oklab.run.status, 0) << oklab.run.console;
    const bytes indices(oklab.output.end() - 256, oklab.output.end());
    for (std::size_t i = 0; i < 256; ++i) {
        int best = -1;
        double lowest = 0;
        for (std::size_t t = 0; t < 256; ++t) {
            const double d = oklab_distance(oklab_of(warm[t]), oklab_of(old_colours[i]));
            if (best < 0 || d < lowest) {
                best = static_cast<int>(t);
                lowest = d;
            }
        }
        EXPECT_EQ(indices[i], best) << "old colour " << i;
    }
    EXPECT_NE(run(true, archive).output, oklab.output);

    dir.write("in.zuk", archive);
    const auto report = testing::run_zukpal({"report", in, mas, "--distance", "oklab"});
    EXPECT_NE(report.console.find("\nnew colours chosen by the OKLab distance\n"),
              std::string::npos)
        << report.console;
    const std::string row_of_5 = "\n  5 ";
    const std::size_t row = report.console.find(row_of_5);
    ASSERT_NE(row, std::string::npos);
    EXPECT_EQ(std::stoi(report.console.substr(report.console.find("->", row) + 2)), indices[5]);
}

// The search restricted to the targets against a plain search over them,
// on random palettes with many ties.
TEST(RemapChoices, TargetsAreSearchedAsBruteForceWouldSearchThem) {
    std::mt19937 random(12345);
    std::uniform_int_distribution<int> level(0, 7);
    for (int round = 0; round < 100; ++round) {
        palette old_colours{};
        palette new_colours{};
        for (colour& c : old_colours)
            c = {std::uint8_t(level(random) * 9), std::uint8_t(level(random) * 9),
                 std::uint8_t(level(random) * 9)};
        for (colour& c : new_colours)
            c = {std::uint8_t(level(random) * 9), std::uint8_t(level(random) * 9),
                 std::uint8_t(level(random) * 9)};
        remap_choices choices;
        for (std::size_t i = 0; i < 256; ++i) choices.targets.set(i, random() % 3 == 0);
        choices.targets.set(static_cast<std::size_t>(random() % 256));
        for (std::size_t i = 0; i < 256; ++i) choices.keep.set(i, random() % 10 == 0);
        const remap_table table = build_maptable(old_colours, new_colours, choices);
        for (std::size_t i = 0; i < 256; ++i) {
            if (choices.keep.test(i)) {
                EXPECT_EQ(table[i], static_cast<int>(i));
                continue;
            }
            int best = -1;
            std::int32_t lowest = 0;
            for (std::size_t t = 0; t < 256; ++t) {
                if (!choices.targets.test(t)) continue;
                const colour& a = old_colours[i];
                const colour& b = new_colours[t];
                const std::int32_t d = 3 * (a.red - b.red) * (a.red - b.red) +
                                       4 * (a.green - b.green) * (a.green - b.green) +
                                       2 * (a.blue - b.blue) * (a.blue - b.blue);
                if (best < 0 || d < lowest) {
                    best = static_cast<int>(t);
                    lowest = d;
                }
            }
            EXPECT_EQ(table[i], best) << "round " << round << ", old colour " << i;
        }
    }
}

// A GIMP palette as a paint program writes one (the bundled one): its
// padding left out, index 0 kept.
TEST_F(Remap, AGimpPaletteWithIndexZeroKeptAndThePaddingLeftOut) {
    const std::string lantern = std::string(EXAMPLES_DIR) + "/lantern.gpl";
    const auto imported = testing::run_zukpal({"import", lantern, dir.path("lantern.mas")});
    ASSERT_EQ(imported.status, 0);
    EXPECT_NE(imported.console.find(
                  "padded entries 32-255 with black (--fill-for ARCHIVE gives them colours for an "
                  "archive's art)\n"),
              std::string::npos)
        << imported.console;
    bytes pixels(256);
    for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<unsigned char>(i);
    const bytes archive = archive_builder()
                              .lump("palette.mas", testing::old_colours_block())
                              .lump("all.mxs", pixels)
                              .build();
    dir.write("in.zuk", archive);
    const auto remapped =
        testing::run_zukpal({"remap", in, lantern, out, "--keep", "0", "--targets", "0-31"});
    ASSERT_EQ(remapped.status, 0) << remapped.console;
    const bytes output = testing::read_file(out);
    const bytes indices(output.end() - 256, output.end());
    EXPECT_EQ(indices[0], 0);
    for (std::size_t i = 1; i < indices.size(); ++i)
        EXPECT_LE(indices[i], 31) << "old colour " << i;
}

}  // namespace
}  // namespace zuk

namespace zuk {
namespace {

// remap --dither: the MXS and TIL lumps dithered at their widths; a PAL
// lump, a lump the shapes file leaves out, a kept index and the transparent
// index come out as the plain remap writes them.
TEST_F(Remap, DitherTouchesOnlyThePicturesItIsGiven) {
    palette black_and_white{};
    black_and_white[1] = {63, 63, 63};
    mas = dir.write("bw.mas", testing::palette_block_data(black_and_white));
    bytes ramp(16 * 4);
    for (std::size_t i = 0; i < ramp.size(); ++i)
        ramp[i] = static_cast<unsigned char>(i % 16 * 16 + 8);
    ramp[5] = 255;
    ramp[6] = 254;
    bytes pal = {1, 2, 3, 4, 5, 6, 7};
    pal.insert(pal.end(), ramp.begin(), ramp.end());
    const bytes archive =
        archive_builder()
            .lump("palette.mas", testing::palette_block_data(testing::grey_ramp()))
            .lump("ramp.mxs", ramp)
            .lump("flat.til", ramp)
            .lump("table.pal", pal)
            .build();
    const std::string shapes =
        dir.write("shapes.txt", testing::text("RAMP.MXS 16\nflat.til 16 nodither\n"));
    const std::vector<std::string> kept = {"--keep", "255", "--transparent", "254"};
    const outcome plain = run(true, archive, kept);
    std::vector<std::string> dithered_options = kept;
    dithered_options.insert(dithered_options.end(), {"--dither", "--shapes", shapes});
    const outcome dithered = run(true, archive, dithered_options);
    ASSERT_EQ(dithered.run.status, 0) << dithered.run.console;
    EXPECT_EQ(dithered.run.console,
              "dithering 1 lump, 0 widths guessed (-v names each)\nwrote " + out + "\n");
    dithered_options.push_back("-v");
    EXPECT_EQ(run(true, archive, dithered_options).run.console,
              "reading mas 1543\nreading old palette\nreading mas 1543\n"
              "RAMP.MXS: 16 x 4, width given\ntranslating mas 1543\ntranslating mxs/til 64\n"
              "translating mxs/til 64\ntranslating pal 71\n");
    ASSERT_EQ(dithered.output.size(), plain.output.size());
    const std::size_t ramp_at = 12 + 4 + 1543 + 9 + 4;
    const std::size_t flat_at = ramp_at + 64 + 9 + 4;
    EXPECT_EQ(bytes(dithered.output.begin(), dithered.output.begin() + ramp_at),
              bytes(plain.output.begin(), plain.output.begin() + ramp_at));
    EXPECT_EQ(bytes(dithered.output.begin() + flat_at, dithered.output.end()),
              bytes(plain.output.begin() + flat_at, plain.output.end()));
    const bytes got(dithered.output.begin() + ramp_at, dithered.output.begin() + flat_at);
    EXPECT_EQ(got[5], 255);
    EXPECT_EQ(got[6], 254);
    // Each column's mean comes near the ramp's grey, where the plain remap
    // sends each column to black or white.
    for (std::size_t x = 0; x < 16; ++x) {
        if (x == 5 || x == 6) continue;
        int white = 0;
        for (std::size_t y = 0; y < 4; ++y) white += got[y * 16 + x] == 1 ? 1 : 0;
        const double grey = static_cast<double>((x * 16 + 8) / 4) / 63.0;
        EXPECT_LE(std::abs(white / 4.0 - grey), 0.5) << "column " << x;
    }
    EXPECT_NE(got, bytes(plain.output.begin() + ramp_at, plain.output.begin() + flat_at));

    // --dither-lumps names the lumps to dither; the others go by the table.
    dithered_options.insert(dithered_options.end(), {"--dither-lumps", "FLAT.TIL,table.pal"});
    const outcome none = run(true, archive, dithered_options);
    EXPECT_EQ(none.output, plain.output);
}

// Many dithered lumps, each by its method, give the same bytes and lines
// whether one thread dithers them or 2, 3 or 8 do.
TEST_F(Remap, DitheredLumpsAreTheSameOnAnyNumberOfThreads) {
    mas = dir.write("twelve.mas", testing::reversed_palette_file());
    archive_builder many;
    many.lump("palette.mas", testing::palette_block_data(testing::grey_ramp()));
    for (int i = 0; i < 30; ++i) {
        bytes art(32 * static_cast<std::size_t>(8 + i % 7));
        for (std::size_t k = 0; k < art.size(); ++k)
            art[k] = static_cast<unsigned char>((k % 32) * 6 + (k / 32) * 3 +
                                                static_cast<std::size_t>(i));
        many.lump("lump" + std::to_string(i) + (i % 3 == 0 ? ".til" : ".mxs"), art);
    }
    const std::string shapes = dir.write("shapes.txt", testing::text("LUMP4.MXS 32 ordered\n"));
    dir.write("in.zuk", many.build());
    const auto remap = [&](unsigned processors, const std::string& output) {
        std::vector<std::string> words = {
            "zukpal",
            "remap",
            in,
            mas,
            output,
            "--dither-method",
            "search",
            "--width",
            "32",
            "--shapes",
            shapes,
            "--dither-lumps",
            "lump1.mxs=diffusion,lump2.mxs,lump3.til,lump4.mxs,lump5.mxs=ordered"};
        std::vector<char*> argv;
        for (std::string& w : words) argv.push_back(w.data());
        command_line line;
        EXPECT_EQ(parse_command_line(static_cast<int>(argv.size()), argv.data(),
                                     &find_command("remap")->form, {}, line)
                      .fault,
                  parse_fault::none);
        testing::console_capture console;
        const int status = remap_command(line, processors);
        return std::make_pair(status, console.text());
    };
    const auto [status, console] = remap(1, dir.path("one.zuk"));
    ASSERT_EQ(status, 0) << console;
    const bytes alone = testing::read_file(dir.path("one.zuk"));
    for (const unsigned processors : {2u, 3u, 8u}) {
        const std::string output = dir.path("many" + std::to_string(processors) + ".zuk");
        const auto [many_status, many_console] = remap(processors, output);
        EXPECT_EQ(many_status, 0) << processors;
        std::string expected = console;
        for (std::size_t at; (at = expected.find(dir.path("one.zuk"))) != std::string::npos;)
            expected.replace(at, dir.path("one.zuk").size(), output);
        EXPECT_EQ(many_console, expected) << processors;
        EXPECT_EQ(testing::read_file(output), alone) << processors;
    }
}

TEST_F(Remap, TheDitherMethodAndItsStrengthAreCheckedBeforeAnyFileIsOpened) {
    const struct {
        std::vector<std::string> options;
        std::string line;
    } cases[] = {
        {{"--dither-method", "random"},
         "ERROR: --dither-method: 'random' is not search, diffusion or ordered\n"},
        {{"--dither-method", "search", "--dither=50"},
         "ERROR: --dither=50 sets the strength of the diffusion; --dither-method search has "
         "none\n"},
        {{"--dither-method", "ordered", "--dither=75"},
         "ERROR: --dither=75 sets the strength of the diffusion; --dither-method ordered has "
         "none\n"},
        {{"--dither", "--dither-lumps", "HERO.MXS=best"},
         "ERROR: --dither-lumps: 'best' is not search, diffusion or ordered\n"},
        {{"--dither-lumps", "HERO.MXS=ordered"},
         "ERROR: --dither-lumps chooses the lumps to dither: give it with --dither\n"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> arguments = {"remap", dir.path("none.zuk"), mas, out};
        arguments.insert(arguments.end(), c.options.begin(), c.options.end());
        const testing::run_result result = testing::run_zukpal(arguments);
        EXPECT_EQ(result.status, 1) << c.line;
        EXPECT_EQ(result.console, c.line);
        EXPECT_FALSE(testing::file_exists(out));
    }
    // --dither-method alone dithers, as --dither does.
    const bytes archive =
        archive_builder()
            .lump("palette.mas", testing::palette_block_data(testing::grey_ramp()))
            .lump("art.mxs", bytes(64, 100))
            .build();
    const outcome searched = run(true, archive, {"--dither-method", "search", "--width", "8"});
    EXPECT_NE(searched.run.console.find("dithering 1 lump, 0 widths guessed (-v names each)\n"),
              std::string::npos)
        << searched.run.console;
}

}  // namespace
}  // namespace zuk

namespace zuk {
namespace {

// --fill: the padding of a two-colour palette takes the art's colours, so
// that every pixel keeps its colour exactly; import --fill-for writes the
// same palette that the remapped archive carries.
// A full palette's entries that repeat an earlier one are never chosen:
// --fill without --free gives them the art's colours, but for those a kept
// pixel shows or that --map sends pixels to.
TEST_F(Remap, FillGivesRepeatedEntriesTheArtsColours) {
    palette new_colours = testing::distinct_palette();
    for (const std::size_t repeat : {200u, 201u, 202u, 203u}) new_colours[repeat] = new_colours[0];
    const std::string full = dir.write("full.mas", testing::palette_block_data(new_colours));
    // Colours the palette does not hold: its values are multiples of 21 and 9.
    palette old_colours{};
    old_colours[3] = {40, 10, 5};
    old_colours[4] = {5, 40, 10};
    old_colours[7] = {10, 5, 40};
    dir.write("in.zuk", archive_builder()
                            .lump("palette.mas", testing::palette_block_data(old_colours))
                            .lump("a.mxs", {3, 3, 3, 4, 4, 7})
                            .build());
    const struct {
        std::vector<std::string> options;
        std::string filled;
    } cases[] = {
        {{}, "200-202"},
        {{"--keep", "200"}, "201-203"},
        {{"--map", "9=201"}, "200,202-203"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> arguments = {"report", in, full, "--fill", "--summary"};
        arguments.insert(arguments.end(), c.options.begin(), c.options.end());
        const auto run = testing::run_zukpal(arguments);
        ASSERT_EQ(run.status, 0) << run.console;
        EXPECT_NE(run.console.find("filled entries " + c.filled + " with colours chosen for " + in +
                                   "'s art"),
                  std::string::npos)
            << run.console;
    }
}

TEST_F(Remap, FillGivesThePaddingTheArtsColours) {
    const std::string two =
        dir.write("two.gpl", testing::text("GIMP Palette\n0 0 0\n252 252 252\n"));
    palette old_colours{};
    old_colours[3] = {40, 10, 5};
    old_colours[4] = {5, 40, 10};
    old_colours[7] = {10, 5, 40};
    old_colours[9] = {63, 63, 63};
    const bytes pixels = {3, 3, 3, 4, 4, 7, 9, 9, 0};
    const bytes archive = archive_builder()
                              .lump("palette.mas", testing::palette_block_data(old_colours))
                              .lump("a.mxs", pixels)
                              .build();
    dir.write("in.zuk", archive);
    const auto remapped = testing::run_zukpal({"remap", in, two, out, "--fill"});
    ASSERT_EQ(remapped.status, 0) << remapped.console;
    EXPECT_EQ(remapped.console, "imported 2 colours from " + two +
                                    " (GIMP palette)\nfilled entries 2-4 with colours chosen for " +
                                    in + "'s art (mean dE00 27.42 before, 0.00 after)\nwrote " +
                                    out + "\n")
        << remapped.console;
    const bytes output = testing::read_file(out);
    const palette_block block = [&] {
        palette_block b{};
        std::copy_n(output.begin() + 12 + 4, b.size(), b.begin());
        return b;
    }();
    const palette filled = decode_palette(block);
    const bytes got(output.end() - static_cast<std::ptrdiff_t>(pixels.size()), output.end());
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        EXPECT_EQ(filled[got[i]], old_colours[pixels[i]]) << "pixel " << i;
    }
    // The heaviest error first: three uses of red, two of green, one of blue.
    EXPECT_EQ(filled[2], old_colours[3]);
    EXPECT_EQ(filled[3], old_colours[4]);
    EXPECT_EQ(filled[4], old_colours[7]);

    const std::string mas_out = dir.path("filled.mas");
    const auto imported = testing::run_zukpal({"import", two, mas_out, "--fill-for", in});
    ASSERT_EQ(imported.status, 0) << imported.console;
    const bytes written = testing::read_file(mas_out);
    EXPECT_TRUE(std::equal(written.begin() + 7, written.end(), output.begin() + 12 + 4 + 7));

    const struct {
        std::vector<std::string> arguments;
        std::string message;
    } refused[] = {
        {{"remap", in, two, out, "--free", "2-9"},
         "ERROR: --free goes with --fill, which fills the palette's free entries\n"},
        {{"report", in, two, "--fill-from", "a.png"},
         "ERROR: --fill-from goes with --fill, which fills the palette's free entries\n"},
        {{"import", two, mas_out, "--free", "9"},
         "ERROR: --free goes with --fill-for, which fills the palette's free entries\n"},
        {{"import", two, mas_out, "--keep", "9"},
         "ERROR: --keep goes with --fill-for, which fills the palette's free entries\n"},
        {{"remap", in, mas, out, "--fill"},
         "ERROR: --fill: " + mas +
             " has no free entry among the targets; name the entries to fill "
             "with --free LIST\n"},
        {{"remap", in, two, out, "--fill", "--free", "2-x"},
         "imported 2 colours from " + two +
             " (GIMP palette)\n"
             "ERROR: --free: '2-x' is not a colour index from 0 to 255 or a range of them, such as "
             "224-255\n"},
    };
    for (const auto& c : refused) {
        const auto run = testing::run_zukpal(c.arguments);
        EXPECT_EQ(run.status, 1) << ::testing::PrintToString(c.arguments);
        EXPECT_EQ(run.console, c.message) << ::testing::PrintToString(c.arguments);
    }
}

// remap --out-dir: each archive into DIR under its own name, the bytes and
// the lines of its own remap, every one whole before the first is in place.
TEST_F(Remap, SeveralArchivesInOneRunAsEachAlone) {
    const bytes first = testing::every_kind_archive();
    const bytes second = archive_builder()
                             .lump("palette.mas", testing::palette_block_data(testing::grey_ramp()))
                             .lump("sky.til", {1, 2, 3, 200})
                             .build();
    const std::string a = dir.write("a.zuk", first);
    std::filesystem::create_directory(dir.path("sub"));
    const std::string b = dir.write("sub/b.zuk", second);
    const std::string mods = dir.path("mods");
    // DIR/NAME as the system joins them: a backslash on Windows.
    const std::string mods_a = (std::filesystem::path(mods) / "a.zuk").string();
    const std::string mods_b = (std::filesystem::path(mods) / "b.zuk").string();
    const auto alone = [&](const std::string& archive) {
        std::filesystem::remove(out);
        const auto run = testing::run_zukpal({"remap", archive, mas, out});
        return std::pair(run.console, testing::read_file(out));
    };
    const auto [a_lines, a_bytes] = alone(a);
    const auto [b_lines, b_bytes] = alone(b);
    const std::string differs = "the palette of " + b + " differs from that of " + a +
                                " in entries 1-254; each archive's indices stand for its own\n";
    const std::string wrote = "wrote " + mods_a + "\nwrote " + mods_b + "\n";
    const auto quiet = testing::run_zukpal({"remap", "--out-dir", mods, a, b, mas});
    ASSERT_EQ(quiet.status, 0) << quiet.console;
    EXPECT_EQ(quiet.console, differs + wrote);
    const auto both = testing::run_zukpal({"remap", "--out-dir", mods, a, b, mas, "-v", "--force"});
    ASSERT_EQ(both.status, 0) << both.console;
    // With -v, the palette is read once; then each archive's search, then
    // each rewrite, as each alone has them.
    const std::string palette_line = "reading mas 1543\n";
    const auto search_end = [&](const std::string& lines) {
        return lines.find(palette_line, palette_line.size()) + palette_line.size();
    };
    const auto search = [&](const std::string& lines) {
        return lines.substr(palette_line.size(), search_end(lines) - palette_line.size());
    };
    const auto rewrite = [&](const std::string& lines) { return lines.substr(search_end(lines)); };
    EXPECT_EQ(both.console, palette_line + search(a_lines) + search(b_lines) + differs +
                                rewrite(a_lines) + rewrite(b_lines) + wrote);
    EXPECT_EQ(testing::read_file(mods + "/a.zuk"), a_bytes);
    EXPECT_EQ(testing::read_file(mods + "/b.zuk"), b_bytes);

    // A damaged archive after the first: no output is replaced, none is left behind.
    const bytes earlier = archive_builder().lump("earlier.txt", {1}).build();
    dir.write("mods/a.zuk", earlier);
    std::filesystem::remove(mods + "/b.zuk");
    bytes damaged = second;
    damaged.resize(damaged.size() - 2);
    dir.write("sub/b.zuk", damaged);
    const auto failed = testing::run_zukpal({"remap", "--out-dir", mods, a, b, mas});
    EXPECT_EQ(failed.status, 1);
    EXPECT_TRUE(failed.console.ends_with("ERROR: bad ZUK file (lump SKY.TIL is cut short)\n"))
        << failed.console;
    EXPECT_EQ(testing::read_file(mods + "/a.zuk"), earlier);
    EXPECT_EQ(testing::names_in(mods), std::vector<std::string>{"a.zuk"});
    EXPECT_TRUE(testing::names_in(mods, true).empty());

    const auto twice = testing::run_zukpal({"remap", "--out-dir", mods, a, dir.path("a.zuk"), mas});
    EXPECT_EQ(twice.status, 1);
    EXPECT_EQ(twice.console, "ERROR: " + dir.path("a.zuk") + " would be written as " + mods_a +
                                 ", as an archive before it is; give each archive its own name\n");
    const auto onto_input = testing::run_zukpal({"remap", "--out-dir", dir.path(""), a, mas});
    EXPECT_EQ(onto_input.status, 1);
    EXPECT_NE(onto_input.console.find("are the same file"), std::string::npos)
        << onto_input.console;
}

// report ARCHIVE... NEWPALETTE: each archive's table, and the total, which
// for one old palette is the report of all their counts; a line each with
// --summary; --png draws the total, of one old palette only.
TEST_F(Remap, AReportOfSeveralArchivesGivesEachAndTheirTotal) {
    const bytes old_block = testing::old_colours_block();
    const std::string a = dir.write(
        "a.zuk", archive_builder().lump("palette.mas", old_block).lump("x.mxs", {1, 1, 2}).build());
    const std::string b = dir.write(
        "b.zuk", archive_builder().lump("palette.mas", old_block).lump("y.til", {2, 5}).build());
    const std::string all = dir.write(
        "all.zuk",
        archive_builder().lump("palette.mas", old_block).lump("z.mxs", {1, 1, 2, 2, 5}).build());
    const auto both = testing::run_zukpal({"report", a, b, mas});
    ASSERT_EQ(both.status, 0) << both.console;
    const std::string one = testing::run_zukpal({"report", all, mas, "--summary"}).console;
    const std::string summary = one.substr(one.find("new colours chosen by"));
    EXPECT_TRUE(both.console.starts_with(a + ":\nold   R  G  B")) << both.console;
    EXPECT_NE(both.console.find("\n" + b + ":\nold   R  G  B"), std::string::npos);
    EXPECT_TRUE(both.console.ends_with("\ntotal over 2 archives:\n" + summary)) << both.console;
    const auto lines = testing::run_zukpal({"report", a, b, mas, "--summary"});
    const std::size_t a_line = lines.console.find(a + ": 3 bytes, mean dE00 weighted by use ");
    const std::size_t total = lines.console.find("\ntotal over 2 archives: 5 bytes, mean dE00");
    EXPECT_NE(a_line, std::string::npos) << lines.console;
    EXPECT_NE(total, std::string::npos) << lines.console;
    const std::string picture = dir.path("total.png");
    ASSERT_EQ(testing::run_zukpal({"report", a, b, mas, "--png", picture}).status, 0);
    EXPECT_TRUE(testing::file_exists(picture));

    const std::string other = dir.write(
        "other.zuk", archive_builder()
                         .lump("palette.mas", testing::palette_block_data(testing::grey_ramp()))
                         .lump("w.mxs", {7})
                         .build());
    const auto differ = testing::run_zukpal({"report", a, other, mas, "--summary"});
    ASSERT_EQ(differ.status, 0) << differ.console;
    EXPECT_NE(differ.console.find("the palette of " + other + " differs from that of " + a +
                                  " in entries "),
              std::string::npos)
        << differ.console;
    const auto drawn = testing::run_zukpal({"report", a, other, mas, "--png", picture});
    EXPECT_EQ(drawn.status, 1);
    EXPECT_TRUE(drawn.console.ends_with(
        "ERROR: --png draws the report of one old palette, and the archives' palettes differ; draw "
        "each archive's report with a report of its own\n"));
}

}  // namespace
}  // namespace zuk
