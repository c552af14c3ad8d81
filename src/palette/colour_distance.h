// Which distance chooses the nearest colour: the weighted squared distance
// of the remap (the default, which zukremap uses), OKLab, or CIEDE2000.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "palette/ciede2000.h"
#include "palette/index_list.h"
#include "palette/oklab.h"
#include "palette/palette.h"

namespace zuk {

enum class colour_distance { weighted, oklab, ciede2000 };

// "weighted", "oklab" or "ciede2000"; nothing for any other text.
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
    int nearest_by_ciede2000(const colour& target) const;

    const palette& colours_;
    colour_distance distance_;
    std::vector<int> candidates_;                   // the targets, ascending
    std::array<oklab, palette_colours> oklab_{};    // of every target, for the OKLab distance
    std::array<cielab, palette_colours> cielab_{};  // of every target, for CIEDE2000
};

// The nearest entry of each 6-bit colour once it has been asked for: art
// repeats its colours, so each is searched for once.
class remembered_matches {
  public:
    explicit remembered_matches(const colour_matcher& matcher);

    int nearest(const colour& c) {
        const auto at = static_cast<std::size_t>(c.red << 12 | c.green << 6 | c.blue);
        std::uint64_t& word = known_[at >> 6];
        const std::uint64_t bit = std::uint64_t{1} << (at & 63);
        if ((word & bit) == 0) {
            nearest_[at] = static_cast<std::uint8_t>(matcher_.nearest(c));
            word |= bit;
        }
        return nearest_[at];
    }

  private:
    const colour_matcher& matcher_;
    // Written only where `known_` says, so that only the pages of the
    // colours asked for take memory.
    std::unique_ptr<std::uint8_t[]> nearest_;
    std::vector<std::uint64_t> known_;  // a bit for each colour
};

}  // namespace zuk
