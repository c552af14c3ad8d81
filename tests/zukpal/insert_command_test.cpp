// zukpal insert: new art onto the archive's palette and into a lump.
#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "palette/index_list.h"
#include "plain_search.h"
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

constexpr std::uint32_t width = 5, height = 4;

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
            .lump("palette.mas", testing::palette_block_data(colours, 5))
            .lump("hero.mxs", hero_data)
            .lump("sky.pal", testing::with_pal_header(sky_data))
            .lump("end.til", {4, 4})
            .build();
    }

    std::string archive = dir.write("game.zuk", archive_with(hero, sky));
    std::string out = dir.path("out.zuk");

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
        EXPECT_EQ(run.console, "HERO.MXS: 5 x 4 from " + png +
                                   "\nHERO.MXS: 20 bytes, was 24\nwrote " + out + "\n")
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
    EXPECT_EQ(oklab.console,
              "SKY.PAL: 5 x 4 from " + png + "\nSKY.PAL: 27 bytes, was 16\nwrote " + out + "\n");
    EXPECT_EQ(testing::read_file(out), archive_with(hero, by_oklab));

    // A name not in the archive is a new lump at its end, named as given.
    const auto added = run_zukpal({"insert", archive, "new.Til", png, out});
    EXPECT_EQ(added.console,
              "NEW.TIL: 5 x 4 from " + png +
                  "\nNEW.TIL: a new lump of 20 bytes, added at the end of the archive\nwrote " +
                  out + "\n");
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
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.console,
              "ERROR: " + png +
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

// An interlaced picture is mapped pass by pass, never held whole: the
// refusal comes at the first transparent pixel its passes reach, which it
// names as one of them. With --dither, whose rows go in order, it is held
// whole and the first in reading order is named.
TEST_F(Insert, AnInterlacedPictureIsRefusedAtTheFirstTransparentPixelItsPassesReach) {
    png_art a{10, 10, 8, 6, true, std::vector<std::uint16_t>(4 * 10 * 10, 255), {}, {}};
    a.samples[4 * (0 * 10 + 1) + 3] = 0;  // (1, 0): the sixth pass
    a.samples[4 * (4 * 10 + 4) + 3] = 0;  // (4, 4): the third pass
    const std::string png = dir.write("art.png", testing::png_file(a));
    png_art plain = a;
    plain.interlaced = false;
    const std::string plain_png = dir.write("plain.png", testing::png_file(plain));
    const std::string advice = "; give --transparent INDEX to write them as that index\n";
    for (const auto& [arguments, console] :
         {std::pair<std::vector<std::string>, std::string>{
              {"insert", archive, "hero.mxs", png, out},
              "ERROR: " + png + " has transparent pixels (one at 4, 4)" + advice},
          {{"insert", archive, "hero.mxs", png, out, "--dither"},
           "ERROR: " + png + " has transparent pixels (the first at 1, 0)" + advice},
          {{"insert", archive, "hero.mxs", plain_png, out},
           "ERROR: " + plain_png + " has transparent pixels (the first at 1, 0)" + advice}}) {
        const auto run = run_zukpal(arguments);
        EXPECT_EQ(run.status, 1) << arguments[3];
        EXPECT_EQ(run.console, console);
    }
    EXPECT_FALSE(testing::file_exists(out));
}

// Import reads an interlaced picture's colours in reading order, as it
// reads the same picture stored plain, though its passes come in another.
TEST_F(Insert, ImportTakesAnInterlacedPicturesColoursInReadingOrder) {
    png_art a{13, 11, 8, 2, false, {}, {}, {}};
    for (std::uint32_t i = 0; i < 13 * 11; ++i) {
        const auto v = static_cast<std::uint16_t>(i * 37 % 251);
        a.samples.insert(a.samples.end(), {v, static_cast<std::uint16_t>(255 - v), 4});
    }
    png_art interlaced = a;
    interlaced.interlaced = true;
    const std::string plain = dir.write("plain.png", testing::png_file(a));
    const std::string passes = dir.write("passes.png", testing::png_file(interlaced));
    ASSERT_EQ(run_zukpal({"import", plain, dir.path("plain.mas")}).status, 0);
    ASSERT_EQ(run_zukpal({"import", passes, dir.path("passes.mas")}).status, 0);
    EXPECT_EQ(testing::read_file(dir.path("passes.mas")),
              testing::read_file(dir.path("plain.mas")));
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
        EXPECT_EQ(
            run.console,
            "RAMP.TIL: 64 x 8 from " + png +
                "\nRAMP.TIL: a new lump of 512 bytes, added at the end of the archive\nwrote " +
                out + "\n");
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
// What extract wrote comes back as it was, an index whose entry repeats an
// earlier one's colour included, dithered or not: an indexed picture on the
// archive's own palette keeps its indices.
TEST_F(Insert, ARoundTripGivesTheArchiveBack) {
    bytes art(24);
    for (std::size_t i = 0; i < art.size(); ++i) art[i] = static_cast<unsigned char>(11 * i);
    colours[77] = colours[11];
    colours[88] = colours[22];
    const bytes before = archive_with(art, sky);
    dir.write("game.zuk", before);
    for (const char* lump : {"hero.mxs", "sky.pal"}) {
        const std::string png = dir.path(std::string(lump) + ".png");
        ASSERT_EQ(run_zukpal({"extract", archive, lump, png}).status, 0) << lump;
        for (const bool dithered : {false, true}) {
            std::vector<std::string> arguments = {"insert", archive, lump, png, out, "--force"};
            if (dithered) arguments.push_back("--dither");
            const auto run = run_zukpal(arguments);
            ASSERT_EQ(run.status, 0) << run.console;
            EXPECT_EQ(testing::read_file(out), before) << lump;
        }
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

// Damaged, invalid and hostile PNG files: each refused with its message,
// by insert and by palette import alike, and nothing written. The bombs are
// refused from their IHDR alone, before a pixel is decoded.
TEST_F(Insert, HostilePngFilesAreRefused) {
    const png_art rgb{2, 2, 8, 2, false, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, {}, {}};
    const bytes good = testing::png_file(rgb);
    const auto changed = [&](const std::function<void(std::vector<testing::png_chunk>&)>& change) {
        std::vector<testing::png_chunk> chunks = testing::chunks_of(good);
        change(chunks);
        return testing::file_of(chunks);
    };
    const auto chunk = [](std::vector<testing::png_chunk>& chunks,
                          const char* type) -> testing::png_chunk& {
        return *std::find_if(chunks.begin(), chunks.end(),
                             [&](const testing::png_chunk& c) { return c.type == type; });
    };
    const bytes bad_crc = changed([&](auto& chunks) {
        chunk(chunks, "IDAT").keep_crc = true;
        chunk(chunks, "IDAT").crc = 0x12345678;
    });
    const bytes bad_adler = changed([&](auto& chunks) { chunk(chunks, "IDAT").data.back() ^= 1; });
    const bytes one_bit_rgb = changed([&](auto& chunks) { chunk(chunks, "IHDR").data[8] = 1; });
    const bytes empty_ihdr = changed([&](auto& chunks) { chunk(chunks, "IHDR").data.clear(); });
    const bytes no_idat = changed([](auto& chunks) {
        std::erase_if(chunks, [](const auto& c) { return c.type == "IDAT"; });
    });
    const bytes bad_iend_crc = changed([&](auto& chunks) {
        chunk(chunks, "IEND").keep_crc = true;
        chunk(chunks, "IEND").crc = 0xAE426083;
    });
    // Index 2 of a PLTE of two entries.
    const bytes past_plte = testing::png_file({2, 1, 8, 3, false, {1, 2}, {0, 0, 0, 9, 9, 9}, {}});
    const std::string too_large =
        " pixels; the largest art taken is 16384 x 16384 and 268435456 pixels";
    struct hostile_case {
        std::string what;
        bytes file;
        std::string message;  // after the file's name
    };
    std::vector<hostile_case> cases = {
        {"a CRC that does not match", bad_crc,
         " is not a readable PNG image (invalid chunk checksum)"},
        {"an Adler-32 that does not match", bad_adler,
         " is not a readable PNG image (IDAT stream error)"},
        {"RGB of 1 bit", one_bit_rgb, " is not a readable PNG image (invalid bit depth)"},
        {"an index past the PLTE", past_plte,
         " is not a readable PNG image (invalid palette (PLTE) index)"},
        {"an IHDR of no bytes", empty_ihdr,
         " is not a readable PNG image (invalid IHDR chunk size)"},
        {"no IDAT", no_idat, " is not a readable PNG image (invalid chunk position)"},
        {"cut short in the IDAT", bytes(good.begin(), good.end() - 20),
         " is not a readable PNG image (end of stream)"},
        {"16-bit grey of 23170 x 23170, 1 MB", testing::zero_bomb(23170, 23170, false),
         " is 23170 x 23170 pixels; the largest art taken is 16384 x 16384 and 268435456 pixels"},
        {"indices of 16384 x 16385, 0.26 MB", testing::zero_bomb(16384, 16385, true),
         " is 16384 x 16385 pixels; the largest art taken is 16384 x 16384 and 268435456 pixels"},
        {"32768 x 8192, 2^28 pixels", testing::zero_bomb(32768, 8192, true),
         " is 32768 x 8192 pixels; the largest art taken is 16384 x 16384 and 268435456 pixels"},
        {"1 x 16385",
         testing::png_file({1, 16385, 8, 0, false, std::vector<std::uint16_t>(16385), {}, {}}),
         " is 1 x 16385" + too_large},
        {"16385 x 1",
         testing::png_file({16385, 1, 8, 0, false, std::vector<std::uint16_t>(16385), {}, {}}),
         " is 16385 x 1" + too_large},
        {"IEND's CRC that does not match", bad_iend_crc,
         " is not a readable PNG image (invalid chunk checksum)"},
    };
    // IEND cut at every length: its CRC, its type, its length.
    for (std::size_t cut = 1; cut <= 12; ++cut) {
        cases.push_back({"IEND cut by " + std::to_string(cut) + " bytes",
                         bytes(good.begin(), good.end() - static_cast<long>(cut)),
                         " is not a readable PNG image (end of stream)"});
    }
    const std::string mas = dir.path("out.mas");
    for (const auto& c : cases) {
        const std::string png = dir.write("hostile.png", c.file);
        const auto run = run_zukpal({"insert", archive, "hero.mxs", png, out});
        EXPECT_EQ(run.status, 1) << c.what;
        EXPECT_EQ(run.console, "ERROR: " + png + c.message + "\n") << c.what;
        const auto imported = run_zukpal({"import", png, mas});
        EXPECT_EQ(imported.status, 1) << c.what;
        EXPECT_EQ(imported.console, "ERROR: " + png + c.message + "\n") << c.what;
        EXPECT_FALSE(testing::file_exists(out)) << c.what;
        EXPECT_FALSE(testing::file_exists(mas)) << c.what;
    }

    // A first IDAT with no bytes is valid: the picture reads as without it.
    const bytes empty_idat = changed([](auto& chunks) {
        const auto idat = std::find_if(chunks.begin(), chunks.end(),
                                       [](const auto& c) { return c.type == "IDAT"; });
        chunks.insert(idat, {"IDAT", {}});
    });
    const std::string with = dir.write("with.png", empty_idat);
    ASSERT_EQ(run_zukpal({"insert", archive, "hero.mxs", with, out}).status, 0);
    const bytes expected = testing::read_file(out);
    const std::string without = dir.write("without.png", good);
    ASSERT_EQ(run_zukpal({"insert", archive, "hero.mxs", without, out}).status, 0);
    EXPECT_EQ(testing::read_file(out), expected);
}

// The ancillary chunks that a PNG file may carry, which nothing reads: 256
// of them, each of 1 MiB of data stored and inflated, 8 MiB in all; one more
// of any is refused, by insert and import alike. Bytes after IEND are not
// read.
TEST_F(Insert, AncillaryChunksAreTakenWithinTheirLimits) {
    const bytes good =
        testing::png_file({2, 2, 8, 2, false, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, {}, {}});
    // The file with `chunks` put before its IDAT.
    const auto with = [&](const std::vector<testing::png_chunk>& extra) {
        std::vector<testing::png_chunk> chunks = testing::chunks_of(good);
        chunks.insert(chunks.begin() + 1, extra.begin(), extra.end());
        return testing::file_of(chunks);
    };
    // A tEXt chunk of `size` bytes of data: its keyword, a NUL and the text.
    const auto text_chunk = [](std::size_t size) {
        // Made whole at its size: mingw-w64's compiler sees a grown vector
        // write out of its bounds where it does not.
        bytes data(size, 'x');
        const bytes keyword = {'C', 'o', 'm', 'm', 'e', 'n', 't', 0};
        std::copy(keyword.begin(), keyword.end(), data.begin());
        return testing::png_chunk{"tEXt", data};
    };
    // A zTXt chunk whose data is `size` bytes once its text is inflated.
    const auto compressed_text_chunk = [](std::size_t size) {
        const bytes keyword = {'C', 'o', 'm', 'm', 'e', 'n', 't', 0, 0};  // and the method
        const bytes text(size - keyword.size(), 'x');
        bytes deflated(compressBound(static_cast<uLong>(text.size())));
        uLongf length = static_cast<uLongf>(deflated.size());
        compress(deflated.data(), &length, text.data(), static_cast<uLong>(text.size()));
        bytes data = keyword;
        data.insert(data.end(), deflated.begin(), deflated.begin() + static_cast<long>(length));
        return testing::png_chunk{"zTXt", data};
    };
    const auto many = [](std::size_t count, const testing::png_chunk& chunk) {
        return std::vector<testing::png_chunk>(count, chunk);
    };
    const std::size_t mib = std::size_t{1} << 20;
    std::vector<testing::png_chunk> eight_mib = many(8, text_chunk(mib));
    bytes after_iend = good;
    after_iend.insert(after_iend.end(), {'m', 'o', 'r', 'e', 0, 0, 0});
    const struct {
        const char* what;
        bytes file;
        const char* refused;  // why, or null when it is taken
    } cases[] = {
        {"256 text chunks", with(many(256, text_chunk(20))), nullptr},
        {"257 text chunks", with(many(257, text_chunk(20))), "more than 256 ancillary chunks"},
        {"257 chunks of a kind unknown", with(many(257, {"ruSt", {1, 2, 3}})),
         "more than 256 ancillary chunks"},
        {"1 MiB of text", with({text_chunk(mib)}), nullptr},
        {"1 MiB + 1 of text", with({text_chunk(mib + 1)}), "an ancillary chunk of more than 1 MiB"},
        {"1 MiB of text once inflated", with({compressed_text_chunk(mib)}), nullptr},
        {"1 MiB + 1 of text once inflated", with({compressed_text_chunk(mib + 1)}),
         "an ancillary chunk of more than 1 MiB once inflated"},
        {"8 MiB of text", with(eight_mib), nullptr},
        {"8 MiB and 1 byte of text", with([&] {
             auto chunks = eight_mib;
             chunks.push_back(text_chunk(9));
             return chunks;
         }()),
         "more than 8 MiB of ancillary chunks"},
        {"8 MiB of text, one of them inflated", with([&] {
             auto chunks = many(7, text_chunk(mib));
             chunks.push_back(compressed_text_chunk(mib));
             chunks.push_back(text_chunk(9));
             return chunks;
         }()),
         "more than 8 MiB of ancillary chunks"},
        {"bytes after IEND", after_iend, nullptr},
    };
    const std::string mas = dir.path("out.mas");
    for (const auto& c : cases) {
        const std::string png = dir.write("chunks.png", c.file);
        for (const std::vector<std::string>& arguments :
             {std::vector<std::string>{"insert", archive, "hero.mxs", png, out},
              std::vector<std::string>{"import", png, mas, "--force"}}) {
            const auto run = run_zukpal(arguments);
            if (c.refused == nullptr) {
                EXPECT_EQ(run.status, 0) << c.what << ", " << arguments[0] << ": " << run.console;
            } else {
                EXPECT_EQ(run.status, 1) << c.what << ", " << arguments[0];
                EXPECT_EQ(run.console,
                          "ERROR: " + png + " is not a readable PNG image (" + c.refused + ")\n")
                    << c.what << ", " << arguments[0];
            }
        }
        std::filesystem::remove(out);
    }
}

// Art of every colour type and bit depth, interlaced or not, inserted; the
// lump extracted and inserted again gives the same archive, byte for byte.
TEST_F(Insert, EveryColourTypeAndBitDepthRoundTrips) {
    constexpr std::uint32_t w = 7, h = 5;
    std::mt19937 random(3);
    const struct {
        int colour_type;
        std::vector<int> depths;
    } kinds[] = {
        {0, {1, 2, 4, 8, 16}}, {2, {8, 16}}, {3, {1, 2, 4, 8}}, {4, {8, 16}}, {6, {8, 16}}};
    for (const auto& kind : kinds) {
        for (const int depth : kind.depths) {
            for (const bool interlaced : {false, true}) {
                png_art a{w, h, depth, kind.colour_type, interlaced, {}, {}, {}};
                const int top = (1 << depth) - 1;
                const auto n =
                    static_cast<std::size_t>(testing::samples_per_pixel(kind.colour_type));
                for (std::size_t i = 0; i < std::size_t{w} * h * n; ++i) {
                    a.samples.push_back(
                        static_cast<std::uint16_t>(random() % static_cast<unsigned>(top + 1)));
                }
                if (kind.colour_type == 4 || kind.colour_type == 6) {
                    for (std::size_t i = n - 1; i < a.samples.size(); i += n)
                        a.samples[i] = static_cast<std::uint16_t>(top);
                }
                if (kind.colour_type == 3) {
                    for (int e = 0; e <= top; ++e) {
                        a.colour_map.insert(a.colour_map.end(),
                                            {static_cast<std::uint8_t>(random()),
                                             static_cast<std::uint8_t>(random()),
                                             static_cast<std::uint8_t>(random())});
                    }
                }
                const std::string what = "colour type " + std::to_string(kind.colour_type) + ", " +
                                         std::to_string(depth) + " bits" +
                                         (interlaced ? ", interlaced" : "");
                const std::string art_png = dir.write("art.png", testing::png_file(a));
                const std::string first = dir.path("first.zuk");
                const std::string back = dir.path("back.png");
                ASSERT_EQ(
                    run_zukpal({"insert", archive, "art.mxs", art_png, first, "--force"}).status, 0)
                    << what;
                // Each pixel as its 8-bit colour, then the plain search.
                bytes expected;
                for (std::size_t p = 0; p < std::size_t{w} * h; ++p) {
                    const std::uint16_t* v = &a.samples[p * n];
                    const auto eight = [&](std::uint16_t x) {
                        return static_cast<std::uint8_t>(depth == 16 ? x >> 8 : x * 255 / top);
                    };
                    std::array<std::uint8_t, 3> c{};
                    if (kind.colour_type == 3) {
                        c = {a.colour_map[3 * v[0]], a.colour_map[3 * v[0] + 1],
                             a.colour_map[3 * v[0] + 2]};
                    } else if (kind.colour_type == 0 || kind.colour_type == 4) {
                        c = {eight(v[0]), eight(v[0]), eight(v[0])};
                    } else {
                        c = {eight(v[0]), eight(v[1]), eight(v[2])};
                    }
                    expected.push_back(static_cast<unsigned char>(plain_search(
                        colours,
                        {static_cast<std::uint8_t>(c[0] >> 2), static_cast<std::uint8_t>(c[1] >> 2),
                         static_cast<std::uint8_t>(c[2] >> 2)})));
                }
                const bytes inserted = testing::read_file(first);
                EXPECT_EQ(
                    bytes(inserted.end() - static_cast<long>(expected.size()), inserted.end()),
                    expected)
                    << what;
                ASSERT_EQ(run_zukpal({"extract", first, "art.mxs", back, "--width", "7", "--force"})
                              .status,
                          0)
                    << what;
                ASSERT_EQ(run_zukpal({"insert", archive, "art.mxs", back, out, "--force"}).status,
                          0)
                    << what;
                EXPECT_EQ(testing::read_file(out), testing::read_file(first)) << what;
            }
        }
    }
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
    const std::string seen = "HERO.MXS: 1 x 1 from " + png + "\nHERO.MXS: 1 byte, was 24\n";
    const struct {
        std::vector<std::string> arguments;
        std::string console;
    } cases[] = {
        {{"insert", archive, "hero.mxs", png, out, "--transparent", "256"},
         "ERROR: --transparent: '256' is not a colour index from 0 to 255\n"},
        {{"insert", archive, "hero.mxs", png, out, "--transparent", "x"},
         "ERROR: --transparent: 'x' is not a colour index from 0 to 255\n"},
        {{"insert", archive, "hero.mxs", png, out, "--distance", "lab"},
         "ERROR: --distance: 'lab' is not weighted, oklab or ciede2000\n"},
        {{"insert", archive, "hero.mxs", png, out, "--targets", "7", "--transparent", "7"},
         "ERROR: --targets: an empty list leaves nothing to choose from\n"},
        {{"insert", archive, std::string(50, 'a') + ".mxs", png, out},
         "ERROR: '" + std::string(50, 'a') + ".mxs' is not a lump name of 1 to 49 characters\n"},
        {{"insert", archive, "", png, out}, "ERROR: '' is not a lump name of 1 to 49 characters\n"},
        {{"insert", archive, "hero.mxs", missing, out},
         "ERROR: couldn't open PNG file " + missing + testing::because(ENOENT) + "\n"},
        {{"insert", archive, "hero.mxs", notes, out},
         "ERROR: " + notes + " is not a readable PNG image (invalid signature)\n"},
#ifdef _WIN32
        // Windows will not open a directory as a file; POSIX fails its first read.
        {{"insert", archive, "hero.mxs", dir.path(""), out},
         "ERROR: couldn't open PNG file " + dir.path("") + testing::because(testing::folder_error) +
             "\n"},
#else
        {{"insert", archive, "hero.mxs", dir.path(""), out},
         "ERROR: couldn't read PNG file " + dir.path("") + testing::because(testing::folder_error) +
             "\n"},
#endif
        {{"insert", archive, "new.txt", png, out},
         "ERROR: no lump NEW.TXT in input file " + archive +
             ", and a new lump's name must end in MXS or TIL\n"},
        {{"insert", archive, "palette.mas", png, out},
         "ERROR: lump PALETTE.MAS of input file " + archive +
             " is not a colour-index lump (MXS, TIL or PAL)\n"},
        {{"insert", archive, "Notes.txt", png, out},
         "ERROR: lump NOTES.TXT of input file " + archive +
             " is not a colour-index lump (MXS, TIL or PAL)\n"},
        {{"insert", damaged, "hero.mxs", png, out},
         "ERROR: bad ZUK file (lump CUT.MXS is cut short)\n"},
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
        EXPECT_EQ(run.status, 1) << c.console;
        EXPECT_EQ(run.console, c.console);
        EXPECT_EQ(testing::read_file(archive), before);
    }
    EXPECT_FALSE(testing::file_exists(out));
    EXPECT_EQ(testing::read_file(notes), kept);
    EXPECT_EQ(run_zukpal({"insert", archive, "hero.mxs", png, notes, "--force"}).status, 0);
}

// New art whose pixels land, inside it, on the old sprite's transparent
// background, or on an index --keep lists, would show holes: a hint says
// so and names --transparent, which keeps opaque pixels off it.
TEST_F(Insert, PixelsInsideTheArtOnATransparentIndexGetAHint) {
    palette sprite_colours = testing::grey_ramp();
    sprite_colours[200] = {63, 0, 63};  // the background, magenta
    sprite_colours[201] = {40, 0, 40};
    // A sprite 6 x 5 on 200: grey 10 around grey 20.
    const bytes old_sprite = {200, 200, 200, 200, 200, 200, 200, 10,  10,  10,
                              10,  200, 200, 10,  20,  20,  10,  200, 200, 10,
                              10,  10,  10,  200, 200, 200, 200, 200, 200, 200};
    const std::string game = dir.write(
        "sprite.zuk", archive_builder()
                          .lump("palette.mas", testing::palette_block_data(sprite_colours))
                          .lump("imp.mxs", old_sprite)
                          .build());
    // The new art: magenta around grey 40, one pixel inside it pinkish, nearest
    // to magenta.
    const auto art = [&](bool alpha) {
        png_art a{6, 5, 8, alpha ? 6 : 2, false, {}, {}, {}};
        for (std::uint32_t y = 0; y < 5; ++y) {
            for (std::uint32_t x = 0; x < 6; ++x) {
                const bool edge = x == 0 || y == 0 || x == 5 || y == 4;
                const bool pink = x == 2 && y == 2;
                const std::uint16_t rgb[3] = {static_cast<std::uint16_t>(edge   ? 252
                                                                         : pink ? 240
                                                                                : 40),
                                              static_cast<std::uint16_t>(edge || pink ? 0 : 40),
                                              static_cast<std::uint16_t>(edge   ? 252
                                                                         : pink ? 240
                                                                                : 40)};
                a.samples.insert(a.samples.end(), rgb, rgb + 3);
                if (alpha) a.samples.push_back(edge ? 0 : 255);
            }
        }
        return a;
    };
    const std::string opaque = dir.write("opaque.png", testing::png_file(art(false)));
    const std::string clear = dir.write("clear.png", testing::png_file(art(true)));
    const std::string hole =
        ", the old lump's transparent background, and would show as a hole; --transparent 200 "
        "keeps opaque pixels off it (with the art's background transparent)\n";
    const struct {
        std::vector<std::string> options;
        std::string png;
        std::string hints;
    } cases[] = {
        {{}, opaque, "IMP.MXS: 1 pixel inside " + opaque + " landed on index 200" + hole},
        {{"--keep", "10,40"},
         opaque,
         "IMP.MXS: 11 pixels inside " + opaque +
             " landed on index 40, which --keep lists, and would show as holes; "
             "--transparent 40 keeps opaque pixels off it (with the art's background transparent)\n"
             "IMP.MXS: 1 pixel inside " +
             opaque + " landed on index 200" + hole},
        {{"--transparent", "200"}, clear, ""},
    };
    for (const auto& c : cases) {
        std::vector<std::string> arguments = {"insert", game, "imp.mxs", c.png, out};
        arguments.insert(arguments.end(), c.options.begin(), c.options.end());
        std::filesystem::remove(out);
        const auto run = run_zukpal(arguments);
        EXPECT_EQ(run.status, 0) << run.console;
        EXPECT_EQ(run.console,
                  "IMP.MXS: 6 x 5 from " + c.png + "\n" + c.hints + "wrote " + out + "\n");
    }
    // With the background transparent, the pink pixel takes the next nearest.
    const bytes written = testing::read_file(out);
    EXPECT_EQ(written[written.size() - 30 + 14], 201);
    EXPECT_EQ(written[written.size() - 30], 200);
}

}  // namespace
}  // namespace zuk
