// Colour-index lumps drawn as images, before and after the remap: each with
// the old colours on the left and the remapped colours on the right.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "palette/bestfit.h"
#include "palette/palette.h"
#include "palette/rgb_picture.h"

namespace zuk {

// A lump holds no dimensions. Its width is guessed: the square root when its
// size is a perfect square (a 64 x 64 tile holds 4096 bytes); otherwise the
// smallest divisor of the size above its square root, when that is less than
// twice the square root (2048 bytes give 64 x 32); otherwise 64, the last
// row left short.
std::uint32_t guess_width(std::size_t bytes);

struct preview_image {
    std::string label;                 // the lump's name
    std::vector<unsigned char> indices;
    std::size_t index_bytes;           // all of the lump's indices, drawn or not
    std::uint32_t width;
};

struct preview_layout {
    std::uint32_t scale;           // pixels a colour index, in each direction
    std::uint32_t before_x, after_x, y;  // the top-left corners of the images of the first lump
};

struct preview {
    rgb_picture picture;
    preview_layout first;  // where the first lump's images are
};

// The size of the picture draw_preview() would draw, in pixels, worked out
// without drawing it and without overflow, however many and however large
// the lumps: a caller checks it before asking for the picture.
struct picture_size {
    std::uint64_t width;
    std::uint64_t height;
};
picture_size measure_preview(const std::vector<preview_image>& images, const std::string& title);

// `note` is the line under the sheet (how many lumps it shows). The picture
// must be one that measure_preview() said fits (see png_image.h).
preview draw_preview(const std::vector<preview_image>& images, const palette& old_colours,
                     const palette& new_colours, const remap_table& table, const std::string& title,
                     const std::string& note);

}  // namespace zuk
