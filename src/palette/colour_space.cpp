#include "palette/colour_space.h"

#include <algorithm>

#include "palette/ciede2000.h"
#include "palette/oklab.h"
#include "palette/srgb.h"

namespace zuk {
namespace {

std::array<double, 3> linear_of(colour_distance distance, const space_point& p) {
    if (distance == colour_distance::oklab) return linear_of_oklab({p[0], p[1], p[2]});
    return linear_of_cielab({p[0], p[1], p[2]});
}

space_point point_of_linear(colour_distance distance, const std::array<double, 3>& rgb) {
    if (distance == colour_distance::oklab) {
        const oklab o = oklab_of_linear(rgb[0], rgb[1], rgb[2]);
        return {o.l, o.a, o.b};
    }
    const cielab c = cielab_of_linear(rgb[0], rgb[1], rgb[2]);
    return {c.l, c.a, c.b};
}

}  // namespace

space_point point_of(colour_distance distance, const colour& six_bit) {
    switch (distance) {
        case colour_distance::weighted:
            return {static_cast<double>(six_bit.red), static_cast<double>(six_bit.green),
                    static_cast<double>(six_bit.blue)};
        case colour_distance::oklab: {
            const oklab o = oklab_of(six_bit);
            return {o.l, o.a, o.b};
        }
        case colour_distance::ciede2000: {
            const cielab c = cielab_of(six_bit);
            return {c.l, c.a, c.b};
        }
    }
    return {};
}

namespace {

// Each component the 6-bit level whose display value is nearest.
colour six_bit_of_linear(const std::array<double, 3>& rgb) {
    return {six_bit_level(rgb[0]), six_bit_level(rgb[1]), six_bit_level(rgb[2])};
}

colour six_bit_of_weighted(const space_point& point) {
    // Halves up, as std::lround rounds a value that is never negative.
    const auto level = [](double v) {
        return static_cast<std::uint8_t>(std::clamp(v, 0.0, 63.0) + 0.5);
    };
    return {level(point[0]), level(point[1]), level(point[2])};
}

}  // namespace

gamut_colour in_gamut(colour_distance distance, const space_point& point) {
    if (distance == colour_distance::weighted) {
        const space_point clamped = {std::clamp(point[0], 0.0, 63.0),
                                     std::clamp(point[1], 0.0, 63.0),
                                     std::clamp(point[2], 0.0, 63.0)};
        return {clamped, six_bit_of_weighted(clamped)};
    }
    std::array<double, 3> rgb = linear_of(distance, point);
    bool outside = false;
    for (double& c : rgb) {
        if (c < 0 || c > 1) {
            c = std::clamp(c, 0.0, 1.0);
            outside = true;
        }
    }
    if (!outside) return {point, six_bit_of_linear(rgb)};
    const space_point shown = point_of_linear(distance, rgb);
    return {shown, six_bit_of_linear(linear_of(distance, shown))};
}

space_point within_gamut(colour_distance distance, const space_point& point) {
    return in_gamut(distance, point).point;
}

colour six_bit_colour(colour_distance distance, const space_point& point) {
    if (distance == colour_distance::weighted) return six_bit_of_weighted(point);
    return six_bit_of_linear(linear_of(distance, point));
}

colour_points::colour_points(colour_distance distance) : distance_(distance) {}

}  // namespace zuk
