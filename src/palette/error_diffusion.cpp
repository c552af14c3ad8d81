#include "palette/error_diffusion.h"

#include <algorithm>

#include "palette/srgb.h"

namespace zuk {

error_diffusion::error_diffusion(const palette& colours, remembered_matches& matches,
                                 colour_points& points, const dither_settings& settings,
                                 std::size_t width, palette_reach* reach)
    : colours_(colours),
      matches_(matches),
      points_(points),
      reach_(reach),
      settings_(settings),
      width_(width),
      this_row_(width + 2, space_point{}),
      next_row_(width + 2, space_point{}) {}

void error_diffusion::row(std::span<const dither_pixel> pixels, std::span<unsigned char> indices) {
    // Slot x + 1 holds the error owed to pixel x. Going backwards, the next
    // pixel and the pixels below take their shares mirrored. On a torus a
    // share that runs off the row comes in at its other end: a pixel of this
    // row there is done already, so the pixel below it takes the share.
    const std::ptrdiff_t step = backwards_ ? -1 : 1;
    const std::size_t width = std::min(width_, pixels.size());
    const bool wrap = settings_.wrap && width == width_;
    const bool in_light = settings_.distance != colour_distance::weighted;
    const auto w = static_cast<std::ptrdiff_t>(width);
    const auto slot = [&](std::ptrdiff_t x) {
        return static_cast<std::size_t>(wrap ? (x + w) % w + 1 : x + 1);
    };
    for (std::size_t n = 0; n < width; ++n) {
        const std::size_t x = backwards_ ? width - 1 - n : n;
        const dither_pixel& pixel = pixels[x];
        if (pixel.keep >= 0) {
            indices[x] = static_cast<unsigned char>(pixel.keep);
            continue;
        }
        const space_point& owed = this_row_[x + 1];
        space_point wanted;
        colour six_bit;
        if (in_light) {
            const std::array<double, 3> own =
                reach_ != nullptr ? reach_->of(pixel.wanted) : linear_rgb(pixel.wanted);
            for (std::size_t c = 0; c < 3; ++c) wanted[c] = std::clamp(own[c] + owed[c], 0.0, 1.0);
            six_bit = {six_bit_level(wanted[0]), six_bit_level(wanted[1]),
                       six_bit_level(wanted[2])};
        } else {
            const space_point& own =
                reach_ != nullptr ? reach_->of(pixel.wanted) : points_.of(pixel.wanted);
            const gamut_colour shown = in_gamut(
                settings_.distance, {own[0] + owed[0], own[1] + owed[1], own[2] + owed[2]});
            wanted = shown.point;
            six_bit = shown.six_bit;
        }
        const int chosen = matches_.nearest(six_bit);
        indices[x] = static_cast<unsigned char>(chosen);
        const colour& got_colour = colours_[static_cast<std::size_t>(chosen)];
        const space_point got = in_light ? linear_rgb(got_colour) : points_.of(got_colour);
        const auto at = static_cast<std::ptrdiff_t>(x);
        const std::ptrdiff_t ahead_x = at + step;
        const bool ahead_done = wrap && (ahead_x < 0 || ahead_x >= w);
        const std::size_t ahead = slot(ahead_x), behind = slot(at - step), below = x + 1;
        for (std::size_t c = 0; c < 3; ++c) {
            const double off = (wanted[c] - got[c]) * settings_.strength;
            (ahead_done ? next_row_ : this_row_)[ahead][c] += off * 7 / 16;
            next_row_[behind][c] += off * 3 / 16;
            next_row_[below][c] += off * 5 / 16;
            next_row_[ahead][c] += off * 1 / 16;
        }
    }
    std::swap(this_row_, next_row_);
    std::fill(next_row_.begin(), next_row_.end(), space_point{});
    if (settings_.serpentine) backwards_ = !backwards_;
}

}  // namespace zuk
