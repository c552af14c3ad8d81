#include "palette/palette_reach.h"

#include <algorithm>

#include "palette/dither_colours.h"
#include "palette/srgb.h"

namespace zuk {
namespace {

// The steps of the search for the nearest mixture at most (Frank and
// Wolfe's: each moves towards the target that the error points at).
constexpr int most_steps = 64;

}  // namespace

palette_reach::palette_reach(const palette& colours, const index_set& targets) {
    for (std::size_t i = 0; i < colours.size(); ++i) {
        if (targets.test(i)) targets_.push_back(linear_rgb(colours[i]));
    }
}

const space_point& palette_reach::of(const colour& six_bit) {
    const colour six{std::min<std::uint8_t>(six_bit.red, 63),
                     std::min<std::uint8_t>(six_bit.green, 63),
                     std::min<std::uint8_t>(six_bit.blue, 63)};
    // The table is made when first asked for: a dither that aims at no
    // reach costs no memory for it.
    if (known_.empty()) {
        known_.resize(64 * 64 * 64);
        found_.resize(64 * 64 * 64, 0);
    }
    const auto at = static_cast<std::size_t>(six.red << 12 | six.green << 6 | six.blue);
    if (!found_[at]) {
        known_[at] = reach_of(linear_rgb(six));
        found_[at] = 1;
    }
    return known_[at];
}

space_point palette_reach::reach_of(const space_point& wanted) const {
    if (targets_.empty()) return wanted;
    const light_metric m = ciede2000_metric(wanted);
    const auto dot = [&](const space_point& a, const space_point& b) {
        return m[0] * a[0] * b[0] + m[3] * a[1] * b[1] + m[5] * a[2] * b[2] +
               m[1] * (a[0] * b[1] + a[1] * b[0]) + m[2] * (a[0] * b[2] + a[2] * b[0]) +
               m[4] * (a[1] * b[2] + a[2] * b[1]);
    };
    const auto minus = [](const space_point& a, const space_point& b) {
        return space_point{a[0] - b[0], a[1] - b[1], a[2] - b[2]};
    };
    // A difference this small counts as none: a tenth of the least seen,
    // squared, as the metric measures it.
    const double none = 1e-2;
    space_point x = targets_.front();
    for (const space_point& t : targets_) {
        const space_point d = minus(t, wanted);
        const space_point e = minus(x, wanted);
        if (dot(d, d) < dot(e, e)) x = t;
    }
    // Each step's gap bounds how much nearer the nearest mixture can be:
    // the squared distance is at least the distance now, squared, less the
    // gap. A colour within none of a mixture counts as one; so does a colour
    // that the steps could not show to be farther than that.
    for (int step = 0;; ++step) {
        const space_point error = minus(x, wanted);
        const double now = dot(error, error);
        if (now <= none) return wanted;
        const space_point* towards = &targets_.front();
        for (const space_point& t : targets_) {
            if (dot(error, t) < dot(error, *towards)) towards = &t;
        }
        const space_point d = minus(*towards, x);
        const double gap = std::max(0.0, -2 * dot(error, d));
        const double length = dot(d, d);
        if (gap <= now * 1e-3 || length == 0) return x;
        if (step == most_steps) return now - gap > none ? x : wanted;
        const double share = std::min(1.0, -dot(error, d) / length);
        for (std::size_t c = 0; c < 3; ++c) x[c] += share * d[c];
    }
}

}  // namespace zuk
