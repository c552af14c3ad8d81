#include "palette/difference_space.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "palette/portable_maths.h"

namespace zuk {
namespace {

// The lightness of the space at every hundredth of L from 0 to 100: the
// integral of 1 / SL, by the trapezoid rule on steps of a thousandth.
constexpr int lightness_steps = 10000;

double sl_of(double l) {
    const double u = (l - 50) * (l - 50);
    return 1 + 0.015 * u / std::sqrt(20 + u);
}

struct lightness_table {
    std::array<double, lightness_steps + 1> stretched{};
    lightness_table() {
        double sum = 0;
        double previous = 1 / sl_of(0);
        for (int i = 1; i <= lightness_steps; ++i) {
            for (int k = 1; k <= 10; ++k) {
                const double next = 1 / sl_of((i - 1 + k / 10.0) / 100.0);
                sum += (previous + next) / 2 * 0.001;
                previous = next;
            }
            stretched[static_cast<std::size_t>(i)] = sum;
        }
    }
};

const lightness_table& lightness() {
    static const lightness_table table;
    return table;
}

double stretched_lightness(double l) {
    const auto& t = lightness().stretched;
    const double at = std::clamp(l, 0.0, 100.0) * 100;
    const auto i = std::min(static_cast<std::size_t>(at), t.size() - 2);
    const double f = at - static_cast<double>(i);
    // Beyond 0 and 100 the stretch goes on straight, at the slope of the end.
    const double beyond = l < 0 ? l / sl_of(0) : l > 100 ? (l - 100) / sl_of(100) : 0;
    return t[i] + (t[i + 1] - t[i]) * f + beyond;
}

double plain_lightness(double stretched) {
    const auto& t = lightness().stretched;
    if (stretched <= 0) return stretched * sl_of(0);
    if (stretched >= t.back()) return 100 + (stretched - t.back()) * sl_of(100);
    const auto above =
        static_cast<std::size_t>(std::upper_bound(t.begin(), t.end(), stretched) - t.begin());
    const std::size_t i = above - 1;
    const double f = (stretched - t[i]) / (t[i + 1] - t[i]);
    return (static_cast<double>(i) + f) / 100;
}

// CIEDE2000's G for a colour of chroma c.
double greyness(double c) {
    const double c2 = c * c;
    const double c7 = c2 * c2 * c2 * c;
    return 0.5 * (1 - std::sqrt(c7 / (c7 + 6103515625.0)));  // 25^7
}

constexpr double chroma_scale = 0.045;

}  // namespace

space_point difference_point_of(const cielab& lab) {
    const double a = lab.a * (1 + greyness(std::sqrt(lab.a * lab.a + lab.b * lab.b)));
    const double c = std::sqrt(a * a + lab.b * lab.b);
    const double radius = log_of(1 + chroma_scale * c) / chroma_scale;
    const double scale = c > 0 ? radius / c : 1;
    return {stretched_lightness(lab.l), a * scale, lab.b * scale};
}

cielab cielab_of_difference_point(const space_point& point) {
    const double radius = std::sqrt(point[1] * point[1] + point[2] * point[2]);
    const double c = (exp_of(chroma_scale * radius) - 1) / chroma_scale;
    const double scale = radius > 0 ? c / radius : 1;
    const double stretched_a = point[1] * scale;
    const double b = point[2] * scale;
    // a * (1 + G(chroma of a and b)) = stretched_a: Newton's steps from the
    // stretched a, the slope taken across a small step.
    const auto stretch = [b](double a) { return a * (1 + greyness(std::sqrt(a * a + b * b))); };
    double a = stretched_a / 1.25;
    for (int step = 0; step < 12; ++step) {
        constexpr double h = 1e-6;
        const double slope = (stretch(a + h) - stretch(a - h)) / (2 * h);
        const double next = a - (stretch(a) - stretched_a) / slope;
        if (next == a) break;
        a = next;
    }
    return {plain_lightness(point[0]), a, b};
}

}  // namespace zuk
