// zukpal extract: colour-index lumps out as indexed PNG files.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>

#include "png_files.h"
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
using testing::run_zukpal;

bytes indices(std::size_t count, int first) { return testing::stepped_indices(count, first); }

class Extract : public ::testing::Test {
  protected:
    testing::scratch_dir dir;
    palette colours = testing::distinct_palette();
    bytes hero = indices(24, 3);     // 6 x 4, guessed
    bytes floor = indices(16, 100);  // 4 x 4
    bytes sky = indices(9, 200);     // 3 x 3, after the PAL header
    std::string archive =
        dir.write("game.zuk", archive_builder()
                                  .lump("notes.txt", {1, 2})
                                  .lump("palette.mas", testing::palette_block_data(colours, 5))
                                  .lump("hero.mxs", hero)
                                  .lump("floor.til", floor)
                                  .lump("sky.pal", testing::with_pal_header(sky))
                                  .build());

    // The PNG file's pixels as indices: its palette's colours are all
    // different, so each colour says which index it is. Checks on the way
    // that the file is indexed, 8 bits a pixel, its PLTE the palette widened.
    bytes pixels_of(const std::string& path, std::uint32_t width, std::uint32_t height) {
        const bytes file = testing::read_file(path);
        EXPECT_GT(file.size(), 33u + 780u);
        if (file.size() < 33 + 780) return {};
        EXPECT_EQ(file[24], 8) << "bit depth";
        EXPECT_EQ(file[25], 3) << "colour type";
        EXPECT_EQ(bytes(file.begin() + 33, file.begin() + 41),
                  (bytes{0, 0, 3, 0, 'P', 'L', 'T', 'E'}));
        for (std::size_t i = 0; i < 256; ++i) {
            const colour& c = colours[i];
            EXPECT_EQ(bytes(file.begin() + 41 + 3 * static_cast<long>(i),
                            file.begin() + 44 + 3 * static_cast<long>(i)),
                      (bytes{eight_bit(c.red), eight_bit(c.green), eight_bit(c.blue)}))
                << "PLTE entry " << i;
        }
        std::map<std::array<std::uint8_t, 3>, unsigned char> index_of;
        for (std::size_t i = 0; i < 256; ++i) {
            index_of[{eight_bit(colours[i].red), eight_bit(colours[i].green),
                      eight_bit(colours[i].blue)}] = static_cast<unsigned char>(i);
        }
        rgb_picture picture;
        EXPECT_TRUE(testing::read_png(path, picture));
        EXPECT_EQ(picture.width, width);
        EXPECT_EQ(picture.height, height);
        bytes result;
        for (std::size_t p = 0; p + 2 < picture.pixels.size(); p += 3) {
            result.push_back(
                index_of.at({picture.pixels[p], picture.pixels[p + 1], picture.pixels[p + 2]}));
        }
        return result;
    }
};

TEST_F(Extract, EachKindOfColourIndexLumpAsItsIndices) {
    const std::string png = dir.path("out.png");
    const std::string text = "# the hero is drawn 8 wide\nhero.mxs 8\n";
    const std::string shapes = dir.write("shapes.txt", bytes(text.begin(), text.end()));
    const struct {
        std::string lump;
        std::vector<std::string> options;
        std::string console;
        std::uint32_t width, height;
        bytes expected;
    } cases[] = {
        {"hero.mxs", {}, "HERO.MXS: 6 x 4, width guessed\n", 6, 4, hero},
        {"FLOOR.til", {}, "FLOOR.TIL: 4 x 4, width guessed\n", 4, 4, floor},
        {"sky.pal", {}, "SKY.PAL: 3 x 3, width guessed\n", 3, 3, sky},
        {"hero.mxs", {"--width", "12"}, "HERO.MXS: 12 x 2, width given\n", 12, 2, hero},
        {"hero.mxs",
         {"--width", "5"},
         "HERO.MXS: 5 x 4, width given\nHERO.MXS: left out the last 4 bytes, less than a row\n",
         5,
         4,
         bytes(hero.begin(), hero.begin() + 20)},
        {"hero.mxs",
         {"--width", "23"},
         "HERO.MXS: 23 x 1, width given\nHERO.MXS: left out the last byte, less than a row\n",
         23,
         1,
         bytes(hero.begin(), hero.begin() + 23)},
        // The shapes of the preview: a width by name first, then the shapes
        // file, then the width for every lump.
        {"hero.mxs",
         {"--width", "12", "--width", "Hero.mxs=4"},
         "HERO.MXS: 4 x 6, width given\n",
         4,
         6,
         hero},
        {"hero.mxs",
         {"--width", "12", "--shapes", shapes},
         "HERO.MXS: 8 x 3, width given\n",
         8,
         3,
         hero},
        {"floor.til",
         {"--width", "2", "--shapes", shapes},
         "FLOOR.TIL: 2 x 8, width given\n",
         2,
         8,
         floor},
    };
    for (const auto& c : cases) {
        std::filesystem::remove(png);
        std::vector<std::string> arguments = {"extract", archive, c.lump, png};
        arguments.insert(arguments.end(), c.options.begin(), c.options.end());
        const auto run = run_zukpal(arguments);
        EXPECT_EQ(run.status, 0) << c.console;
        EXPECT_EQ(run.console, c.console + "wrote " + png + "\n");
        EXPECT_EQ(pixels_of(png, c.width, c.height), c.expected) << c.console;
    }
    // Its palette imports as the archive's.
    const std::string mas = dir.path("back.mas");
    ASSERT_EQ(run_zukpal({"extract", archive, "hero.mxs", png, "--force"}).status, 0);
    const auto imported = run_zukpal({"import", png, mas});
    EXPECT_EQ(imported.console,
              "imported 256 colours from " + png + " (PNG palette)\nwrote " + mas + "\n");
    EXPECT_EQ(testing::read_file(mas), testing::palette_block_data(colours));
}

TEST_F(Extract, FailuresSayWhatToDoAndWriteNothing) {
    const std::string png = dir.path("out.png");
    const struct {
        std::vector<std::string> arguments;
        std::string console;
    } cases[] = {
        {{"extract", archive, "hero.mxs", png, "--width", "25"},
         "ERROR: lump HERO.MXS holds 24 bytes, less than one row of 25; give a smaller --width\n"},
        {{"extract", archive, "notes.txt", png},
         "ERROR: no colour-index lump named notes.txt in input file " + archive + "\n"},
        {{"extract", archive, "hero.mxs", png, "--width", "x"},
         "ERROR: --width: 'x' is not a width in pixels from 1 to 4096\n"},
        {{"extract", archive, "hero.mxs", archive},
         "HERO.MXS: 6 x 4, width guessed\nERROR: input file " + archive + " and output file " +
             archive + " are the same file\n"},
        {{"extract", archive, "--all", archive},
         "ERROR: couldn't make directory " + archive + testing::because(ENOTDIR) + "\n"},
        {{"extract", archive, "hero.mxs", png, "--png-level", "10"},
         "ERROR: --png-level: '10' is not a zlib level from 0 to 9\n"},
        {{"extract", archive, "hero.mxs", png, "--transparent", "-1"},
         "ERROR: --transparent: '-1' is not a colour index from 0 to 255\n"},
        {{"report", archive, archive, "--png", png, "--png-level", "x"},
         "ERROR: --png-level: 'x' is not a zlib level from 0 to 9\n"},
        {{"extract", archive, "hero.mxs", png, "--all", dir.path("d")},
         "ERROR: extra operands hero.mxs " + png + ": extract takes ARCHIVE LUMP OUT.png\n" +
             synopsis_text(*find_command("extract"))},
        {{"extract", archive, "--all"},
         "ERROR: --all needs a DIR\n" + synopsis_text(*find_command("extract"))},
    };
    for (const auto& c : cases) {
        const bytes before = testing::read_file(archive);
        const auto run = run_zukpal(c.arguments);
        const bool usage = run.console.find("usage: zukpal") != std::string::npos;
        EXPECT_EQ(run.status, usage ? 2 : 1) << ::testing::PrintToString(c.arguments);
        EXPECT_EQ(run.console, c.console);
        EXPECT_EQ(testing::read_file(archive), before);
    }
    EXPECT_FALSE(testing::file_exists(png));
    EXPECT_FALSE(testing::file_exists(dir.path("d")));
}

// --transparent makes one index transparent in the file, which insert
// --transparent gives back; --png-level changes the deflate, not the pixels.
TEST_F(Extract, TransparentIndexAndLevel) {
    const std::string png = dir.path("hero.png");
    ASSERT_EQ(run_zukpal({"extract", archive, "hero.mxs", png, "--transparent", "10"}).status, 0);
    const auto chunks = testing::chunks_of(testing::read_file(png));
    bytes expected_alpha(11, 255);
    expected_alpha[10] = 0;
    std::vector<std::string> types;
    for (const auto& c : chunks) {
        types.push_back(c.type);
        if (c.type == "tRNS") {
            EXPECT_EQ(bytes(c.data.begin(), c.data.end()), expected_alpha);
        }
    }
    EXPECT_EQ(types, (std::vector<std::string>{"IHDR", "PLTE", "tRNS", "IDAT", "IEND"}));
    // HERO.MXS holds index 10 once: without --transparent it is refused, with it the archive comes
    // back.
    const std::string out = dir.path("out.zuk");
    const auto refused = run_zukpal({"insert", archive, "hero.mxs", png, out});
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.console.find("has transparent pixels (the first at 1, 0)"), std::string::npos)
        << refused.console;
    ASSERT_EQ(run_zukpal({"insert", archive, "hero.mxs", png, out, "--transparent", "10"}).status,
              0);
    EXPECT_EQ(testing::read_file(out), testing::read_file(archive));

    std::size_t stored = 0;
    for (const char* level : {"0", "9"}) {
        const std::string at = dir.path(std::string("level-") + level + ".png");
        ASSERT_EQ(run_zukpal({"extract", archive, "hero.mxs", at, "--png-level", level}).status, 0);
        EXPECT_EQ(pixels_of(at, 6, 4), hero) << level;
        if (stored == 0) stored = testing::read_file(at).size();
    }
    EXPECT_GT(stored, testing::read_file(dir.path("level-9.png")).size());
}

// Lump names that would lead out of the directory, or are no file on
// Windows, are numbered by their place in the archive; nothing is written
// anywhere but in DIR.
TEST_F(Extract, AllWritesEveryLumpInsideItsDirectory) {
    const bytes four = indices(4, 1);
    const bytes pal = {0, 0, 0, 0, 0, 0, 0, 1, 2, 3, 4};
    const std::string hostile =
        dir.write("hostile.zuk", archive_builder()
                                     .lump("palette.mas", testing::palette_block_data(colours))
                                     .lump("hero.mxs", four)
                                     .lump("../up.mxs", four)
                                     .lump("sub/dir.til", four)
                                     .lump("/abs.mxs", four)
                                     .lump("..\\win.til", four)
                                     .lump("CON.mxs", four)
                                     .lump("CON .MXS", four)
                                     .lump("tab\tx.pal", pal)
                                     .lump("HERO.MXS", four)
                                     .lump("empty.til", {})
                                     .lump("notes.txt", four)
                                     .lump("ok.til", four)
                                     .build());
    const std::string out = dir.path("art/sub");
    const auto run = run_zukpal({"extract", hostile, "--all", out, "-v"});
    EXPECT_EQ(run.status, 0);
    const std::string at = out + "/";
    // Each lump's lines: why it is numbered, if it is, then its shape and its file.
    const auto lines = [&](const std::string& upper, const std::string& file,
                           const std::string& why) {
        return why + upper + ": 2 x 2, width guessed\nwrote " + at + file + "\n";
    };
    const auto unsafe = [](const std::string& stored, const std::string& file) {
        return stored + " is not a safe file name; writing it as " + file + "\n";
    };
    EXPECT_EQ(
        run.console,
        "reading old palette\nreading mas 1543\n" + lines("HERO.MXS", "hero.mxs.png", "") +
            lines("../UP.MXS", "lump-0002.png", unsafe("../up.mxs", "lump-0002.png")) +
            lines("SUB/DIR.TIL", "lump-0003.png", unsafe("sub/dir.til", "lump-0003.png")) +
            lines("/ABS.MXS", "lump-0004.png", unsafe("/abs.mxs", "lump-0004.png")) +
            lines("..\\WIN.TIL", "lump-0005.png", unsafe("..\\win.til", "lump-0005.png")) +
            lines("CON.MXS", "lump-0006.png", unsafe("CON.mxs", "lump-0006.png")) +
            lines("CON .MXS", "lump-0007.png", unsafe("CON .MXS", "lump-0007.png")) +
            lines("TAB\tX.PAL", "lump-0008.png", unsafe("tab\tx.pal", "lump-0008.png")) +
            lines("HERO.MXS", "lump-0009.png",
                  "HERO.MXS is the file name of an earlier lump; writing it as lump-0009.png\n") +
            "EMPTY.TIL: 0 bytes, less than one row of 1; not written\n" +
            lines("OK.TIL", "ok.til.png", "") + "wrote " + at + "shapes.txt\n");
    // The lump of each numbered file, by its place in the archive; the
    // widths of those whose names a shapes line holds.
    const bytes notes_file = testing::read_file(at + "shapes.txt");
    const std::string notes(notes_file.begin(), notes_file.end());
    EXPECT_NE(notes.find("\nHERO.MXS 2\nOK.TIL 2\n#= file lump-0002.png 2 ../up.mxs\n"),
              std::string::npos)
        << notes;
    EXPECT_NE(notes.find("\n#= file lump-0007.png 7 CON .MXS\n#= file lump-0008.png 8 "
                         "tab\\x09x.pal\n#= file lump-0009.png 9 HERO.MXS\n"),
              std::string::npos)
        << notes;
    std::set<std::string> everything;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir.path(""))) {
        everything.insert(std::filesystem::relative(entry.path(), dir.path("")).generic_string());
    }
    EXPECT_EQ(everything,
              (std::set<std::string>{
                  "game.zuk", "hostile.zuk", "art", "art/sub", "art/sub/hero.mxs.png",
                  "art/sub/lump-0002.png", "art/sub/lump-0003.png", "art/sub/lump-0004.png",
                  "art/sub/lump-0005.png", "art/sub/lump-0006.png", "art/sub/lump-0007.png",
                  "art/sub/shapes.txt", "art/sub/lump-0008.png", "art/sub/lump-0009.png",
                  "art/sub/ok.til.png"}));
    EXPECT_FALSE(testing::file_exists("/abs.mxs.png"));
    EXPECT_EQ(pixels_of(at + "lump-0008.png", 2, 2), (bytes{1, 2, 3, 4}));
    EXPECT_EQ(pixels_of(at + "ok.til.png", 2, 2), four);
}

// extract --all on one thread and on several: the same console, line for
// line in archive order, and the same files; a name already taken stops
// each before anything is written.
TEST_F(Extract, AllGivesTheSameRunOnAnyNumberOfThreads) {
    archive_builder many;
    many.lump("palette.mas", testing::palette_block_data(colours));
    for (int i = 0; i < 40; ++i) {
        // Sizes that guess differently, one lump too short, one much larger.
        const std::size_t size = i == 9    ? 2
                                 : i == 20 ? 300 * 1000
                                           : 16 * static_cast<std::size_t>(1 + i % 5);
        many.lump("lump" + std::to_string(i) + (i % 2 ? ".mxs" : ".til"), indices(size, i));
    }
    const std::string archive_path = dir.write("many.zuk", many.build());
    const auto extract = [&](const std::string& out, unsigned processors) {
        command_line line;
        std::vector<std::string> words = {"zukpal", "extract", archive_path, "--all", out};
        std::vector<char*> argv;
        for (std::string& w : words) argv.push_back(w.data());
        EXPECT_EQ(parse_command_line(static_cast<int>(argv.size()), argv.data(),
                                     &find_command("extract")->form, {}, line)
                      .fault,
                  parse_fault::none);
        testing::console_capture console;
        const int status = extract_command(line, processors);
        std::string text = console.text();
        for (std::size_t at; (at = text.find(out)) != std::string::npos;)
            text.replace(at, out.size(), "DIR");
        return testing::run_result{status, text};
    };
    const auto files = [](const std::string& out) {
        std::map<std::string, bytes> found;
        for (const auto& entry : std::filesystem::directory_iterator(out)) {
            found[entry.path().filename().string()] = testing::read_file(entry.path().string());
        }
        return found;
    };
    const testing::run_result alone = extract(dir.path("one"), 1);
    EXPECT_EQ(alone.status, 0) << alone.console;
    EXPECT_NE(alone.console.find("LUMP9.MXS: 2 bytes, less than one row of"), std::string::npos)
        << alone.console;
    EXPECT_EQ(files(dir.path("one")).size(), 40u);
    for (const unsigned processors : {2u, 3u, 8u}) {
        const std::string out = dir.path("many-" + std::to_string(processors));
        const testing::run_result run = extract(out, processors);
        EXPECT_EQ(run.status, 0) << processors;
        EXPECT_EQ(run.console, alone.console) << processors;
        EXPECT_EQ(files(out), files(dir.path("one"))) << processors;
    }

    // The 25th file's name is taken by a file already there: every run
    // refuses before it writes anything, whatever its threads.
    for (const unsigned processors : {1u, 3u, 8u}) {
        const std::string out = dir.path("stop-" + std::to_string(processors));
        std::filesystem::create_directory(out);
        dir.write("stop-" + std::to_string(processors) + "/lump24.til.png", testing::text("notes"));
        const testing::run_result run = extract(out, processors);
        EXPECT_EQ(run.status, 1) << processors;
        EXPECT_EQ(run.console,
                  "ERROR: DIR/lump24.til.png already exists; not overwriting it (--force "
                  "overwrites it)\n")
            << processors;
        EXPECT_EQ(files(out).size(), 1u) << processors;
    }
}

// Art already extracted, perhaps edited since, is replaced only with
// --force: every name is checked before the first file is written, so a
// refusal writes nothing at all.
TEST_F(Extract, AnExistingFileIsReplacedOnlyWithForce) {
    const std::string folder = dir.path("art");
    std::filesystem::create_directory(folder);
    const bytes edited = testing::text("\x89PNG\r\n\x1a\nthe hero, edited");
    const std::string floor_png = dir.write("art/floor.til.png", edited);
    const auto refused = run_zukpal({"extract", archive, "--all", folder});
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.console,
              "ERROR: " + folder +
                  "/floor.til.png already exists; not overwriting it (--force overwrites it)\n");
    EXPECT_EQ(testing::read_file(floor_png), edited);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder),
                            std::filesystem::directory_iterator()),
              1);
    const auto forced = run_zukpal({"extract", archive, "--all", folder, "--force"});
    EXPECT_EQ(forced.status, 0) << forced.console;
    EXPECT_EQ(pixels_of(floor_png, 4, 4), floor);
    EXPECT_EQ(pixels_of(folder + "/hero.mxs.png", 6, 4), hero);
    // The same for the one lump asked for.
    const std::string png = dir.write("hero.png", edited);
    const auto one = run_zukpal({"extract", archive, "hero.mxs", png});
    EXPECT_EQ(one.console, "HERO.MXS: 6 x 4, width guessed\nERROR: " + png +
                               " already exists; not overwriting it (--force overwrites it)\n");
    EXPECT_EQ(testing::read_file(png), edited);
    EXPECT_EQ(run_zukpal({"extract", archive, "hero.mxs", png, "--force"}).status, 0);
    EXPECT_EQ(pixels_of(png, 6, 4), hero);
}

}  // namespace
}  // namespace zuk
