// zukpal insert: new art onto the archive's palette and into a lump.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "archive_builder.h"
#include "palette/index_list.h"
#include "plain_search.h"
#include "png_files.h"
#include "scratch.h"

namespace zuk {
namespace {

using testing::archive_builder;
using testing::bytes;
using testing::png_art;
using testing::run_zukpal;

constexpr std::uint32_t width = 5, height = 4;

bytes with_pal_header(const bytes& data) {
    bytes pal(7 + data.size(), 9);
    std::copy(data.begin(), data.end(), pal.begin() + 7);
    return pal;
}

// The plain search for a 6-bit colour among every entry, or all but one.
int plain_search(const palette& colours, const colour& c, bool oklab = false, int not_this = -1) {
    index_set targets = index_set().set();
    if (not_this >= 0) targets.reset(static_cast<std::size_t>(not_this));
    return testing::plain_search(colours, targets,
                                 oklab ? colour_distance::oklab : colour_distance::weighted, c);
}

class Insert : public ::testing::Test {
  protected:
    testing::scratch_dir dir;
    palette colours = testing::distinct_palette();
    bytes hero = bytes(24, 3);
    bytes sky = {1, 2, 3, 4, 5, 6, 7, 8, 9};

    bytes archive_with(const bytes& hero_data, const bytes& sky_data) const {
        return archive_builder()
            .lump("notes.txt", {1, 2})
            .lump("palette.mas", testing::palette_block_bytes(colours, 5))
            .lump("hero.mxs", hero_data)
            .lump("sky.pal", with_pal_header(sky_data))
            .lump("end.til", {4, 4})
            .build();
    }

    std::string archive = dir.write("game.zuk", archive_with(hero, sky));
    std::string out = dir.path("out.zuk");
    std::string loaded = "skipping NOTES.TXT (2 bytes)\nreading old palette\nreading mas 1543\n";

    // Random 8-bit RGB colours, one for each pixel, and one of them exactly
    // a palette colour.
    std::vector<std::array<std::uint8_t, 3>> some_colours() const {
        std::mt19937 random(8);
        std::vector<std::array<std::uint8_t, 3>> pixels(width * height);
        for (auto& p : pixels) {
            p = {static_cast<std::uint8_t>(random()), static_cast<std::uint8_t>(random()),
                 static_cast<std::uint8_t>(random())};
        }
        const colour& c = colours[77];
        pixels[6] = {eight_bit(c.red), eight_bit(c.green), eight_bit(c.blue)};
        return pixels;
    }
};

TEST_F(Insert, EveryColourTypeMapsAsThePlainSearchAndOnlyTheLumpChanges) {
    const auto pixels = some_colours();
    bytes expected;
    bytes expected_grey;
    for (const auto& p : pixels) {
        expected.push_back(static_cast<unsigned char>(plain_search(
            colours, {static_cast<std::uint8_t>(p[0] >> 2), static_cast<std::uint8_t>(p[1] >> 2),
                      static_cast<std::uint8_t>(p[2] >> 2)})));
        const auto grey = static_cast<std::uint8_t>(p[0] >> 2);
        expected_grey.push_back(
            static_cast<unsigned char>(plain_search(colours, {grey, grey, grey})));
    }
    EXPECT_EQ(expected[6], 77);
    // Each PNG: its colour type, its bit depth, how a pixel's samples are
    // made from the 8-bit colour (16-bit ones carry it in their high byte).
    const auto art = [&](int colour_type, int depth, bool interlaced = false) {
        png_art a{width, height, depth, colour_type, interlaced, {}, {}, {}};
        const auto wide = [&](std::uint8_t v) {
            return static_cast<std::uint16_t>(depth == 16 ? v << 8 | 0xA5 : v);
        };
        for (std::size_t i = 0; i < pixels.size(); ++i) {
            const auto& p = pixels[i];
            switch (colour_type) {
                case 0:
                    a.samples.push_back(wide(p[0]));
                    break;
                case 4:
                    a.samples.insert(a.samples.end(), {wide(p[0]), wide(128)});
                    break;
                case 3:
                    a.samples.push_back(static_cast<std::uint16_t>(i));
                    a.colour_map.insert(a.colour_map.end(), p.begin(), p.end());
                    a.transparency.push_back(200);
                    break;
                case 2:
                    a.samples.insert(a.samples.end(), {wide(p[0]), wide(p[1]), wide(p[2])});
                    break;
                default:
                    a.samples.insert(a.samples.end(),
                                     {wide(p[0]), wide(p[1]), wide(p[2]), wide(255)});
                    break;
            }
        }
        return a;
    };
    const struct {
        const char* what;
        png_art png;
        bool grey;
    } cases[] = {
        {"grey", art(0, 8), true},
        {"grey, 16 bits", art(0, 16), true},
        {"grey and alpha", art(4, 8), true},
        {"grey and alpha, 16 bits", art(4, 16), true},
        {"RGB", art(2, 8), false},
        {"RGB, 16 bits", art(2, 16), false},
        {"RGBA", art(6, 8), false},
        {"RGBA, 16 bits", art(6, 16), false},
        {"paletted with alpha", art(3, 8), false},
        {"RGB, interlaced", art(2, 8, true), false},
        {"RGBA, 16 bits, interlaced", art(6, 16, true), false},
    };
    for (const auto& c : cases) {
        const std::string png = dir.write("art.png", testing::png_file(c.png));
        std::filesystem::remove(out);
        const auto run = run_zukpal({"insert", archive, "Hero.mxs", png, out});
        EXPECT_EQ(run.status, 0) << c.what;
        EXPECT_EQ(run.console, loaded + "HERO.MXS: 5 x 4 from " + png + "\nwrote " + out + "\n")
            << c.what;
        EXPECT_EQ(testing::read_file(out), archive_with(c.grey ? expected_grey : expected, sky))
            << c.what;
    }

    // A PAL lump keeps its header; OKLab chooses as the plain OKLab search.
    bytes by_oklab;
    for (const auto& p : pixels) {
        by_oklab.push_back(static_cast<unsigned char>(plain_search(
            colours,
            {static_cast<std::uint8_t>(p[0] >> 2), static_cast<std::uint8_t>(p[1] >> 2),
             static_cast<std::uint8_t>(p[2] >> 2)},
            true)));
    }
    EXPECT_NE(by_oklab, expected);
    const std::string png = dir.write("art.png", testing::png_file(art(2, 8)));
    const auto oklab = run_zukpal({"insert", archive, "sky.pal", png, out, "--distance", "oklab"});
    EXPECT_EQ(oklab.console, loaded + "SKY.PAL: 5 x 4 from " + png + "\nwrote " + out + "\n");
    EXPECT_EQ(testing::read_file(out), archive_with(hero, by_oklab));

    // A name not in the archive is a new lump at its end, named as given.
    ASSERT_EQ(run_zukpal({"insert", archive, "new.Til", png, out}).status, 0);
    EXPECT_EQ(testing::read_file(out),
              archive_builder(archive_with(hero, sky)).lump("new.Til", expected).build());
}

TEST_F(Insert, TransparentPixelsNeedTheOption) {
    png_art a{width, height, 8, 6, false, std::vector<std::uint16_t>(4 * width * height, 255),
              {},    {}};
    a.samples[4 * 7 + 3] = 127;   // (2, 1)
    a.samples[4 * 12 + 3] = 0;    // (2, 2)
    a.samples[4 * 13 + 3] = 128;  // opaque
    const std::string png = dir.write("art.png", testing::png_file(a));
    const auto refused = run_zukpal({"insert", archive, "hero.mxs", png, out});
    EXPECT_EQ(refused.status, -1);
    EXPECT_EQ(refused.console,
              loaded + "ERROR: " + png +
                  " has transparent pixels (the first at 2, 1); give --transparent INDEX to write "
                  "them as that index\n");
    EXPECT_FALSE(testing::file_exists(out));

    // White is entry 255 of the palette; made the transparent index, it is
    // never given to the opaque pixels, which take the next nearest.
    const int second = plain_search(colours, {63, 63, 63}, false, 255);
    bytes expected(width * height, static_cast<unsigned char>(second));
    expected[7] = expected[12] = 255;
    const auto run = run_zukpal({"insert", archive, "hero.mxs", png, out, "--transparent", "255"});
    EXPECT_EQ(run.status, 0) << run.console;
    EXPECT_EQ(testing::read_file(out), archive_with(expected, sky));
}

TEST_F(Insert, DitherUsesOnlyTheTargets) {
    png_art ramp{64, 8, 8, 0, false, {}, {}, {}};
    for (std::uint32_t y = 0; y < ramp.height; ++y) {
        for (std::uint16_t x = 0; x < ramp.width; ++x)
            ramp.samples.push_back(static_cast<std::uint16_t>(4 * x));
    }
    const std::string png = dir.write("ramp.png", testing::png_file(ramp));
    const index_set targets = index_set().set(0).set(73).set(146).set(219).set(255);
    bytes plain_lump, dithered_lump;
    for (const bool dither : {false, true}) {
        std::vector<std::string> arguments = {"insert", archive,     "ramp.til",        png,
                                              out,      "--targets", "0,73,146,219,255"};
        if (dither) arguments.push_back("--dither");
        const auto run = run_zukpal(arguments);
        ASSERT_EQ(run.status, 0) << run.console;
        EXPECT_EQ(run.console, loaded + "RAMP.TIL: 64 x 8 from " + png + "\nwrote " + out + "\n");
        const bytes written = testing::read_file(out);
        const bytes lump(written.end() - 64 * 8, written.end());
        for (const unsigned char index : lump) EXPECT_TRUE(targets.test(index)) << int{index};
        (dither ? dithered_lump : plain_lump) = lump;
    }
    EXPECT_NE(plain_lump, dithered_lump);
}

// Extract, then insert the picture with the same width: the same archive,
// since every colour of the picture is in the palette. A colour that is not
// comes back as its nearest.
TEST_F(Insert, ARoundTripGivesTheArchiveBack) {
    bytes art(24);
    for (std::size_t i = 0; i < art.size(); ++i) art[i] = static_cast<unsigned char>(11 * i);
    const bytes before = archive_with(art, sky);
    dir.write("game.zuk", before);
    for (const char* lump : {"hero.mxs", "sky.pal"}) {
        const std::string png = dir.path("lump.png");
        ASSERT_EQ(run_zukpal({"extract", archive, lump, png}).status, 0) << lump;
        const auto run = run_zukpal({"insert", archive, lump, png, out});
        ASSERT_EQ(run.status, 0) << run.console;
        EXPECT_EQ(testing::read_file(out), before) << lump;
    }
    png_art off{2, 1, 8, 2, false, {}, {}, {}};
    const colour& c = colours[30];
    off.samples = {eight_bit(c.red), eight_bit(c.green), eight_bit(c.blue), 1, 130, 250};
    const std::string png = dir.write("off.png", testing::png_file(off));
    ASSERT_EQ(run_zukpal({"insert", archive, "two.mxs", png, out}).status, 0);
    const bytes written = testing::read_file(out);
    EXPECT_EQ(bytes(written.end() - 2, written.end()),
              (bytes{30, static_cast<unsigned char>(plain_search(colours, {0, 32, 62}))}));
}

TEST_F(Insert, FailuresSayWhatIsWrongAndWriteNothing) {
    const std::string png =
        dir.write("art.png", testing::png_file({1, 1, 8, 2, false, {1, 2, 3}, {}, {}}));
    // Fifty bytes without a NUL: no lump archive.
    const bytes kept = testing::text("GIMP Palette\n0 0 0\n" + std::string(60, '#'));
    const std::string notes = dir.write("notes.gpl", kept);
    const std::string missing = dir.path("missing.png");
    const std::string damaged =
        dir.write("damaged.zuk",
                  archive_builder(testing::read_file(archive)).lump("cut.mxs", 9, {1}).build());
    const std::string seen = loaded + "HERO.MXS: 1 x 1 from " + png + "\n";
    const struct {
        std::vector<std::string> arguments;
        std::string console;
    } cases[] = {
        {{"insert", archive, "hero.mxs", png, out, "--transparent", "256"},
         "ERROR: --transparent: '256' is not a colour index from 0 to 255\n"},
        {{"insert", archive, "hero.mxs", png, out, "--transparent", "x"},
         "ERROR: --transparent: 'x' is not a colour index from 0 to 255\n"},
        {{"insert", archive, "hero.mxs", png, out, "--distance", "lab"},
         "ERROR: --distance: 'lab' is neither weighted nor oklab\n"},
        {{"insert", archive, "hero.mxs", png, out, "--targets", "7", "--transparent", "7"},
         "ERROR: --targets: an empty list leaves nothing to choose from\n"},
        {{"insert", archive, std::string(50, 'a') + ".mxs", png, out},
         "ERROR: '" + std::string(50, 'a') + ".mxs' is not a lump name of 1 to 49 characters\n"},
        {{"insert", archive, "", png, out}, "ERROR: '' is not a lump name of 1 to 49 characters\n"},
        {{"insert", archive, "hero.mxs", missing, out},
         loaded + "ERROR: couldn't open PNG file " + missing + "\n"},
        {{"insert", archive, "hero.mxs", notes, out},
         loaded + "ERROR: " + notes + " is not a readable PNG image (invalid signature)\n"},
#ifdef _WIN32
        // Windows will not open a directory as a file; POSIX fails its first read.
        {{"insert", archive, "hero.mxs", dir.path(""), out},
         loaded + "ERROR: couldn't open PNG file " + dir.path("") + "\n"},
#else
        {{"insert", archive, "hero.mxs", dir.path(""), out},
         loaded + "ERROR: couldn't read PNG file " + dir.path("") + "\n"},
#endif
        {{"insert", archive, "new.txt", png, out},
         loaded + "ERROR: no lump NEW.TXT in input file " + archive +
             ", and a new lump's name must end in MXS or TIL\n"},
        {{"insert", archive, "palette.mas", png, out},
         loaded + "ERROR: lump PALETTE.MAS of input file " + archive +
             " is not a colour-index lump (MXS, TIL or PAL)\n"},
        {{"insert", archive, "Notes.txt", png, out},
         loaded + "ERROR: lump NOTES.TXT of input file " + archive +
             " is not a colour-index lump (MXS, TIL or PAL)\n"},
        {{"insert", damaged, "hero.mxs", png, out},
         loaded + "ERROR: bad ZUK file (lump CUT.MXS is cut short)\n"},
        {{"insert", archive, "hero.mxs", png, archive},
         seen + "ERROR: input file " + archive + " and output file " + archive +
             " are the same file\n"},
        {{"insert", archive, "hero.mxs", png, png},
         seen + "ERROR: input file " + png + " and output file " + png + " are the same file\n"},
        {{"insert", archive, "hero.mxs", png, notes},
         seen + "ERROR: " + notes +
             " exists and is not a lump archive; not overwriting it (--force overwrites it)\n"},
    };
    for (const auto& c : cases) {
        const bytes before = testing::read_file(archive);
        const auto run = run_zukpal(c.arguments);
        EXPECT_EQ(run.status, -1) << c.console;
        EXPECT_EQ(run.console, c.console);
        EXPECT_EQ(testing::read_file(archive), before);
    }
    EXPECT_FALSE(testing::file_exists(out));
    EXPECT_EQ(testing::read_file(notes), kept);
    EXPECT_EQ(run_zukpal({"insert", archive, "hero.mxs", png, notes, "--force"}).status, 0);
}

}  // namespace
}  // namespace zuk
