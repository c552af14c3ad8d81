#include <algorithm>

#include "test_fixtures.h"

namespace zuk::testing {

palette grey_ramp() {
    palette colours{};
    for (std::size_t i = 0; i < colours.size(); ++i) {
        const auto v = static_cast<std::uint8_t>(i / 4);
        colours[i] = {v, v, v};
    }
    return colours;
}

palette distinct_palette() {
    palette colours{};
    for (std::size_t i = 0; i < colours.size(); ++i) {
        // Four levels of red, eight of green, eight of blue, spread over 0-63.
        colours[i] = {static_cast<std::uint8_t>((i >> 6) * 21),
                      static_cast<std::uint8_t>(((i >> 3) & 7) * 9),
                      static_cast<std::uint8_t>((i & 7) * 9)};
    }
    return colours;
}

palette reversed(const palette& colours) {
    palette result = colours;
    std::reverse(result.begin(), result.end());
    return result;
}

}  // namespace zuk::testing
