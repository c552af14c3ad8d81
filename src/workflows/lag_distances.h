// The sums that the width guess compares: the weighted distance between
// each pixel of a lump's sample and the pixel `lag` bytes later in its run,
// for any lag. Each colour is split once into its red, green and blue planes,
// so that a sum is a sum of products of bytes, which the compiler takes in
// vector lanes, and three lags are summed in one pass.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "palette/palette.h"

namespace zuk {

struct lag_sum {
    std::uint64_t distance = 0;  // the weighted distances, summed
    std::uint64_t pairs = 0;     // how many pairs of pixels they are of
};

class lag_distances {
  public:
    // The colours must lie within 0-63, as the data holds them: the weighted
    // distance is then 3, 4 and 2 times the squares of the channels'
    // differences (colours_fit).
    lag_distances(std::span<const std::span<const unsigned char>> sample, const palette& colours);

    static bool colours_fit(const palette& colours);

    // The sums at lag - 1, lag and lag + 1; lag >= 1.
    std::array<lag_sum, 3> around(std::size_t lag) const;

  private:
    struct run {
        // 16 bits a channel: the products of two are then summed in pairs by
        // one instruction (SSE2's pmaddwd).
        std::vector<std::int16_t> red, green, blue;
        // Each pixel's own part of the distance, 3r^2 + 4g^2 + 2b^2, and
        // their sum over the run.
        std::vector<std::uint16_t> own;
        std::uint64_t own_sum = 0;
    };
    std::vector<run> runs_;
};

}  // namespace zuk
