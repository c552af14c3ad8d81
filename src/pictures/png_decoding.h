// PNG images read through libspng, row by row, as 8-bit RGBA: every colour
// type and bit depth, interlaced or not. Every chunk's CRC and the image
// data's Adler-32 are checked; the picture's size is checked against the
// largest art taken before any pixel is decoded; ancillary chunks are
// bounded in size and number; an index past the PLTE is refused.
#pragma once

#include <cstdint>
#include <cstdio>
#include <span>
#include <string>
#include <vector>

#include "palette/rgba_picture.h"

namespace zuk {

// The largest art taken: 16384 pixels a side, 2^28 pixels in all (a lump
// of 256 MiB, and far from what a lump's size field holds).
inline constexpr std::uint32_t largest_art_side = 16384;
inline constexpr std::uint64_t largest_art_pixels = std::uint64_t{1} << 28;

enum class png_fault {
    none,
    unreadable,  // damaged, cut short or not a PNG image: `reason` says why
    too_large,   // larger than the largest art: `width` x `height`
};

struct png_outcome {
    png_fault fault = png_fault::none;
    std::string reason;  // the library's own words
    int error = 0;       // unreadable for a read of the file that failed: its errno
    std::uint32_t width = 0, height = 0;
};

// What the IHDR and PLTE say, handed over before any pixel is decoded.
struct png_header {
    std::uint32_t width = 0, height = 0;
    int colour_type = 0;  // 0 grey, 2 RGB, 3 indexed, 4 grey and alpha, 6 RGBA
    int bit_depth = 8;
    bool interlaced = false;
    std::vector<std::uint8_t> colour_map;  // an indexed image's PLTE: red, green, blue each entry
};

// Takes the picture as it is decoded.
class rgba_rows {
  public:
    // The picture's header; false stops the decoding, as no fault.
    virtual bool begin(const png_header& header) = 0;
    // Each row, top to bottom: width pixels of red, green, blue and alpha.
    // False stops the decoding, as no fault.
    virtual bool row(std::uint32_t y, std::span<const std::uint8_t> rgba) = 0;
    // Of an interlaced picture, in its place of the passes, top to bottom in
    // each: the pixels of row y at first_x, first_x + step, ..., as red,
    // green, blue and alpha. False stops the decoding, as no fault.
    virtual bool pass_row(std::uint32_t y, std::uint32_t first_x, std::uint32_t step,
                          std::span<const std::uint8_t> rgba) = 0;
    // A whole row of an image of 8-bit indices, not interlaced: its indices
    // too, beside the RGBA they stand for. By default the RGBA alone.
    virtual bool indexed_row(std::uint32_t y, std::span<const std::uint8_t> rgba,
                             std::span<const std::uint8_t> indices) {
        static_cast<void>(indices);
        return row(y, rgba);
    }

  protected:
    ~rgba_rows() = default;
};

// Decodes the PNG file read from `file` (read once, from where it stands)
// into `rows`, one row at a time; an interlaced picture one row of a pass
// at a time, never held whole. With `threads` of 2 or more, `rows` takes
// each row on a thread of its own while the next ones are decoded, in the
// same order.
png_outcome decode_png(std::FILE* file, rgba_rows& rows, unsigned threads = 1);
// The same from bytes in memory.
png_outcome decode_png(std::span<const std::uint8_t> file, rgba_rows& rows);

// The whole picture, for the few that need every pixel before the first
// is used (a palette chosen for a picture, the tools that draw pictures of
// pictures).
png_outcome decode_png(std::FILE* file, rgba_picture& picture);
png_outcome decode_png(std::span<const std::uint8_t> file, rgba_picture& picture);

}  // namespace zuk
