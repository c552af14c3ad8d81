#include "palette/colour_distance.h"

#include <cmath>

#include "palette/bestfit.h"

namespace zuk {

std::optional<colour_distance> parse_colour_distance(std::string_view text) {
    if (text == "weighted") return colour_distance::weighted;
    if (text == "oklab") return colour_distance::oklab;
    if (text == "ciede2000") return colour_distance::ciede2000;
    return std::nullopt;
}

const char* distance_title(colour_distance distance) {
    switch (distance) {
        case colour_distance::weighted:
            return "the weighted distance";
        case colour_distance::oklab:
            return "the OKLab distance";
        case colour_distance::ciede2000:
            return "CIEDE2000";
    }
    return "";
}

colour_matcher::colour_matcher(const palette& colours, const index_set& targets,
                               colour_distance distance)
    : colours_(colours), distance_(distance) {
    for (int i = 0; i < palette_colours; ++i) {
        if (targets.test(static_cast<std::size_t>(i))) candidates_.push_back(i);
    }
    for (const int i : candidates_) {
        const auto at = static_cast<std::size_t>(i);
        if (distance == colour_distance::oklab) oklab_[at] = oklab_of(colours[at]);
        if (distance == colour_distance::ciede2000) cielab_[at] = cielab_of(colours[at]);
    }
}

int colour_matcher::nearest(const colour& target) const {
    switch (distance_) {
        case colour_distance::weighted:
            return bestfit_color(colours_, candidates_, target.red, target.green, target.blue);
        case colour_distance::ciede2000:
            return nearest_by_ciede2000(target);
        case colour_distance::oklab:
            break;
    }
    const oklab wanted = oklab_of(target);
    int best = candidates_.empty() ? 0 : candidates_.front();
    double lowest = -1;
    for (const int i : candidates_) {
        const double d = oklab_distance(oklab_[static_cast<std::size_t>(i)], wanted);
        // Strictly nearer only, so that a tie keeps the lower index.
        if (lowest < 0 || d < lowest) {
            best = i;
            lowest = d;
        }
    }
    return best;
}

// Every candidate's CIEDE2000 difference is at least its lightness term,
// |dL| / SL: the chroma and hue terms add a square that is never negative,
// since the rotation term's factor stays below 2. A candidate whose
// lightness term alone is past the best found so far is passed over
// unweighed. The search starts from the candidate nearest in CIELAB, which
// is nearly always near the best, so that most are passed over.
int colour_matcher::nearest_by_ciede2000(const colour& target) const {
    if (candidates_.empty()) return 0;
    const cielab wanted = cielab_of(target);
    int start = candidates_.front();
    double nearest_lab = -1;
    for (const int i : candidates_) {
        const cielab& c = cielab_[static_cast<std::size_t>(i)];
        const double dl = c.l - wanted.l, da = c.a - wanted.a, db = c.b - wanted.b;
        const double d = dl * dl + da * da + db * db;
        if (nearest_lab < 0 || d < nearest_lab) {
            nearest_lab = d;
            start = i;
        }
    }
    int best = start;
    double lowest = ciede2000(wanted, cielab_[static_cast<std::size_t>(start)]);
    for (const int i : candidates_) {
        if (i == start) continue;
        const cielab& c = cielab_[static_cast<std::size_t>(i)];
        // The margin covers the last bits of the rounding: a bound may only
        // pass over a candidate that is surely farther.
        if (lightness_term(wanted, c) > lowest * (1 + 1e-9) + 1e-12) continue;
        const double d = ciede2000(wanted, c);
        if (d < lowest || (d == lowest && i < best)) {
            best = i;
            lowest = d;
        }
    }
    return best;
}

remembered_matches::remembered_matches(const colour_matcher& matcher)
    // new[] of bytes leaves them unwritten.
    : matcher_(matcher), nearest_(new std::uint8_t[64 * 64 * 64]), known_(64 * 64 * 64 / 64, 0) {}

}  // namespace zuk
