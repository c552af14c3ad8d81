// Which distance chooses the nearest colour: the weighted squared distance
// of the remap (the default, which zukremap uses), or OKLab.
#pragma once

#include <array>
#include <optional>
#include <string_view>
#include <vector>

#include "palette/index_list.h"
#include "palette/oklab.h"
#include "palette/palette.h"

namespace zuk {

enum class colour_distance { weighted, oklab };

// "weighted" or "oklab"; nothing for any other text.
std::optional<colour_distance> parse_colour_distance(std::string_view text);

// As the report and the pictures name it: "the weighted distance" and the like.
const char* distance_title(colour_distance distance);

// The nearest of a palette's targets to a colour, by the chosen distance,
// a tie going to the lower index. Made once for a palette, asked many times.
class colour_matcher {
public:
    colour_matcher(const palette& colours, const index_set& targets, colour_distance distance);

    // `target` in 6 bits, as the palette's colours.
    int nearest(const colour& target) const;

private:
    const palette& colours_;
    colour_distance distance_;
    std::vector<int> candidates_;           // the targets, ascending
    std::array<oklab, palette_colours> oklab_{};  // of every entry, for the OKLab distance
};

}  // namespace zuk
