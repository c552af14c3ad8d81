#include "palette/oklab.h"

#include <cmath>

#include "palette/srgb.h"

namespace zuk {

oklab oklab_of(const colour& six_bit) {
    const auto [r, g, b] = linear_rgb(six_bit);
    // Linear sRGB to the cone responses, their cube roots, then to L, a, b.
    const double l = std::cbrt(0.4122214708 * r + 0.5363325363 * g + 0.0514459929 * b);
    const double m = std::cbrt(0.2119034982 * r + 0.6806995451 * g + 0.1073969566 * b);
    const double s = std::cbrt(0.0883024619 * r + 0.2817188376 * g + 0.6299787005 * b);
    return {0.2104542553 * l + 0.7936177850 * m - 0.0040720468 * s,
            1.9779984951 * l - 2.4285922050 * m + 0.4505937099 * s,
            0.0259040371 * l + 0.7827717662 * m - 0.8086757660 * s};
}

double oklab_distance(const oklab& first, const oklab& second) {
    const double dl = first.l - second.l;
    const double da = first.a - second.a;
    const double db = first.b - second.b;
    return dl * dl + da * da + db * db;
}

}  // namespace zuk
