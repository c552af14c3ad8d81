// How far apart two pictures look from a step back, where a dither's
// pattern melts into its mean: the CIEDE2000 difference of each pixel after
// a Gaussian blur on both (sigma 1 pixel unless asked otherwise, cut at 3
// sigma, in linear light, the edges extended).
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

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

// The sigma that the report and the preview see a dither from.
inline constexpr double seen_sigma = 1.0;

// Each pixel's difference, row after row. `first` and `second` hold `width`
// x `height` pixels of 8-bit sRGB, three bytes a pixel, rows top to bottom.
std::vector<double> blurred_differences(std::span<const std::uint8_t> first,
                                        std::span<const std::uint8_t> second, std::size_t width,
                                        std::size_t height, double sigma = seen_sigma);

// Their sum, over every pixel.
difference_sum blurred_difference(std::span<const std::uint8_t> first,
                                  std::span<const std::uint8_t> second, std::size_t width,
                                  std::size_t height, double sigma = seen_sigma);

}  // namespace zuk
