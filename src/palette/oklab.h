// OKLab, a colour space in which equal distances look about equally far
// apart: a second way of choosing the nearest colour.
#pragma once

#include <array>

#include "palette/palette.h"

namespace zuk {

struct oklab {
    double l, a, b;
};

// A 6-bit palette colour, widened by bit replication and taken as sRGB.
oklab oklab_of(const colour& six_bit);

// Linear sRGB components, 0 to 1, in OKLab; and back.
oklab oklab_of_linear(double red, double green, double blue);
std::array<double, 3> linear_of_oklab(const oklab& point);

// The squared distance between two colours in OKLab.
double oklab_distance(const oklab& first, const oklab& second);

}  // namespace zuk
