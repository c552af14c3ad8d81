// PNG files through libspng: decoding row by row on one thread or two,
// indexed and RGB files as the encoder writes them, and a palette's PLTE.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdio>
#include <random>

#include "memory_files.h"
#include "pictures/png_decoding.h"
#include "pictures/png_encoding.h"
#include "pictures/png_palette.h"
#include "png_files.h"
#include "scratch_dir.h"
#include "test_fixtures.h"

namespace zuk {
namespace {

using testing::bytes;

TEST(PngPalette, ImportsThePaletteOfAnIndexedImage) {
    // Three entries of red, green and blue at eight bits each, which the import brings down to the
    // palette's 0-63 by dropping the low two bits: 128 becomes 32, 252 becomes 63 and 7 becomes 1,
    // where rounding to the nearest would give 62 and 2 for the last two.
    const bytes data = testing::indexed_png({255, 0, 0, 0, 128, 252, 7, 7, 7});
    EXPECT_TRUE(looks_like_png(data));
    const import_result result = import_png_palette(data);
    EXPECT_EQ(result.fault, import_fault::none);
    EXPECT_EQ(result.kind, palette_kind::png);
    EXPECT_EQ(result.count, 3);
    EXPECT_EQ(result.colours[0], (colour{63, 0, 0}));
    EXPECT_EQ(result.colours[1], (colour{0, 32, 63}));
    EXPECT_EQ(result.colours[2], (colour{1, 1, 1}));
    // An entry past the count stays black instead of holding leftovers.
    EXPECT_EQ(result.colours[3], (colour{0, 0, 0}));
}

// Every row as it came, and where the taking stopped.
// Every row as it came, or row of a pass (by its row and first column), the
// picture they make, and where the taking stopped.
class kept_rows final : public rgba_rows {
  public:
    explicit kept_rows(std::uint32_t stop_after = 0) : stop_after_(stop_after) {}
    bool begin(const png_header& header) override {
        width = header.width;
        pixels.assign(4 * std::size_t{header.width} * header.height, 0);
        return true;
    }
    bool row(std::uint32_t y, std::span<const std::uint8_t> rgba) override {
        return pass_row(y, 0, 1, rgba);
    }
    bool pass_row(std::uint32_t y, std::uint32_t first_x, std::uint32_t step,
                  std::span<const std::uint8_t> rgba) override {
        ys.push_back(y);
        first_xs.push_back(first_x);
        for (std::size_t k = 0; 4 * k < rgba.size(); ++k)
            std::copy_n(&rgba[4 * k], 4,
                        &pixels[4 * (std::size_t{y} * width + first_x + k * step)]);
        return stop_after_ == 0 || ys.size() < stop_after_;
    }
    std::uint32_t width = 0;
    std::vector<std::uint32_t> ys, first_xs;
    bytes pixels;

  private:
    std::uint32_t stop_after_;
};

// The rows come top to bottom, the same on the decoding thread and handed
// to another, and a sink that stops is given no row more.
TEST(PngDecoding, RowsComeInOrderOnOneThreadOrTwo) {
    testing::png_art art{37, 90, 8, 2, false, {}, {}, {}};
    for (std::size_t i = 0; i < 37 * 90 * 3; ++i)
        art.samples.push_back(static_cast<std::uint16_t>(i * 7 % 256));
    testing::png_art interlaced = art;
    interlaced.interlaced = true;
    // The rows of an interlaced picture come pass by pass, each of Adam7's
    // passes top to bottom, never the picture whole.
    std::vector<std::uint32_t> pass_ys, pass_first_xs;
    const std::uint32_t first_y[7] = {0, 0, 4, 0, 2, 0, 1}, step_y[7] = {8, 8, 8, 4, 4, 2, 2},
                        first_x[7] = {0, 4, 0, 2, 0, 1, 0};
    for (int pass = 0; pass < 7; ++pass) {
        for (std::uint32_t y = first_y[pass]; y < 90; y += step_y[pass]) {
            pass_ys.push_back(y);
            pass_first_xs.push_back(first_x[pass]);
        }
    }
    std::vector<std::uint32_t> in_order(90);
    for (std::uint32_t y = 0; y < 90; ++y) in_order[y] = y;
    bytes whole;
    for (const testing::png_art& a : {art, interlaced}) {
        const std::vector<std::uint32_t>& ys = a.interlaced ? pass_ys : in_order;
        const bytes file = testing::png_file(a);
        std::vector<kept_rows> runs;
        for (const unsigned threads : {1u, 2u}) {
            const auto input = testing::memory_input(file);
            kept_rows rows;
            EXPECT_EQ(decode_png(input.get(), rows, threads).fault, png_fault::none);
            runs.push_back(rows);
            kept_rows stopped(5);
            const auto again = testing::memory_input(file);
            EXPECT_EQ(decode_png(again.get(), stopped, threads).fault, png_fault::none);
            EXPECT_EQ(stopped.ys, std::vector<std::uint32_t>(ys.begin(), ys.begin() + 5))
                << threads;
        }
        EXPECT_EQ(runs[0].ys, ys) << a.interlaced;
        if (a.interlaced) {
            EXPECT_EQ(runs[0].first_xs, pass_first_xs);
        }
        EXPECT_EQ(runs[0].pixels, runs[1].pixels);
        EXPECT_EQ(runs[0].ys, runs[1].ys);
        EXPECT_EQ(runs[0].pixels[4 * 37 * 2 + 4], art.samples[3 * 37 * 2 + 3]);  // (1, 2), red
        EXPECT_EQ(runs[0].pixels[4 * 37 * 2 + 7], 255);                          // its alpha
        if (whole.empty()) whole = runs[0].pixels;
        EXPECT_EQ(runs[0].pixels, whole) << "the interlaced picture is another";
    }
}

// The image data of a PNG file, inflated: each row's filter byte, then its bytes.
bytes image_data(const bytes& file) {
    bytes deflated;
    // An encoder may split its one zlib stream over several IDAT chunks, so their data is joined
    // before it is inflated.
    for (const auto& chunk : testing::chunks_of(file)) {
        if (chunk.type == "IDAT")
            deflated.insert(deflated.end(), chunk.data.begin(), chunk.data.end());
    }
    bytes raw(1 << 20);
    // Going in, the size is the room in the buffer, 1 MiB; coming out, it is the number of bytes
    // inflated, to which the buffer is then cut. A larger picture would fail with Z_BUF_ERROR.
    uLongf size = static_cast<uLongf>(raw.size());
    EXPECT_EQ(uncompress(raw.data(), &size, deflated.data(), static_cast<uLong>(deflated.size())),
              Z_OK);
    raw.resize(size);
    return raw;
}

TEST(PngEncoding, IndicesAreWrittenUnfilteredWithThePaletteAndTheirTransparentEntry) {
    testing::scratch_dir dir;
    palette colours{};
    for (std::size_t i = 0; i < colours.size(); ++i)
        colours[i] = {static_cast<std::uint8_t>(i % 64), 5, 63};
    bytes indices(5 * 3);
    for (std::size_t i = 0; i < indices.size(); ++i)
        indices[i] = static_cast<unsigned char>(i * 17);
    const std::vector<std::uint8_t> file = encode_indexed_png(5, 3, indices, colours, 2, {});
    const auto chunks = testing::chunks_of(file);
    ASSERT_EQ(chunks.size(), 5u);
    EXPECT_EQ(chunks[0].data, (std::vector<std::uint8_t>{0, 0, 0, 5, 0, 0, 0, 3, 8, 3, 0, 0, 0}));
    EXPECT_EQ(chunks[1].type, "PLTE");
    ASSERT_EQ(chunks[1].data.size(), 768u);
    EXPECT_EQ(bytes(chunks[1].data.begin() + 3 * 63, chunks[1].data.begin() + 3 * 64),
              (bytes{255, 20, 255}));  // 63 widened by bit replication
    EXPECT_EQ(chunks[2].type, "tRNS");
    EXPECT_EQ(chunks[2].data, (std::vector<std::uint8_t>{255, 255, 0}));
    // Filter 0 before each row's indices, unchanged.
    bytes rows;
    for (std::size_t y = 0; y < 3; ++y) {
        rows.push_back(0);
        rows.insert(rows.end(), indices.begin() + static_cast<long>(5 * y),
                    indices.begin() + static_cast<long>(5 * y + 5));
    }
    EXPECT_EQ(image_data(bytes(file.begin(), file.end())), rows);
    EXPECT_TRUE(encode_indexed_png(5, 3, bytes(14), colours, {}, {}).empty());
    const std::string written = dir.path("indexed.png");
    std::FILE* out = std::fopen(written.c_str(), "wb");
    ASSERT_NE(out, nullptr);
    std::fwrite(file.data(), 1, file.size(), out);
    std::fclose(out);
    testing::check_with_pngcheck({written});
}

// Every filter and strategy at the levels at both ends and the default:
// the same pixels read back, each row filtered as asked (the adaptive choice
// any filter), and deflated at the level asked (stored blocks at 0).
TEST(PngEncoding, AnRgbPictureReadsBackTheSameInEveryEncoding) {
    testing::scratch_dir dir;
    rgb_picture picture = blank_picture(40, 30, 0);
    for (std::size_t i = 0; i < picture.pixels.size(); ++i)
        picture.pixels[i] = static_cast<std::uint8_t>(i / 7);
    const struct {
        png_filter filter;
        int row_filter;  // the filter byte of every row; -1 for any
    } filters[] = {{png_filter::none, 0},    {png_filter::sub, 1},   {png_filter::up, 2},
                   {png_filter::average, 3}, {png_filter::paeth, 4}, {png_filter::adaptive, -1}};
    for (const png_strategy strategy : {png_strategy::standard, png_strategy::runs}) {
        for (const auto& f : filters) {
            std::size_t stored = 0, smallest = 0;
            for (const int level : {0, 4, 9}) {
                const std::vector<std::uint8_t> file =
                    encode_png(picture, {f.filter, strategy, level});
                const std::string what = std::to_string(static_cast<int>(f.filter)) + "-" +
                                         std::to_string(static_cast<int>(strategy)) + "-" +
                                         std::to_string(level);
                const std::string written =
                    dir.write(what + ".png", bytes(file.begin(), file.end()));
                testing::check_with_pngcheck({written});
                rgb_picture back;
                ASSERT_TRUE(testing::read_png(written, back)) << what;
                EXPECT_EQ(back.width, 40u);
                EXPECT_EQ(back.height, 30u);
                EXPECT_EQ(back.pixels, picture.pixels) << what;
                const bytes rows = image_data(bytes(file.begin(), file.end()));
                ASSERT_EQ(rows.size(), 30u * (1 + 3 * 40)) << what;
                for (std::size_t y = 0; y < 30 && f.row_filter >= 0; ++y)
                    EXPECT_EQ(rows[y * (1 + 3 * 40)], f.row_filter) << what << " row " << y;
                (level == 0 ? stored : smallest) = file.size();
            }
            EXPECT_GT(stored, std::size_t{30 * (1 + 3 * 40)}) << static_cast<int>(f.filter);
            EXPECT_LT(smallest, stored) << static_cast<int>(f.filter);
        }
    }
    EXPECT_TRUE(encode_png(rgb_picture{}, {}).empty());
}

// The level a picture is encoded at: the one given; without it, indices
// stored when they are noise, and a sheet at 6 where its rows are flat and
// at the default where they are noise; a report at 6. Never filtered.
TEST(PngEncoding, TheLevelIsTheOneGivenOrTheOneForTheKindAndItsPixels) {
    bytes noise(3 * 300 * 200);
    std::mt19937 random(5);
    std::uniform_int_distribution<int> any_byte(0, 255);
    for (unsigned char& byte : noise) byte = static_cast<unsigned char>(any_byte(random));
    bytes pattern(noise.size());
    for (std::size_t i = 0; i < pattern.size(); ++i)
        pattern[i] = static_cast<unsigned char>(i % 29);
    // Flat squares of noise's colours, as a sheet draws a lump at scale 8.
    rgb_picture squares = blank_picture(300, 200, 0);
    for (std::size_t y = 0; y < 200; ++y) {
        for (std::size_t x = 0; x < 300; ++x) {
            for (std::size_t c = 0; c < 3; ++c)
                squares.pixels[3 * (y * 300 + x) + c] = noise[3 * (y / 8 * 300 + x / 8) + c];
        }
    }
    const rgb_picture noisy{300, 200, noise};
    const struct {
        png_encoding chosen;
        int level;
    } cases[] = {
        {choose_encoding(noise, {}), 0},
        {choose_encoding(pattern, {}), default_png_level},
        {choose_encoding(bytes(10, 7), {}), default_png_level},
        {choose_encoding(noise, 9), 9},
        {choose_encoding(pattern, 0), 0},
        {choose_encoding(picture_kind::sheet, squares, {}), 6},
        {choose_encoding(picture_kind::sheet, noisy, {}), default_png_level},
        {choose_encoding(picture_kind::sheet, noisy, 1), 1},
        {choose_encoding(picture_kind::report, noisy, {}), 6},
        {choose_encoding(picture_kind::report, squares, 2), 2},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(cases[i].chosen.level, cases[i].level) << i;
        EXPECT_EQ(cases[i].chosen.filter, png_filter::none) << i;
    }
}

}  // namespace
}  // namespace zuk
