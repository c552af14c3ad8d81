/*
 * Converts colours between linear sRGB and CIELAB and computes the CIEDE2000 difference of two
 * CIELAB points. The 8-bit and 6-bit forms first become linear light and then share
 * cielab_of_linear, so they agree with each other. The lightness term has a function of its own,
 * used both inside the full difference and as a cheap lower bound for it.
 */
#include "palette/ciede2000.h"

#include <cmath>

#include "palette/portable_maths.h"
#include "palette/srgb.h"

namespace zuk {
namespace {

// The D65 white in XYZ, Y scaled to 1.
constexpr double white_x = 0.95047;
constexpr double white_y = 1.0;
constexpr double white_z = 1.08883;

// CIELAB's cube root, with its straight segment below (6/29)^3.
double lab_f(double t) {
    constexpr double delta = 6.0 / 29.0;
    // The two branches meet at t = delta^3, where the straight one gives 2/29 + 4/29 = 6/29, the
    // cube root of t.
    return t > delta * delta * delta ? cube_root(t) : t / (3 * delta * delta) + 4.0 / 29.0;
}

}  // namespace

cielab cielab_of_linear(double r, double g, double b) {
    // Linear sRGB to XYZ, the primaries and white of sRGB.
    const double x = 0.4124564 * r + 0.3575761 * g + 0.1804375 * b;
    const double y = 0.2126729 * r + 0.7151522 * g + 0.0721750 * b;
    const double z = 0.0193339 * r + 0.1191920 * g + 0.9503041 * b;
    // Each row of the matrix adds up to its white component, so r = g = b = 1 gives 1 for all
    // three, and thus l = 100 with a and b at 0, up to rounding.
    const double fx = lab_f(x / white_x);
    const double fy = lab_f(y / white_y);
    const double fz = lab_f(z / white_z);
    return {116 * fy - 16, 500 * (fx - fy), 200 * (fy - fz)};
}

std::array<double, 3> linear_of_cielab(const cielab& point) {
    // The inverse of lab_f, then XYZ to linear sRGB.
    constexpr double delta = 6.0 / 29.0;
    const auto inverse = [](double f) {
        return f > delta ? f * f * f : 3 * delta * delta * (f - 4.0 / 29.0);
    };
    // Solves the last line of cielab_of_linear backwards: fy from l alone, then fx and fz from fy
    // with a and b.
    const double fy = (point.l + 16) / 116;
    const double x = white_x * inverse(fy + point.a / 500);
    const double y = white_y * inverse(fy);
    const double z = white_z * inverse(fy - point.b / 200);
    // Nothing is clamped here: a point outside the sRGB gamut gives components below 0 or above 1,
    // which the caller has to handle.
    return {3.2404542 * x - 1.5371385 * y - 0.4985314 * z,
            -0.9692660 * x + 1.8760108 * y + 0.0415560 * z,
            0.0556434 * x - 0.2040259 * y + 1.0572252 * z};
}

namespace {

// A hue angle in degrees, 0 to 360; 0 for a colour without chroma.
double hue(double b, double a) { return angle_degrees(b, a); }

double length(double a, double b) { return std::sqrt(a * a + b * b); }

// c^7 / (c^7 + 25^7), the factor that reaches 1 for vivid colours.
double chroma_weight(double c) {
    // The weight is 0 for grey, one half at c = 25, and nears 1 above that.
    const double c2 = c * c;
    const double c7 = c2 * c2 * c2 * c;
    return c7 / (c7 + 6103515625.0);  // 25^7
}

// (L2 - L1) / SL, the lightness term of CIEDE2000.
double signed_lightness_term(const cielab& first, const cielab& second) {
    const double mean_l = (first.l + second.l) / 2;
    const double l50 = (mean_l - 50) * (mean_l - 50);
    // The divisor is 1 at a mean lightness of 50 and grows towards both ends, to about 1.75 at
    // 100, so the same step in l counts for less there.
    const double sl = 1 + 0.015 * l50 / std::sqrt(20 + l50);
    return (second.l - first.l) / sl;
}

}  // namespace

double lightness_term(const cielab& first, const cielab& second) {
    // This must stay the same term that ciede2000 adds up, since the nearest-colour search skips
    // candidates on the strength of it.
    return std::abs(signed_lightness_term(first, second));
}

cielab cielab_of_srgb(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
    return cielab_of_linear(linear_light(red), linear_light(green), linear_light(blue));
}

cielab cielab_of(const colour& six_bit) {
    const auto [r, g, b] = linear_rgb(six_bit);
    return cielab_of_linear(r, g, b);
}

double ciede2000(const cielab& first, const cielab& second) {
    // a is stretched for greyish colours, where the hue of CIELAB is least even.
    const double mean_c = (length(first.a, first.b) + length(second.a, second.b)) / 2;
    // g runs from 0.5 for greys, where a is multiplied by 1.5, down towards 0 for vivid colours.
    // It uses the chroma from before the stretch, averaged over both colours, so that both get the
    // same factor.
    const double g = 0.5 * (1 - std::sqrt(chroma_weight(mean_c)));
    const double a1 = (1 + g) * first.a;
    const double a2 = (1 + g) * second.a;
    const double c1 = length(a1, first.b);
    const double c2 = length(a2, second.b);
    const double h1 = hue(first.b, a1);
    const double h2 = hue(second.b, a2);

    const double dc = c2 - c1;
    double dh = 0;
    // If either colour has no chroma its hue means nothing, and the hue difference stays 0.
    if (c1 * c2 != 0) {
        dh = h2 - h1;
        // Takes the short way round the circle: hues of 350 and 10 differ by -340, which becomes
        // 20.
        if (dh > 180) dh -= 360;
        if (dh < -180) dh += 360;
    }
    const double dh_big = 2 * std::sqrt(c1 * c2) * sin_degrees(dh / 2);

    const double mean_c2 = (c1 + c2) / 2;
    double mean_h = h1 + h2;
    // When one colour has no chroma its hue is 0, so the plain sum is already the hue of the other
    // and must not be halved.
    if (c1 * c2 != 0) {
        if (std::abs(h1 - h2) <= 180) {
            mean_h /= 2;
        } else {
            // Hues more than 180 apart have their mean across the 0 mark: 340 and 10 add up to
            // 350, and (350 + 360) / 2 = 355, where plain halving would give 175.
            mean_h = mean_h < 360 ? (mean_h + 360) / 2 : (mean_h - 360) / 2;
        }
    }
    const double t = 1 - 0.17 * cos_degrees(mean_h - 30) + 0.24 * cos_degrees(2 * mean_h) +
                     0.32 * cos_degrees(3 * mean_h + 6) - 0.20 * cos_degrees(4 * mean_h - 63);
    // A bell around hue 275, in the blues, which peaks at 30 degrees and fades to almost nothing
    // for distant hues.
    const double rotation = 30 * exp_of(-((mean_h - 275) / 25) * ((mean_h - 275) / 25));
    const double rc = 2 * std::sqrt(chroma_weight(mean_c2));
    const double sc = 1 + 0.045 * mean_c2;
    const double sh = 1 + 0.015 * mean_c2 * t;
    // The sine is at most that of 60 degrees and rc stays below 2, so rt stays above -2 and the
    // sum under the final root cannot turn negative.
    const double rt = -sin_degrees(2 * rotation) * rc;
    const double l_term = signed_lightness_term(first, second);
    const double c_term = dc / sc;
    const double h_term = dh_big / sh;
    return std::sqrt(l_term * l_term + c_term * c_term + h_term * h_term + rt * c_term * h_term);
}

double colour_difference(const colour& first, const colour& second) {
    return ciede2000(cielab_of(first), cielab_of(second));
}

const char* difference_sense(double difference) {
    // A limit itself takes the next phrase: exactly 2.3 is "noticeable side by side".
    if (difference < 1) return "not visible";
    if (difference < 2.3) return "hard to see";
    if (difference < 5) return "noticeable side by side";
    if (difference < 10) return "plainly visible";
    return "a different colour";
}

}  // namespace zuk
