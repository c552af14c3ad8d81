// Colour-index lumps drawn as images, before and after the remap: each with
// the old colours on the left and the remapped colours on the right, and
// with --heat a third image of each pixel's dE00.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "palette/bestfit.h"
#include "palette/palette.h"
#include "pictures/rgb_picture.h"

namespace zuk {

struct preview_image {
    std::string label;                   // the lump's name
    std::vector<unsigned char> indices;  // the rows drawn
    std::size_t index_bytes;             // all of the lump's indices, drawn or not
    std::uint32_t width;
    bool guessed = false;   // the width is a guess
    bool at_limit = false;  // cut at the most a preview draws of a lump, not at --rows
    std::optional<double> mean_de00 =
        std::nullopt;  // over all of its pixels but the transparent; none when there are none
    // The new indices of the rows drawn when the remap writes them other
    // than by the remap table alone (it dithers the lump, or re-keys a light
    // table); empty when it does not.
    std::vector<unsigned char> dithered{};
    // Of a dithered lump: each pixel's dE00 seen from a step back (blurred,
    // sigma 1), which the heat image shows, and their mean over the pixels
    // that are not transparent, beside the plain mean in the label.
    std::vector<float> blurred{};
    std::optional<double> blurred_de00 = std::nullopt;
};

// The most a preview draws of one lump unless --rows asks for more: 512
// rows, and the indices of 512 x 512 pixels.
inline constexpr std::size_t preview_row_limit = 512;
inline constexpr std::size_t preview_lump_limit = 512 * 512;

inline constexpr int no_transparent = -1;

struct preview_options {
    std::uint32_t scale = 0;           // pixels a colour index, 1-16; 0 for the default
    int transparent = no_transparent;  // an old index drawn as a checkerboard
    bool heat = false;                 // a third image of each lump: every pixel shaded by its dE00
};

// The heat image's colours: black at a dE00 of 0, through purple, red and
// orange at the ticks, to pale yellow at 20, and white past it.
inline constexpr std::array<double, 5> heat_ticks = {0, 2.3, 5, 10, 20};
inline constexpr const char* heat_caption =
    "dE00 of each pixel (of a dithered lump, blurred): 2.3 is just noticeable, 5 plainly visible, 10 a different colour";
inline constexpr std::uint8_t heat_beyond[3] = {255, 255, 255};
void heat_colour(double de00, std::uint8_t (&colour)[3]);

// The default scale: the smallest that draws the widest image at least 128
// pixels wide, at most 8.
std::uint32_t default_scale(const std::vector<preview_image>& images);

// The label over a lump's images: its name, its shape, how much is drawn,
// whether the width is a guess and its mean dE00, and a dithered lump's
// blurred mean beside it.
std::string preview_label(const preview_image& image);

// The two greys of the checkerboard that stands for the transparent index,
// at a pixel of an image (counted from the image's top-left corner).
std::uint8_t checker_grey(std::uint32_t x, std::uint32_t y);

struct preview_layout {
    std::uint32_t scale;  // pixels a colour index, in each direction
    std::uint32_t before_x, after_x, heat_x,
        y;  // the top-left corners of the images of the first lump
};

struct preview {
    rgb_picture picture;
    preview_layout first;  // where the first lump's images are
};

struct picture_size {
    std::uint32_t width, height;
};

// The size of the picture draw_preview would draw, found without drawing it.
picture_size preview_size(const std::vector<preview_image>& images, const std::string& title,
                          const std::string& note, const preview_options& options);

// One of a lump's images alone, as draw_preview draws it at `scale`: its
// old colours, the new colours the remap gives them (the dither's where
// the lump is dithered), or each pixel's dE00 between the two; the
// transparent index as the checkerboard. The pixels after its last index, in
// a short last row, are left black.
enum class lump_image { before, after, heat };
rgb_picture draw_lump(const preview_image& image, std::uint32_t scale, lump_image which,
                      const palette& old_colours, const palette& new_colours,
                      const remap_table& table, int transparent);

// `note` is the line under the sheet (which lumps it shows).
preview draw_preview(const std::vector<preview_image>& images, const palette& old_colours,
                     const palette& new_colours, const remap_table& table, const std::string& title,
                     const std::string& note, const preview_options& options);

}  // namespace zuk
