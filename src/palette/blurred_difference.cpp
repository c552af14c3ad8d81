#include "palette/blurred_difference.h"

#include <algorithm>
#include <array>
#include <vector>

#include "palette/ciede2000.h"
#include "palette/portable_maths.h"
#include "palette/srgb.h"

namespace zuk {
namespace {

// Taps each side of the centre: 3 sigma, at least one.
int reach_of(double sigma) { return std::max(1, static_cast<int>(3 * sigma + 0.5)); }

std::vector<double> gaussian(double sigma) {
    const int reach = reach_of(sigma);
    std::vector<double> weights(static_cast<std::size_t>(2 * reach + 1));
    double sum = 0;
    for (int k = -reach; k <= reach; ++k)
        sum += weights[static_cast<std::size_t>(k + reach)] = exp_of(-k * k / (2 * sigma * sigma));
    for (double& w : weights) w /= sum;
    return weights;
}

// The picture in linear light, blurred across and then down.
std::vector<double> blurred(std::span<const std::uint8_t> rgb, std::size_t width,
                            std::size_t height, double sigma) {
    const std::vector<double> weights = gaussian(sigma);
    const int reach = reach_of(sigma);
    std::vector<double> across(rgb.size());
    const auto w = static_cast<std::ptrdiff_t>(width);
    const auto h = static_cast<std::ptrdiff_t>(height);
    for (std::ptrdiff_t y = 0; y < h; ++y) {
        for (std::ptrdiff_t x = 0; x < w; ++x) {
            for (std::size_t c = 0; c < 3; ++c) {
                double sum = 0;
                for (int k = -reach; k <= reach; ++k) {
                    const std::ptrdiff_t at = std::clamp<std::ptrdiff_t>(x + k, 0, w - 1);
                    sum += weights[static_cast<std::size_t>(k + reach)] *
                           linear_light(rgb[static_cast<std::size_t>((y * w + at) * 3) + c]);
                }
                across[static_cast<std::size_t>((y * w + x) * 3) + c] = sum;
            }
        }
    }
    std::vector<double> down(rgb.size());
    for (std::ptrdiff_t y = 0; y < h; ++y) {
        for (std::ptrdiff_t x = 0; x < w; ++x) {
            for (std::size_t c = 0; c < 3; ++c) {
                double sum = 0;
                for (int k = -reach; k <= reach; ++k) {
                    const std::ptrdiff_t at = std::clamp<std::ptrdiff_t>(y + k, 0, h - 1);
                    sum += weights[static_cast<std::size_t>(k + reach)] *
                           across[static_cast<std::size_t>((at * w + x) * 3) + c];
                }
                down[static_cast<std::size_t>((y * w + x) * 3) + c] = sum;
            }
        }
    }
    return down;
}

}  // namespace

std::vector<double> blurred_differences(std::span<const std::uint8_t> first,
                                        std::span<const std::uint8_t> second, std::size_t width,
                                        std::size_t height, double sigma) {
    std::vector<double> differences;
    if (width == 0 || height == 0) return differences;
    const std::vector<double> a = blurred(first, width, height, sigma);
    const std::vector<double> b = blurred(second, width, height, sigma);
    differences.reserve(width * height);
    for (std::size_t i = 0; i < a.size(); i += 3) {
        differences.push_back(ciede2000(cielab_of_linear(a[i], a[i + 1], a[i + 2]),
                                        cielab_of_linear(b[i], b[i + 1], b[i + 2])));
    }
    return differences;
}

difference_sum blurred_difference(std::span<const std::uint8_t> first,
                                  std::span<const std::uint8_t> second, std::size_t width,
                                  std::size_t height, double sigma) {
    difference_sum sum;
    for (const double d : blurred_differences(first, second, width, height, sigma)) {
        sum.total += d;
        ++sum.pixels;
    }
    return sum;
}

}  // namespace zuk
