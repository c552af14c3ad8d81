// New art brought onto a master palette: each pixel's colour to 6 bits
// (v >> 2, as import takes a palette's), then to the index of the nearest
// colour, optionally with the error spread over the pixels not yet mapped,
// row after row from left to right.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "palette/colour_distance.h"
#include "palette/index_list.h"
#include "palette/palette.h"
#include "palette/rgba_picture.h"

namespace zuk {

struct art_options {
    index_set targets = index_set().set();  // the entries a pixel may become
    colour_distance distance = colour_distance::weighted;
    bool dither = false;             // Floyd-Steinberg, its error in the distance's space
    double strength = 1.0;           // the share of the error the dither passes on
    std::optional<int> transparent;  // the index of pixels whose alpha is below 128
};

struct mapped_art {
    bool ok = false;
    std::vector<unsigned char> indices;  // row after row
    // When !ok: the first pixel, in row order, that is transparent with no
    // transparent index to give it.
    std::uint32_t bad_x = 0, bad_y = 0;
};

// `targets` must hold at least one entry besides the transparent index,
// which an opaque pixel never becomes.
mapped_art map_art(const rgba_picture& art, const palette& colours, const art_options& options);

}  // namespace zuk
