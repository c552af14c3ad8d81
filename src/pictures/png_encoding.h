// Pictures written as PNG files through libspng: an RGB picture, or colour
// indices with their palette.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "palette/palette.h"
#include "pictures/rgb_picture.h"

namespace zuk {

// The most pixels a picture of the tools may have: 2^28, 768 MiB of RGB in
// memory.
inline constexpr std::uint64_t largest_picture_pixels = std::uint64_t{1} << 28;

// A picture of this size can be drawn and encoded.
inline bool picture_fits(std::uint64_t width, std::uint64_t height) {
    return width > 0 && height > 0 && width <= largest_picture_pixels &&
           height <= largest_picture_pixels && width * height <= largest_picture_pixels;
}

// zlib's level for the image data, 0 (stored) to 9 (smallest). The default
// was chosen by measurement, for time and size together (the architecture
// gives the figures).
inline constexpr int default_png_level = 4;

// How each row is filtered before zlib deflates it: not at all, by one
// filter for every row, or by a filter chosen for each row (libspng's
// adaptive choice, the most time).
enum class png_filter { none, sub, up, average, paeth, adaptive };

// zlib's strategy: its default, or runs of one byte alone (RLE), far faster
// and as small on pictures of flat colour.
enum class png_strategy { standard, runs };

struct png_encoding {
    png_filter filter = png_filter::none;
    png_strategy strategy = png_strategy::standard;
    int level = default_png_level;
};

// The RGB pictures the tools write, each encoded as measured best for its
// kind (the architecture's table of encodings).
enum class picture_kind {
    sheet,   // preview, --heat too: the lumps' pixels, each drawn in squares
    report,  // report: text, bars and flat colour
};

// How a picture is encoded: unfiltered, at `level` when it is given, or at
// the level the table picks, for a sheet by how well a sample of its rows
// deflates (level 6 gains on art, and costs four times level 4 on noise).
png_encoding choose_encoding(picture_kind kind, const rgb_picture& picture,
                             std::optional<int> level);

// How colour indices are encoded: unfiltered, at `level` when it is given;
// without it at the default level, or stored (level 0) when a trial on
// their first bytes saves less than 1% (noise, art compressed already):
// written in a fraction of the time, at most 1% larger.
png_encoding choose_encoding(std::span<const unsigned char> indices, std::optional<int> level);

// The RGB picture. Empty when it cannot be encoded.
std::vector<std::uint8_t> encode_png(const rgb_picture& picture, const png_encoding& encoding);

// An indexed image (colour type 3, 8 bits a pixel): `indices`, width x
// height of them, row after row; its PLTE the first `entries` colours of
// `colours` widened by bit replication (every index below `entries`); with
// a tRNS chunk that makes the entry
// `transparent` wholly transparent, when it is given. Empty when it cannot
// be encoded (a side of 0, or the library out of memory).
std::vector<std::uint8_t> encode_indexed_png(std::uint32_t width, std::uint32_t height,
                                             std::span<const unsigned char> indices,
                                             const palette& colours, std::optional<int> transparent,
                                             const png_encoding& encoding,
                                             int entries = palette_colours);

}  // namespace zuk
