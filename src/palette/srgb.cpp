/*
 * Turns 6-bit palette colours into the 8-bit values shown, into linear light and into hex text,
 * and linear light back into a 6-bit level. Both directions of the light conversion read one table
 * of precomputed values, so power() runs only while that table is built.
 */
#include "palette/srgb.h"

#include <algorithm>
#include <cstdio>

#include "palette/portable_maths.h"

namespace zuk {

namespace {

// The sRGB decoding: a straight segment near black, then a 2.4 power.
double decoded(double component) {
    const double c = component / 255.0;
    return c <= 0.04045 ? c / 12.92 : power((c + 0.055) / 1.055, 2.4);
}

struct linear_table {
    std::array<double, 256> values{};
    // In linear light, the points halfway between the display values of
    // each 6-bit level and the next.
    std::array<double, 63> between_levels{};
    linear_table() {
        for (std::size_t i = 0; i < values.size(); ++i) values[i] = decoded(static_cast<double>(i));
        for (std::size_t v = 0; v < between_levels.size(); ++v) {
            const auto low = static_cast<std::uint8_t>(v);
            const auto high = static_cast<std::uint8_t>(v + 1);
            // Dividing by 2.0 keeps the halves, which is why decoded() takes a double.
            between_levels[v] = decoded((eight_bit(low) + eight_bit(high)) / 2.0);
        }
    }
};

const linear_table& table() {
    // Built on the first call, once even if threads race for it, and then only read.
    static const linear_table t;
    return t;
}

}  // namespace

double linear_light(std::uint8_t component) { return table().values[component]; }

std::uint8_t six_bit_level(double linear) {
    const std::array<double, 63>& between = table().between_levels;
    // Counts the midpoints at or below the value: below the first gives 0, above the last 63, and
    // a value exactly on a midpoint goes up. The midpoints must rise for the search to work.
    return static_cast<std::uint8_t>(std::upper_bound(between.begin(), between.end(), linear) -
                                     between.begin());
}

colour display_colour(const colour& six_bit) {
    const auto widened = [](std::uint8_t v) { return eight_bit(std::min<std::uint8_t>(v, 63)); };
    return {widened(six_bit.red), widened(six_bit.green), widened(six_bit.blue)};
}

std::array<double, 3> linear_rgb(const colour& six_bit) {
    const colour shown = display_colour(six_bit);
    return {linear_light(shown.red), linear_light(shown.green), linear_light(shown.blue)};
}

std::array<char, 8> hex_text(const colour& six_bit) {
    const colour shown = display_colour(six_bit);
    // Seven characters and the terminator fill the 8 bytes exactly.
    std::array<char, 8> text{};
    std::snprintf(text.data(), text.size(), "#%02x%02x%02x", shown.red, shown.green, shown.blue);
    return text;
}

}  // namespace zuk
