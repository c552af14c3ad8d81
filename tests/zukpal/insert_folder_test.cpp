// zukpal insert --all: a folder of pictures put back, as extract --all wrote it.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "png_files.h"
#include "scratch_dir.h"
#include "test_fixtures.h"
#include "tool_runs.h"

namespace zuk {
namespace {

using testing::archive_builder;
using testing::bytes;
using testing::png_art;
using testing::run_zukpal;

bytes indices(std::size_t count, int first) { return testing::stepped_indices(count, first); }

class InsertAll : public ::testing::Test {
  public:
    testing::scratch_dir dir;
    // Entry 77 repeats entry 11's colour, and the art uses both.
    palette colours = [] {
        palette p = testing::distinct_palette();
        p[77] = p[11];
        return p;
    }();
    bytes hero = [] {
        bytes b = indices(24, 3);  // 6 x 4, guessed
        b[5] = 77;
        b[6] = 11;
        return b;
    }();
    bytes up = indices(4, 50);
    bytes twin = indices(4, 60);
    bytes sky = indices(9, 200);
    bytes odd = indices(7, 90);   // 3 wide: two rows and a tail of one byte
    bytes tiny = indices(5, 30);  // 8 wide: less than a row

    archive_builder start() const {
        return archive_builder()
            .lump("notes.txt", {1, 2})
            .lump("palette.mas", testing::palette_block_data(colours, 5))
            .lump("hero.mxs", hero)
            .lump("../up.mxs", up)
            .lump("HERO.MXS", twin)
            .lump("sky.pal", testing::with_pal_header(sky))
            .lump("odd.til", odd)
            .lump("tiny.til", tiny)
            .lump("empty.til", {})
            .lump("end.txt", {4, 4});
    }
    std::string archive = dir.write("game.zuk", start().build());
    std::string art = dir.path("art");
    std::string out = dir.path("out.zuk");

    void extract() {
        const auto run = run_zukpal(
            {"extract", archive, "--all", art, "--width", "odd.til=3", "--width", "tiny.til=8"});
        ASSERT_EQ(run.status, 0) << run.console;
    }
    // An RGB picture whose every pixel is exactly entry `entry` of the palette.
    std::string picture_of(const std::string& file, std::uint32_t width, std::uint32_t height,
                           int entry) const {
        png_art picture{width, height, 8, 2, false, {}, {}, {}};
        const colour& c = colours[static_cast<std::size_t>(entry)];
        for (std::uint32_t i = 0; i < width * height; ++i) {
            for (const std::uint8_t value :
                 {eight_bit(c.red), eight_bit(c.green), eight_bit(c.blue)})
                picture.samples.push_back(value);
        }
        return dir.write("art/" + file, testing::png_file(picture));
    }
};

// Untouched files give the archive back byte for byte: the numbered files
// by shapes.txt, the repeated entries by the pictures' own indices, the
// tails and the lump shorter than a row by the notes, on any option that
// leaves the art's colours alone.
TEST_F(InsertAll, UntouchedFilesGiveTheArchiveBack) {
    extract();
    const bytes before = testing::read_file(archive);
    for (const std::vector<std::string>& options :
         std::vector<std::vector<std::string>>{{}, {"--dither"}, {"--only-existing"}}) {
        std::vector<std::string> arguments = {"insert", archive, "--all", art, out, "--force"};
        arguments.insert(arguments.end(), options.begin(), options.end());
        const auto run = run_zukpal(arguments);
        ASSERT_EQ(run.status, 0) << run.console;
        EXPECT_EQ(testing::read_file(out), before) << run.console;
    }
    // With -v, a line for each picture, in archive order, after the walk's lines.
    const auto run = run_zukpal({"insert", archive, "--all", art, out, "--force", "-v"});
    const std::string at = art + "/";
    const std::string pictures =
        "HERO.MXS: 6 x 4 from " + at + "hero.mxs.png\n" + "../UP.MXS: 2 x 2 from " + at +
        "lump-0003.png\n" + "HERO.MXS: 2 x 2 from " + at + "lump-0004.png\n" +
        "SKY.PAL: 3 x 3 from " + at + "sky.pal.png\n" + "ODD.TIL: 3 x 2 from " + at +
        "odd.til.png\n" + "wrote " + out + "\n";
    EXPECT_TRUE(run.console.ends_with("reading mas 1543\n" + pictures)) << run.console;
    // A transparent index in the pictures comes back as that index.
    const std::string clear = dir.path("clear");
    ASSERT_EQ(run_zukpal({"extract", archive, "--all", clear, "--transparent", "3", "--width",
                          "odd.til=3", "--width", "tiny.til=8"})
                  .status,
              0);
    ASSERT_EQ(run_zukpal({"insert", archive, "--all", clear, out, "--force", "--transparent", "3"})
                  .status,
              0);
    EXPECT_EQ(testing::read_file(out), before);
}

// Edited pictures replace their lumps, at their new sizes; a lump whose
// picture is gone stays as it was; other pictures are new lumps at the end,
// in name order; a numbered file goes back by its number without shapes.txt.
TEST_F(InsertAll, EditedPicturesReplaceTheirLumpsAndOthersAreAdded) {
    extract();
    std::filesystem::remove(art + "/sky.pal.png");
    std::filesystem::remove(art + "/shapes.txt");
    picture_of("hero.mxs.png", 3, 2, 40);
    picture_of("lump-0004.png", 2, 1, 41);
    picture_of("b.til.png", 1, 2, 42);
    picture_of("a.mxs.png", 2, 1, 43);
    const auto run = run_zukpal({"insert", archive, "--all", art, out});
    ASSERT_EQ(run.status, 0) << run.console;
    // What changes in a lump, without -v.
    EXPECT_EQ(run.console, std::string("HERO.MXS: 6 bytes, was 24\n") +
                               "HERO.MXS: 2 bytes, was 4\n" + "ODD.TIL: 6 bytes, was 7\n" +
                               "A.MXS: a new lump of 2 bytes, added at the end of the archive\n" +
                               "B.TIL: a new lump of 2 bytes, added at the end of the archive\n" +
                               "wrote " + out + "\n");
    odd.pop_back();  // its tail was in shapes.txt
    const bytes expected = archive_builder()
                               .lump("notes.txt", {1, 2})
                               .lump("palette.mas", testing::palette_block_data(colours, 5))
                               .lump("hero.mxs", bytes(6, 40))
                               .lump("../up.mxs", up)
                               .lump("HERO.MXS", bytes(2, 41))
                               .lump("sky.pal", testing::with_pal_header(sky))
                               .lump("odd.til", odd)
                               .lump("tiny.til", tiny)
                               .lump("empty.til", {})
                               .lump("end.txt", {4, 4})
                               .lump("a.mxs", bytes(2, 43))
                               .lump("b.til", bytes(2, 42))
                               .build();
    EXPECT_EQ(testing::read_file(out), expected);
}

// --fill --free gives the free entries colours for the archive's art and
// every picture of the folder, the MAS lumps carrying them.
TEST_F(InsertAll, FillChoosesTheFreeEntriesForEveryPicture) {
    extract();
    png_art green{2, 1, 8, 2, false, {0, 250, 3, 0, 250, 3}, {}, {}};
    dir.write("art/new.til.png", testing::png_file(green));
    const auto run = run_zukpal({"insert", archive, "--all", art, out, "--fill", "--free", "255"});
    ASSERT_EQ(run.status, 0) << run.console;
    const bytes written = testing::read_file(out);
    EXPECT_EQ(bytes(written.end() - 2, written.end()), (bytes{255, 255}));
    palette filled = colours;
    filled[255] = {0, 62, 0};
    const bytes mas = testing::palette_block_data(filled, 5);
    EXPECT_NE(std::search(written.begin(), written.end(), mas.begin(), mas.end()), written.end());
}

// Each refusal names what is wrong, and nothing is written: not even when
// the pictures before the one at fault were fine.
TEST_F(InsertAll, RefusalsSayWhyAndWriteNothing) {
    const std::string at = art + "/";
    struct refusal {
        const char* name;
        std::function<void(InsertAll&)> prepare;
        std::vector<std::string> options;
        std::string error;
    };
    const auto write_text = [](InsertAll& t, const std::string& file, const std::string& text) {
        t.dir.write("art/" + file, testing::text(text));
    };
    const std::vector<refusal> refusals = {
        {"a stem that is no index lump's name",
         [](InsertAll& t) { t.picture_of("title.png", 1, 1, 9); },
         {},
         "ERROR: " + at + "title.png is no lump's picture in input file " + archive +
             ", and a new lump's name (the file's, without .png) must end in MXS or TIL\n"},
        {"a new picture with --only-existing",
         [](InsertAll& t) { t.picture_of("new.mxs.png", 1, 1, 9); },
         {"--only-existing"},
         "ERROR: " + at + "new.mxs.png is no lump's picture in input file " + archive +
             ", and --only-existing adds none\n"},
        {"two pictures of one lump",
         [](InsertAll& t) { t.picture_of("lump-0002.png", 1, 1, 9); },
         {},
         "ERROR: " + at + "hero.mxs.png and " + at +
             "lump-0002.png are both the picture of lump hero.mxs\n"},
        {"a note insert --all can't read",
         [&](InsertAll& t) { write_text(t, "shapes.txt", "HERO.MXS 6\n#= tail 7 0g odd.til\n"); },
         {},
         "ERROR: " + at +
             "shapes.txt line 2: expected '#= file FILE LUMP NAME' or '#= tail LUMP HEX NAME'\n"},
        {"a note of another archive's lump",
         [&](InsertAll& t) { write_text(t, "shapes.txt", "#= file lump-0003.png 3 up.mxs\n"); },
         {},
         "ERROR: " + at + "shapes.txt line 1: lump 3 of input file " + archive +
             " is not up.mxs\n"},
        {"a picture that is no PNG file",
         [&](InsertAll& t) { write_text(t, "sky.pal.png", "not a picture"); },
         {},
         "ERROR: " + at + "sky.pal.png"},
        {"transparent pixels without --transparent",
         [](InsertAll& t) {
             png_art clear{1, 1, 8, 6, false, {10, 20, 30, 0}, {}, {}};
             t.dir.write("art/odd.til.png", testing::png_file(clear));
         },
         {},
         "ERROR: " + at +
             "odd.til.png has transparent pixels (the first at 0, 0); give --transparent INDEX "
             "to write them as that index\n"},
        {"a new lump's name too long",
         [](InsertAll& t) { t.picture_of(std::string(46, 'n') + ".mxs.png", 1, 1, 9); },
         {},
         "ERROR: '" + std::string(46, 'n') + ".mxs' is not a lump name of 1 to 49 characters\n"},
        {"a folder without pictures",
         [](InsertAll& t) {
             for (const std::string& name : testing::names_in(t.art))
                 std::filesystem::remove(t.art + "/" + name);
         },
         {},
         "ERROR: folder " + art + " holds no PNG file\n"},
        {"no folder",
         [](InsertAll& t) { std::filesystem::remove_all(t.art); },
         {},
         "ERROR: couldn't read folder " + art + ": No such file or directory\n"},
    };
    for (const refusal& r : refusals) {
        std::filesystem::remove_all(art);
        extract();
        r.prepare(*this);
        std::vector<std::string> arguments = {"insert", archive, "--all", art, out};
        arguments.insert(arguments.end(), r.options.begin(), r.options.end());
        const auto run = run_zukpal(arguments);
        EXPECT_EQ(run.status, 1) << r.name;
        EXPECT_FALSE(testing::file_exists(out)) << r.name;
        EXPECT_EQ(testing::names_in(dir.path(""), true), std::vector<std::string>{}) << r.name;
        EXPECT_NE(run.console.find(r.error), std::string::npos) << r.name << "\n" << run.console;
    }
}

}  // namespace
}  // namespace zuk
