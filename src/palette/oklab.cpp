#include "palette/oklab.h"

#include "palette/portable_maths.h"
#include "palette/srgb.h"

namespace zuk {

oklab oklab_of(const colour& six_bit) {
    const auto [r, g, b] = linear_rgb(six_bit);
    return oklab_of_linear(r, g, b);
}

oklab oklab_of_linear(double r, double g, double b) {
    // Linear sRGB to the cone responses, their cube roots, then to L, a, b.
    const double l = cube_root(0.4122214708 * r + 0.5363325363 * g + 0.0514459929 * b);
    const double m = cube_root(0.2119034982 * r + 0.6806995451 * g + 0.1073969566 * b);
    const double s = cube_root(0.0883024619 * r + 0.2817188376 * g + 0.6299787005 * b);
    return {0.2104542553 * l + 0.7936177850 * m - 0.0040720468 * s,
            1.9779984951 * l - 2.4285922050 * m + 0.4505937099 * s,
            0.0259040371 * l + 0.7827717662 * m - 0.8086757660 * s};
}

std::array<double, 3> linear_of_oklab(const oklab& point) {
    // The inverse of oklab_of_linear, by the same author's matrices.
    const double l = point.l + 0.3963377774 * point.a + 0.2158037573 * point.b;
    const double m = point.l - 0.1055613458 * point.a - 0.0638541728 * point.b;
    const double s = point.l - 0.0894841775 * point.a - 1.2914855480 * point.b;
    const double l3 = l * l * l, m3 = m * m * m, s3 = s * s * s;
    return {4.0767416621 * l3 - 3.3077115913 * m3 + 0.2309699292 * s3,
            -1.2684380046 * l3 + 2.6097574011 * m3 - 0.3413193965 * s3,
            -0.0041960863 * l3 - 0.7034186147 * m3 + 1.7076147010 * s3};
}

double oklab_distance(const oklab& first, const oklab& second) {
    const double dl = first.l - second.l;
    const double da = first.a - second.a;
    const double db = first.b - second.b;
    return dl * dl + da * da + db * db;
}

}  // namespace zuk
