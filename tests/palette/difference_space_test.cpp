// The difference space against CIEDE2000 itself.
#include "palette/difference_space.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "palette/ciede2000.h"

namespace zuk {
namespace {

// The difference space: its straight distance is near CIEDE2000 for small
// steps, but in the blues, whose rotation term it leaves out; and a point
// comes back to its colour.
TEST(DifferenceSpace, StandsForCiede2000AndComesBack) {
    for (int r = 0; r < 64; r += 7) {
        for (int g = 0; g < 64; g += 9) {
            for (int b = 0; b < 64; b += 11) {
                const colour c = {static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g),
                                  static_cast<std::uint8_t>(b)};
                const colour near = {static_cast<std::uint8_t>(std::min(r + 1, 63)),
                                     static_cast<std::uint8_t>(g),
                                     static_cast<std::uint8_t>(std::max(b - 1, 0))};
                const cielab lab = cielab_of(c);
                const space_point at = difference_point_of(lab);
                const cielab back = cielab_of_difference_point(at);
                EXPECT_NEAR(back.l, lab.l, 1e-6);
                EXPECT_NEAR(back.a, lab.a, 1e-6);
                EXPECT_NEAR(back.b, lab.b, 1e-6);
                const double straight =
                    std::sqrt(difference_distance(at, difference_point_of(cielab_of(near))));
                const double de00 = ciede2000(lab, cielab_of(near));
                double hue = std::atan2(lab.b, lab.a) * 180 / 3.14159265358979;
                if (hue < 0) hue += 360;
                if (de00 > 0.1 && (hue < 225 || hue > 315)) {
                    EXPECT_GT(straight, 0.7 * de00) << r << " " << g << " " << b;
                    EXPECT_LT(straight, 1.4 * de00) << r << " " << g << " " << b;
                }
            }
        }
    }
}

}  // namespace
}  // namespace zuk
