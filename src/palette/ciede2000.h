// CIEDE2000, the colour difference that people can read: about 1 is the
// smallest difference seen side by side, about 2.3 is just noticeable.
#pragma once

#include <array>
#include <cstdint>

#include "palette/palette.h"

namespace zuk {

struct cielab {
    double l, a, b;
};

// An 8-bit sRGB colour in CIELAB, with the D65 white.
cielab cielab_of_srgb(std::uint8_t red, std::uint8_t green, std::uint8_t blue);

// Linear sRGB components, 0 to 1, in CIELAB; and back.
cielab cielab_of_linear(double red, double green, double blue);
std::array<double, 3> linear_of_cielab(const cielab& point);

// The same for a 6-bit palette colour, widened by bit replication.
cielab cielab_of(const colour& six_bit);

// The CIEDE2000 difference, with the weights kL = kC = kH = 1.
double ciede2000(const cielab& first, const cielab& second);

// The part of ciede2000(first, second) that lightness alone makes, which it
// is never below: |L2 - L1| / SL.
double lightness_term(const cielab& first, const cielab& second);

// The difference between two 6-bit palette colours as a display shows them.
double colour_difference(const colour& first, const colour& second);

// What a difference means to the eye, in a few words: "not visible" below 1,
// "hard to see" below 2.3, then "noticeable side by side", "plainly
// visible" from 5, "a different colour" from 10.
const char* difference_sense(double difference);

}  // namespace zuk
