#include "palette/index_dither.h"

#include <algorithm>

namespace zuk {

index_dither::index_dither(const palette& old_colours, const palette& new_colours,
                           const remap_choices& choices, double strength)
    : new_colours_(new_colours),
      strength_(strength),
      distance_(choices.distance),
      matcher_(new_colours, choices.targets, choices.distance),
      matches_(matcher_),
      points_(choices.distance) {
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

void index_dither::start(std::size_t width) {
    diffusion_.emplace(
        new_colours_, matches_, points_,
        dither_settings{.distance = distance_, .strength = strength_, .serpentine = true}, width);
    row_.resize(width);
}

void index_dither::row(std::span<unsigned char> indices) {
    const std::size_t n = std::min(indices.size(), row_.size());
    for (std::size_t x = 0; x < n; ++x) row_[x] = pixel_of_[indices[x]];
    diffusion_->row(std::span(row_).first(n), indices.first(n));
}

void index_dither::lump(std::span<unsigned char> indices, std::size_t width) {
    start(width);
    for (std::size_t at = 0; at < indices.size(); at += width) {
        row(indices.subspan(at, std::min(width, indices.size() - at)));
    }
}

}  // namespace zuk
