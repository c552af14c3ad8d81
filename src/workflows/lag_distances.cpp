#include "workflows/lag_distances.h"

#include <algorithm>

namespace zuk {
namespace {

// Products summed in 32 bits this many at a time: each is at most 63^2.
constexpr std::size_t chunk = 4096;

// The sums of each value of `plane`, up to `count` of them, times the one
// lag - 1, lag and lag + 1 further on.
void add_products(const std::int16_t* plane, std::size_t count, std::size_t lag,
                  std::array<std::uint64_t, 3>& sums) {
    for (std::size_t start = 0; start < count; start += chunk) {
        const std::size_t end = std::min(count, start + chunk);
        std::int32_t before = 0, at = 0, after = 0;
        for (std::size_t i = start; i < end; ++i) {
            before += plane[i] * plane[i + lag - 1];
            at += plane[i] * plane[i + lag];
            after += plane[i] * plane[i + lag + 1];
        }
        sums[0] += static_cast<std::uint64_t>(before);
        sums[1] += static_cast<std::uint64_t>(at);
        sums[2] += static_cast<std::uint64_t>(after);
    }
}

// At most 9 * 63^2, within 16 bits.
std::uint16_t own_part(const colour& c) {
    return static_cast<std::uint16_t>(3u * c.red * c.red + 4u * c.green * c.green +
                                      2u * c.blue * c.blue);
}

std::uint64_t sum_of(std::span<const std::uint16_t> parts) {
    std::uint64_t sum = 0;
    for (const std::uint16_t part : parts) sum += part;
    return sum;
}

}  // namespace

bool lag_distances::colours_fit(const palette& colours) {
    return std::all_of(colours.begin(), colours.end(),
                       [](const colour& c) { return c.red < 64 && c.green < 64 && c.blue < 64; });
}

lag_distances::lag_distances(std::span<const std::span<const unsigned char>> sample,
                             const palette& colours) {
    for (const std::span<const unsigned char> pixels : sample) {
        run r;
        r.red.resize(pixels.size());
        r.green.resize(pixels.size());
        r.blue.resize(pixels.size());
        r.own.resize(pixels.size());
        for (std::size_t i = 0; i < pixels.size(); ++i) {
            const colour& c = colours[pixels[i]];
            r.red[i] = c.red;
            r.green[i] = c.green;
            r.blue[i] = c.blue;
            r.own[i] = own_part(c);
        }
        r.own_sum = sum_of(r.own);
        runs_.push_back(std::move(r));
    }
}

// With the distance between a and b as own(a) + own(b) - 2 (3 ra rb + 4 ga gb
// + 2 ba bb), the sum at a lag is the run's own parts but for its last `lag`,
// and but for its first `lag`, less twice the products of each pixel's
// channels with those `lag` later.
std::array<lag_sum, 3> lag_distances::around(std::size_t lag) const {
    std::array<lag_sum, 3> sums{};
    for (const run& r : runs_) {
        const std::size_t size = r.red.size();
        // Every lag has its pairs up to the shortest's count; the longer lags'
        // last pairs follow.
        const std::size_t common = size > lag + 1 ? size - (lag + 1) : 0;
        const std::int16_t* red = r.red.data();
        const std::int16_t* green = r.green.data();
        const std::int16_t* blue = r.blue.data();
        std::array<std::uint64_t, 3> reds{}, greens{}, blues{};
        add_products(red, common, lag, reds);
        add_products(green, common, lag, greens);
        add_products(blue, common, lag, blues);
        std::array<std::uint64_t, 3> cross{};
        for (std::size_t k = 0; k < 3; ++k) cross[k] = 3 * reds[k] + 4 * greens[k] + 2 * blues[k];
        for (std::size_t k = 0; k < 3; ++k) {
            const std::size_t step = lag - 1 + k;
            if (step == 0 || size <= step) continue;
            const std::size_t pairs = size - step;
            for (std::size_t i = common; i < pairs; ++i) {
                cross[k] += static_cast<std::uint64_t>(3 * red[i] * red[i + step] +
                                                       4 * green[i] * green[i + step] +
                                                       2 * blue[i] * blue[i + step]);
            }
            const std::span<const std::uint16_t> own(r.own);
            sums[k].distance += (r.own_sum - sum_of(own.last(step))) +
                                (r.own_sum - sum_of(own.first(step))) - 2 * cross[k];
            sums[k].pairs += pairs;
        }
    }
    return sums;
}

}  // namespace zuk
