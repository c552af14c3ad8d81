#include "palette/blurred_difference.h"

#include <algorithm>
#include <array>
#include <vector>

#include "palette/ciede2000.h"
#include "palette/portable_maths.h"
#include "palette/srgb.h"

namespace zuk {
namespace {

constexpr int reach = 3;  // taps each side of the centre: 3 sigma

std::array<double, 2 * reach + 1> gaussian() {
    std::array<double, 2 * reach + 1> weights{};
    double sum = 0;
    for (int k = -reach; k <= reach; ++k)
        sum += weights[static_cast<std::size_t>(k + reach)] = exp_of(-k * k / 2.0);
    for (double& w : weights) w /= sum;
    return weights;
}

// The picture in linear light, blurred across and then down.
std::vector<double> blurred(std::span<const std::uint8_t> rgb, std::size_t width,
                            std::size_t height) {
    const auto weights = gaussian();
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

difference_sum blurred_difference(std::span<const std::uint8_t> first,
                                  std::span<const std::uint8_t> second, std::size_t width,
                                  std::size_t height) {
    difference_sum sum;
    if (width == 0 || height == 0) return sum;
    const std::vector<double> a = blurred(first, width, height);
    const std::vector<double> b = blurred(second, width, height);
    for (std::size_t i = 0; i < a.size(); i += 3) {
        sum.total += ciede2000(cielab_of_linear(a[i], a[i + 1], a[i + 2]),
                               cielab_of_linear(b[i], b[i + 1], b[i + 2]));
        ++sum.pixels;
    }
    return sum;
}

}  // namespace zuk
