#include "palette/index_dither.h"

namespace zuk {

index_dither::index_dither(const palette& old_colours, const palette& new_colours,
                           const remap_choices& choices, double strength)
    : strength_(strength), picture_(new_colours, choices.targets, choices.distance) {
    // A kept index, and one that --map sends to an entry, is written as it
    // is asked for, and takes no error.
    for (std::size_t i = 0; i < pixel_of_.size(); ++i) {
        if (choices.keep.test(i)) {
            pixel_of_[i] = dither_pixel{.keep = static_cast<int>(i)};
        } else if (choices.mapped[i] >= 0) {
            pixel_of_[i] = dither_pixel{.keep = choices.mapped[i]};
        } else {
            pixel_of_[i] = dither_pixel{.wanted = old_colours[i]};
        }
    }
}

void index_dither::lump(std::span<unsigned char> indices, std::size_t width,
                        const lump_dither& how) {
    pixels_.resize(indices.size());
    for (std::size_t i = 0; i < indices.size(); ++i) pixels_[i] = pixel_of_[indices[i]];
    picture_.dither(pixels_, width, {.method = how.method, .strength = strength_, .wrap = how.wrap},
                    indices);
}

}  // namespace zuk
