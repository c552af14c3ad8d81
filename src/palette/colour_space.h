// The space in which each distance measures colours, where the dither
// carries its error: 6-bit RGB for the weighted distance, OKLab for OKLab,
// CIELAB for CIEDE2000. Every colour of the art and the palettes is a 6-bit
// one; a point of the space that the dither reaches is brought back to the
// 6-bit colour nearest to it.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "palette/colour_distance.h"
#include "palette/palette.h"

namespace zuk {

using space_point = std::array<double, 3>;

// A 6-bit colour in the space of `distance`.
space_point point_of(colour_distance distance, const colour& six_bit);

// The point itself when a display can show it; otherwise the point of the
// colour it would show, each component of that colour cut to its range.
space_point within_gamut(colour_distance distance, const space_point& point);

// The 6-bit colour nearest to a point that is within the gamut: each
// component the 6-bit value whose display value is nearest.
colour six_bit_colour(colour_distance distance, const space_point& point);

// A point within the gamut, with its 6-bit colour: within_gamut and then
// six_bit_colour, the point's display values worked out once.
struct gamut_colour {
    space_point point;
    colour six_bit;
};
gamut_colour in_gamut(colour_distance distance, const space_point& point);

// The points of the 6-bit colours asked for, each computed once. The table
// of points is left unwritten until a colour is asked for, so that only the
// pages of the colours asked for take memory: a picture of a few colours,
// mapped on each of several threads, holds little.
class colour_points {
  public:
    explicit colour_points(colour_distance distance);

    // Components above 63 count as 63, as the pictures draw them. The
    // weighted distance's points are the 6-bit values themselves; the other
    // spaces' tables are made when first asked for.
    const space_point& of(const colour& c) {
        const colour six{std::min<std::uint8_t>(c.red, 63), std::min<std::uint8_t>(c.green, 63),
                         std::min<std::uint8_t>(c.blue, 63)};
        if (distance_ == colour_distance::weighted) {
            plain_ = {static_cast<double>(six.red), static_cast<double>(six.green),
                      static_cast<double>(six.blue)};
            return plain_;
        }
        if (!points_) {
            // new[] of a trivial type leaves the points unwritten.
            points_.reset(new space_point[64 * 64 * 64]);
            known_.assign(64 * 64 * 64 / 64, 0);
        }
        const auto at = static_cast<std::size_t>(six.red << 12 | six.green << 6 | six.blue);
        std::uint64_t& word = known_[at >> 6];
        const std::uint64_t bit = std::uint64_t{1} << (at & 63);
        if ((word & bit) == 0) {
            points_[at] = point_of(distance_, six);
            word |= bit;
        }
        return points_[at];
    }

  private:
    colour_distance distance_;
    space_point plain_{};
    std::unique_ptr<space_point[]> points_;  // written only where `known_` says
    std::vector<std::uint64_t> known_;       // a bit for each colour
};

}  // namespace zuk
