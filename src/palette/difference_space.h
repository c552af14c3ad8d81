// A space in which the straight distance between two colours is close to
// their CIEDE2000 difference, so that a palette can be designed for the
// measure the report speaks in with plain means and sums of squares.
// CIELAB is stretched as CIEDE2000 weighs it: lightness by its SL (a step
// near L 50 counts more than one near black or white), a by its G (greys'
// hues spread wider), and chroma by its SC, so that a step of chroma counts
// 1 / (1 + 0.045 C) as much at chroma C; the radius of a colour is then
// ln(1 + 0.045 C) / 0.045, which also shrinks a step of hue about as SH
// does. The rotation term of blues is left out.
#pragma once

#include "palette/ciede2000.h"
#include "palette/colour_space.h"

namespace zuk {

space_point difference_point_of(const cielab& lab);
// The inverse, to within a few millionths.
cielab cielab_of_difference_point(const space_point& point);

// The squared straight distance.
inline double difference_distance(const space_point& a, const space_point& b) {
    const double dl = a[0] - b[0], da = a[1] - b[1], db = a[2] - b[2];
    return dl * dl + da * da + db * db;
}

}  // namespace zuk
