// How far apart two pictures look from a step back, where a dither's
// pattern melts into its mean: the mean CIEDE2000 difference after a
// Gaussian blur of sigma 1 pixel on both (7 taps a side, in linear light,
// the edges extended).
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace zuk {

struct difference_sum {
    double total = 0;  // of every pixel's difference
    std::uint64_t pixels = 0;

    double mean() const { return pixels > 0 ? total / static_cast<double>(pixels) : 0; }
    void add(const difference_sum& other) {
        total += other.total;
        pixels += other.pixels;
    }
};

// `first` and `second` hold `width` x `height` pixels of 8-bit sRGB, three
// bytes a pixel, rows top to bottom.
difference_sum blurred_difference(std::span<const std::uint8_t> first,
                                  std::span<const std::uint8_t> second, std::size_t width,
                                  std::size_t height);

}  // namespace zuk
