// zukpal palette: a palette designed for the art of several archives and
// pictures, written as its output's ending says; a base kept, freed or cut
// to what the art needs; and the refusals, before anything is written.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "palette/palette_formats.h"
#include "pictures/png_palette.h"
#include "png_files.h"
#include "scratch_dir.h"
#include "test_fixtures.h"
#include "tool_runs.h"

namespace zuk {
namespace {

using testing::archive_builder;
using testing::bytes;
using testing::run_zukpal;

class Palette : public ::testing::Test {
  protected:
    void SetUp() override {
        // Two archives of different palettes: five colours in use between them.
        palette first{}, second{};
        first[1] = {50, 10, 10};
        first[2] = {10, 50, 10};
        first[9] = {63, 63, 63};
        second[3] = {10, 10, 50};
        second[4] = {50, 10, 10};
        second[200] = {30, 30, 0};
        a = dir.write("a.zuk", archive_builder()
                                   .lump("palette.mas", testing::palette_block_data(first))
                                   .lump("hero.mxs", {1, 1, 2, 2, 2, 9})
                                   .build());
        b = dir.write("b.zuk", archive_builder()
                                   .lump("palette.mas", testing::palette_block_data(second))
                                   .lump("sky.til", {3, 3, 4, 200})
                                   .build());
    }

    // The colours of a palette file as import reads them.
    std::vector<colour> read_back(const std::string& path) {
        const bytes data = testing::read_file(path);
        const import_result result = import_any_palette(data, path, colour_limit::any);
        EXPECT_EQ(result.fault, import_fault::none) << path;
        return colours_read(result);
    }

    testing::scratch_dir dir;
    std::string a, b;
};

// Five colours in use and eight entries: each colour its own, darkest
// first, whatever kind the output is; the same file from a second run.
TEST_F(Palette, FewColoursEachGetAnEntryInEveryKindWritten) {
    const std::vector<colour> expected = {
        {10, 10, 50}, {50, 10, 10}, {30, 30, 0}, {10, 50, 10}, {63, 63, 63}};
    for (const char* name : {"out.gpl", "out.pal", "out.act", "out.hex", "out.png"}) {
        const std::string out = dir.path(name);
        const auto run = run_zukpal({"palette", a, b, out, "--colours", "8"});
        ASSERT_EQ(run.status, 0) << run.console;
        EXPECT_EQ(run.console,
                  "designed 5 colours for the art of 2 archives (5 colours, 10 pixels): mean dE00 "
                  "0.00\nwrote " +
                      out + "\n")
            << name;
        const bytes first = testing::read_file(out);
        EXPECT_EQ(read_back(out), expected) << name;
        ASSERT_EQ(run_zukpal({"palette", a, b, out, "--colours", "8"}).status, 0);
        EXPECT_EQ(testing::read_file(out), first) << name;
    }
    // A MAS palette file holds all 256 entries, black after the colours.
    const std::string mas = dir.path("out.mas");
    ASSERT_EQ(run_zukpal({"palette", a, b, mas}).status, 0);
    std::vector<colour> padded = expected;
    padded.resize(256, colour{});
    EXPECT_EQ(read_back(mas), padded);
}

// Fewer entries than colours: a palette of --colours, the transparent
// index left out of the art, and pictures' opaque pixels counted.
TEST_F(Palette, MoreColoursThanEntriesAndWhatTheArtLeavesOut) {
    const std::string out = dir.path("two.gpl");
    const auto run = run_zukpal({"palette", a, b, out, "--colours", "2", "--transparent", "9"});
    ASSERT_EQ(run.status, 0) << run.console;
    EXPECT_TRUE(
        run.console.starts_with("designed 2 colours for the art of 2 archives (4 colours, "
                                "9 pixels): mean dE00 "))
        << run.console;
    EXPECT_EQ(read_back(out).size(), 2u);
    // Three RGBA pixels, the middle one transparent: no part of the art.
    const testing::png_art swatches{
        3, 1, 8, 6, false, {252, 0, 0, 255, 0, 0, 0, 0, 252, 0, 0, 255}, {}, {}};
    const std::vector<std::uint8_t> png = testing::png_file(swatches);
    const std::string art = dir.write("art.png", bytes(png.begin(), png.end()));
    const std::string red = dir.path("red.gpl");
    const auto pictured = run_zukpal({"palette", red, "--art", art});
    ASSERT_EQ(pictured.status, 0) << pictured.console;
    EXPECT_EQ(pictured.console,
              "designed 1 colour for the art of 1 picture (1 colour, 2 pixels): mean dE00 "
              "0.00\nwrote " +
                  red + "\n");
    EXPECT_EQ(read_back(red), (std::vector<colour>{{63, 0, 0}}));
}

// A base keeps its entries but --free's, or its padding and repeats; a
// base of more colours than --colours is cut to those the art needs, in
// its own order.
TEST_F(Palette, ABaseIsKeptFreedOrCut) {
    const std::string base = dir.write(
        "base.gpl", testing::text("GIMP Palette\n0 0 0\n255 255 255\n0 0 0\n128 128 128\n"));
    const std::string kept = dir.path("kept.gpl");
    const auto beside = run_zukpal({"palette", a, b, kept, "--base", base});
    ASSERT_EQ(beside.status, 0) << beside.console;
    EXPECT_NE(beside.console.find("kept 3 entries of " + base + " and designed 4 for the art"),
              std::string::npos)
        << beside.console;
    std::vector<colour> got = read_back(kept);
    ASSERT_EQ(got.size(), 7u);
    EXPECT_EQ(got[0], colour{});
    EXPECT_EQ(got[1], (colour{63, 63, 63}));
    EXPECT_EQ(got[3], (colour{32, 32, 32}));
    // The repeated black and the padding after the base took the colours.
    EXPECT_EQ(got[2], (colour{10, 10, 50}));
    const std::string freed = dir.path("freed.gpl");
    ASSERT_EQ(run_zukpal({"palette", a, freed, "--base", base, "--free", "0,3"}).status, 0);
    got = read_back(freed);
    EXPECT_EQ(got[1], (colour{63, 63, 63}));
    EXPECT_EQ(got[2], colour{});
    EXPECT_NE(got[0], colour{});

    std::string many = "GIMP Palette\n";
    for (int i = 0; i < 300; ++i)
        many += std::to_string(i % 256) + " 0 " + std::to_string(i / 256 * 40) + "\n";
    many += "200 40 40\n40 200 40\n";
    const std::string large = dir.write("large.gpl", testing::text(many));
    const std::string cut = dir.path("cut.gpl");
    const auto picked = run_zukpal({"palette", a, cut, "--base", large, "--colours", "3"});
    ASSERT_EQ(picked.status, 0) << picked.console;
    EXPECT_NE(picked.console.find("picked 3 of the 302 colours of " + large), std::string::npos)
        << picked.console;
    got = read_back(cut);
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[1], (colour{50, 10, 10}));
    EXPECT_EQ(got[2], (colour{10, 50, 10}));
}

TEST_F(Palette, RefusesWhatItCannotDoAndWritesNothing) {
    const std::string out = dir.path("out.gpl");
    const std::string base = dir.write("base.gpl", testing::text("GIMP Palette\n0 0 0\n9 9 9\n"));
    const std::string three =
        dir.write("three.gpl", testing::text("GIMP Palette\n0 0 0\n9 9 9\n99 9 9\n"));
    const struct {
        std::vector<std::string> arguments;
        std::string console;
    } cases[] = {
        {{"palette", a, dir.path("out.txt")},
         "ERROR: " + dir.path("out.txt") +
             ": palette writes .gpl, .pal (JASC-PAL), .act, .hex, .png or .mas files; give the "
             "output one of those endings\n"},
        {{"palette", out},
         "ERROR: palette needs art to design for: give an ARCHIVE, or --art "
         "ART.png\n"},
        {{"palette", a, out, "--colours", "1"},
         "ERROR: --colours: '1' is not a number of colours from 2 to 256\n"},
        {{"palette", a, out, "--free", "3"},
         "ERROR: --free names the entries of --base to choose colours for: give it with --base "
         "PALETTE\n"},
        {{"palette", a, out, "--base", three, "--colours", "2", "--free", "5"},
         "imported 3 colours from " + three + " (GIMP palette)\nERROR: --colours 2: " + three +
             " keeps 3 entries, all but --free's; give --colours 4 or more, or free more of "
             "them\n"},
        {{"palette", a, out, "--base", base, "--colours", "2"},
         "imported 2 colours from " + base + " (GIMP palette)\nERROR: " + base +
             " leaves no entry to choose for the art: name them with --free LIST, or give fewer "
             "--colours than its 2 to pick among them\n"},
        {{"palette",
          dir.write("empty.zuk",
                    archive_builder().lump("palette.mas", testing::palette_block_data({})).build()),
          out},
         "ERROR: the art holds no colour to design for: no colour-index lump, and no opaque "
         "pixel\n"},
        {{"palette", a, a + ".gpl", "--base", a},
         "ERROR: " + a + " is a lump archive (" + std::to_string(testing::read_file(a).size()) +
             " bytes), not a palette; zukpal export " + a + " OUT.gpl writes its palette\n"},
    };
    for (const auto& c : cases) {
        const auto run = run_zukpal(c.arguments);
        EXPECT_EQ(run.status, 1) << ::testing::PrintToString(c.arguments);
        EXPECT_EQ(run.console, c.console) << ::testing::PrintToString(c.arguments);
    }
    EXPECT_FALSE(testing::file_exists(out));
    // The output may be none of the inputs.
    const std::string gpl = dir.write("art.gpl", testing::text("GIMP Palette\n1 2 3\n"));
    const auto over = run_zukpal({"palette", a, gpl, "--base", gpl});
    EXPECT_EQ(over.status, 1);
    EXPECT_NE(over.console.find("ERROR: input file " + gpl + " and output file " + gpl +
                                " are the same file"),
              std::string::npos)
        << over.console;
}

}  // namespace
}  // namespace zuk
