#include "palette/srgb.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace zuk {

double linear_light(std::uint8_t component) {
    const double c = component / 255.0;
    // The sRGB decoding: a straight segment near black, then a 2.4 power.
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

std::array<double, 3> linear_rgb(const colour& six_bit) {
    const auto widened = [](std::uint8_t v) { return linear_light(eight_bit(std::min<std::uint8_t>(v, 63))); };
    return {widened(six_bit.red), widened(six_bit.green), widened(six_bit.blue)};
}

std::array<char, 8> hex_text(const colour& six_bit) {
    const auto widened = [](std::uint8_t v) { return eight_bit(std::min<std::uint8_t>(v, 63)); };
    std::array<char, 8> text{};
    std::snprintf(text.data(), text.size(), "#%02x%02x%02x", widened(six_bit.red),
                  widened(six_bit.green), widened(six_bit.blue));
    return text;
}

}  // namespace zuk
