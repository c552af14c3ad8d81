// How near the targets' mixtures come to a colour: the mixture of targets
// (a point of their convex hull) nearest to it. A colour among the targets'
// mixtures is its own reach; one outside them, such as a dark green onto a
// palette without dark colours, reaches only the hull's nearest point. The
// dithers aim at the reach: what lies beyond it no mixture can show, and
// an error carried for it only grows, until the dither runs off to the one
// target nearest the far corner of the colours (a blue field for a dark
// green forest).
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "palette/colour_space.h"
#include "palette/index_list.h"
#include "palette/palette.h"

namespace zuk {

// The mixtures are taken in linear light, where light mixes as the eye
// mixes it, and the nearest is the nearest as CIEDE2000 measures a small
// difference around the colour (ciede2000_metric).

class palette_reach {
  public:
    palette_reach(const palette& colours, const index_set& targets);
    palette_reach(const palette_reach&) = delete;
    palette_reach& operator=(const palette_reach&) = delete;

    // A colour's reach in linear light, worked out once for each 6-bit colour.
    const space_point& of(const colour& six_bit);

  private:
    space_point reach_of(const space_point& wanted) const;

    std::vector<space_point> targets_;
    std::vector<space_point> known_;
    std::vector<std::uint8_t> found_;
};

}  // namespace zuk
