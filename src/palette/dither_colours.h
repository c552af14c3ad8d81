// What the dithers need to know of each colour of the art, worked out once
// for each 6-bit colour that a picture holds: its nearest target, whether
// that is as good as exact, its light, the ways it may be shown (its
// nearest targets, and the ordered dither's pattern of targets), and how
// the eye weighs a small difference from it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "palette/colour_distance.h"
#include "palette/index_list.h"
#include "palette/palette.h"
#include "palette/palette_reach.h"

namespace zuk {

// The targets the search tries at each pixel, besides its neighbours'
// colours: its nearest by the distance in force, and the nearest to the
// colour reflected through its nearest target (the colour plus what the
// nearest misses it by, in linear light), which lie on the far side of the
// colour and mix with the nearest to it.
inline constexpr std::size_t nearest_candidates = 6;
inline constexpr std::size_t reflected_candidates = 8;
inline constexpr std::size_t search_candidates = nearest_candidates + reflected_candidates;

// The entries of the ordered dither's pattern: one for each cell of its 8 x 8
// threshold matrix.
inline constexpr std::size_t pattern_cells = 64;

// At most this CIEDE2000 difference from its nearest target, a colour is
// shown exactly: the flat areas of art drawn for the palette stay flat.
inline constexpr double exact_enough = 1.0;

// The weights of a small difference in linear light, as the CIEDE2000 that
// it makes squared: d^T M d, M's entries in the order 00 01 02 11 12 22.
using light_metric = std::array<double, 6>;

// The metric at a colour in linear light.
light_metric ciede2000_metric(const std::array<double, 3>& light);

struct colour_facts {
    int nearest = 0;     // by the distance in force
    bool exact = false;  // the nearest is within exact_enough
    double off = 0;      // its CIEDE2000 difference from the nearest
    std::array<double, 3> light{};
    light_metric metric{};
    // The nearest targets, nearest first; `count` of them.
    std::array<std::uint8_t, search_candidates> candidates{};
    std::size_t count = 0;
};

class dither_colours {
  public:
    // The targets of `colours` that a pixel may become, chosen by `distance`.
    dither_colours(const palette& colours, const index_set& targets, colour_distance distance);
    dither_colours(const dither_colours&) = delete;
    dither_colours& operator=(const dither_colours&) = delete;

    // The place of a 6-bit colour's facts (components above 63 count as
    // 63), worked out the first time it is asked for; at() then gives them,
    // for as long as this lives.
    std::size_t slot(const colour& six_bit);
    const colour_facts& at(std::size_t slot) const { return facts_[slot]; }
    std::size_t slots() const { return facts_.size(); }
    const colour_facts& of(const colour& six_bit) { return at(slot(six_bit)); }
    // The ordered dither's pattern for a colour: the targets whose mixture
    // in linear light is the colour's reach (palette_reach), darkest first.
    const std::array<std::uint8_t, pattern_cells>& pattern_of(const colour& six_bit);

    // A palette entry's light.
    const std::array<double, 3>& light_of(int entry) const {
        return light_[static_cast<std::size_t>(entry)];
    }
    // The nearest target of each 6-bit colour, by the distance in force.
    remembered_matches& matches() { return matches_; }
    colour_distance distance() const { return distance_; }

  private:
    const palette& colours_;
    colour_distance distance_;
    std::vector<int> targets_;
    colour_matcher matcher_;
    remembered_matches matches_;
    palette_reach reach_;
    std::array<std::array<double, 3>, palette_colours> light_{};
    std::vector<std::int32_t> slots_;  // for each 6-bit colour, its place in facts_, or -1
    std::vector<colour_facts> facts_;
    std::vector<std::int32_t> pattern_slots_;
    std::vector<std::array<std::uint8_t, pattern_cells>> patterns_;
};

}  // namespace zuk
