#include "palette/error_diffusion.h"

#include <algorithm>

namespace zuk {

error_diffusion::error_diffusion(const palette& colours, remembered_matches& matches,
                                 colour_points& points, const dither_settings& settings,
                                 std::size_t width)
    : colours_(colours),
      matches_(matches),
      points_(points),
      settings_(settings),
      width_(width),
      this_row_(width + 2, space_point{}),
      next_row_(width + 2, space_point{}) {}

void error_diffusion::row(std::span<const dither_pixel> pixels, std::span<unsigned char> indices) {
    // Slot x + 1 holds the error owed to pixel x. Going backwards, the next
    // pixel and the pixels below take their shares mirrored.
    const std::ptrdiff_t step = backwards_ ? -1 : 1;
    const std::size_t width = std::min(width_, pixels.size());
    for (std::size_t n = 0; n < width; ++n) {
        const std::size_t x = backwards_ ? width - 1 - n : n;
        const dither_pixel& pixel = pixels[x];
        if (pixel.keep >= 0) {
            indices[x] = static_cast<unsigned char>(pixel.keep);
            continue;
        }
        const space_point& own = points_.of(pixel.wanted);
        const space_point& owed = this_row_[x + 1];
        const gamut_colour shown =
            in_gamut(settings_.distance, {own[0] + owed[0], own[1] + owed[1], own[2] + owed[2]});
        const space_point& wanted = shown.point;
        const int chosen = matches_.nearest(shown.six_bit);
        indices[x] = static_cast<unsigned char>(chosen);
        const space_point& got = points_.of(colours_[static_cast<std::size_t>(chosen)]);
        const auto ahead = static_cast<std::size_t>(static_cast<std::ptrdiff_t>(x + 1) + step);
        const auto behind = static_cast<std::size_t>(static_cast<std::ptrdiff_t>(x + 1) - step);
        for (std::size_t c = 0; c < 3; ++c) {
            const double off = (wanted[c] - got[c]) * settings_.strength;
            this_row_[ahead][c] += off * 7 / 16;
            next_row_[behind][c] += off * 3 / 16;
            next_row_[x + 1][c] += off * 5 / 16;
            next_row_[ahead][c] += off * 1 / 16;
        }
    }
    std::swap(this_row_, next_row_);
    std::fill(next_row_.begin(), next_row_.end(), space_point{});
    if (settings_.serpentine) backwards_ = !backwards_;
}

}  // namespace zuk
