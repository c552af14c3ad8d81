#include "palette/colour_distance.h"

#include "palette/bestfit.h"

namespace zuk {

std::optional<colour_distance> parse_colour_distance(std::string_view text) {
    if (text == "weighted") return colour_distance::weighted;
    if (text == "oklab") return colour_distance::oklab;
    return std::nullopt;
}

const char* distance_title(colour_distance distance) {
    switch (distance) {
        case colour_distance::weighted:
            return "the weighted distance";
        case colour_distance::oklab:
            return "the OKLab distance";
    }
    return "";
}

colour_matcher::colour_matcher(const palette& colours, const index_set& targets, colour_distance distance)
    : colours_(colours), distance_(distance) {
    for (int i = 0; i < palette_colours; ++i) {
        if (targets.test(static_cast<std::size_t>(i))) candidates_.push_back(i);
    }
    if (distance == colour_distance::oklab) {
        for (const int i : candidates_) oklab_[static_cast<std::size_t>(i)] = oklab_of(colours[static_cast<std::size_t>(i)]);
    }
}

int colour_matcher::nearest(const colour& target) const {
    switch (distance_) {
        case colour_distance::weighted:
            return bestfit_in(colours_, candidates_, target.red, target.green, target.blue);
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

}  // namespace zuk
