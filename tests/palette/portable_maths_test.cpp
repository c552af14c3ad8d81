// The colour spaces' functions against the maths library's, over the ranges
// the colour spaces use: each agrees to within a few units in the last place.
#include "palette/portable_maths.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace zuk {
namespace {

// An expected value of 0 would make the division 0 / 0, so the plain error is used; cube_root's
// argument is 0 at i = 2000.
double relative(double got, double expected) {
    return expected == 0 ? std::fabs(got) : std::fabs(got - expected) / std::fabs(expected);
}

TEST(PortableMaths, AgreesWithTheMathsLibrary) {
    constexpr double degree = std::numbers::pi / 180;
    for (int i = 0; i <= 4000; ++i) {
        const double x = i / 4000.0;
        // From -740 to 740, more than two turns each way, so that angles outside one turn are
        // tested.
        const double angle = i * 0.37 - 740;
        ASSERT_LT(relative(cube_root(x * 8 - 4), std::cbrt(x * 8 - 4)), 1e-15) << x;
        ASSERT_LT(relative(cube_root(x * 1e-6), std::cbrt(x * 1e-6)), 1e-15) << x;
        ASSERT_LT(relative(exp_of(x * 40 - 30), std::exp(x * 40 - 30)), 1e-15) << x;
        ASSERT_LT(relative(power(x, 2.4), std::pow(x, 2.4)), 1e-14) << x;
        // An absolute bound, as the sine passes through zero, where a relative error would grow
        // without limit.
        ASSERT_LT(std::fabs(sin_degrees(angle) - std::sin(angle * degree)), 1e-14) << angle;
        ASSERT_LT(std::fabs(cos_degrees(angle) - std::cos(angle * degree)), 1e-14) << angle;
        const double y = std::sin(i * 0.1) * 90, z = std::cos(i * 0.13) * 70;
        double expected = std::atan2(y, z) / degree;
        // atan2 gives -180 to 180 degrees, while angle_degrees counts from 0 up to 360: -90
        // becomes 270.
        if (expected < 0) expected += 360;
        ASSERT_LT(std::fabs(angle_degrees(y, z) - expected), 1e-12) << y << " " << z;
    }
    // Exact comparisons from here on, as these values must come out without rounding error.
    EXPECT_EQ(cube_root(27.0), 3.0);
    EXPECT_EQ(cube_root(0.0), 0.0);
    EXPECT_EQ(angle_degrees(0, 0), 0.0);
    EXPECT_EQ(angle_degrees(0, -1), 180.0);
    EXPECT_EQ(angle_degrees(-1, 0), 270.0);
    EXPECT_EQ(sin_degrees(90), 1.0);
    EXPECT_EQ(cos_degrees(180), -1.0);
    EXPECT_EQ(power(0, 2.4), 0.0);
}

}  // namespace
}  // namespace zuk
