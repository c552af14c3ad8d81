// PNG files for the tests: pictures the tools drew, read back, and indexed
// images made here to import palettes from.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "palette/palette.h"
#include "pictures/rgb_picture.h"

namespace zuk::testing {

// Reads a PNG file as 8-bit RGB; false when it is not a readable PNG file.
bool read_png(const std::string& path, rgb_picture& picture);

// An indexed PNG image of width 1 and height 1 whose PLTE chunk holds
// `colour_map` (red, green, blue of each entry), chunk by chunk with their CRCs.
std::vector<std::uint8_t> indexed_png(const std::vector<std::uint8_t>& colour_map);

// A PNG image of any colour type and bit depth, written chunk by chunk
// here, each scan line with filter 0.
struct png_art {
    std::uint32_t width = 0, height = 0;
    int bit_depth = 8;
    int colour_type = 2;                     // 0 grey, 2 RGB, 3 indexed, 4 grey and alpha, 6 RGBA
    bool interlaced = false;                 // Adam7
    std::vector<std::uint16_t> samples;      // row after row, the colour type's samples a pixel
    std::vector<std::uint8_t> colour_map;    // PLTE, for colour type 3
    std::vector<std::uint8_t> transparency;  // tRNS, for colour type 3: the alpha of each entry
};
std::vector<std::uint8_t> png_file(const png_art& art);

// A PNG file's chunks, as it holds them.
struct png_chunk {
    std::string type;
    std::vector<std::uint8_t> data;
    bool keep_crc = false;  // when set, `crc` is written as it is, right or wrong
    std::uint32_t crc = 0;
};
std::vector<png_chunk> chunks_of(const std::vector<std::uint8_t>& file);
// The file of those chunks, each CRC made for its chunk unless it is kept.
std::vector<std::uint8_t> file_of(const std::vector<png_chunk>& chunks);

// A picture of zero bytes, rows and filter bytes alike, `width` x `height`
// of 16-bit grey or of 8-bit indices onto a palette of one entry: a small
// file (its deflate stream repeats one run of blocks) that decodes to a
// great many bytes.
std::vector<std::uint8_t> zero_bomb(std::uint32_t width, std::uint32_t height, bool indexed);
// The same of any colour type and bit depth, interlaced or not: of RGBA,
// every pixel a transparent black; of grey, black.
std::vector<std::uint8_t> zero_picture(std::uint32_t width, std::uint32_t height, int colour_type,
                                       int bit_depth, bool interlaced);

// The colour of the pixel at (x, y) of a picture.
inline colour pixel(const rgb_picture& picture, std::uint32_t x, std::uint32_t y) {
    const std::uint8_t* p = &picture.pixels[3 * (static_cast<std::size_t>(y) * picture.width + x)];
    return {p[0], p[1], p[2]};
}

// The samples a pixel holds in a colour type.
int samples_per_pixel(int colour_type);

}  // namespace zuk::testing
