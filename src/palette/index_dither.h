// The dithered remap of colour indices: each lump's pixels, row by row,
// onto the new palette by error diffusion in place of the remap table, so
// that the art keeps its shading where the new palette lacks its colours.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <span>

#include "palette/bestfit.h"
#include "palette/colour_distance.h"
#include "palette/colour_space.h"
#include "palette/error_diffusion.h"
#include "palette/palette.h"

namespace zuk {

// The share of the error passed on when --dither gives none: at full
// strength the dither breaks the flat areas of art drawn for a palette.
inline constexpr int default_dither_percent = 75;

class index_dither {
  public:
    // Kept indices (`choices.keep`) are written as they were, and those a
    // --map sends (`choices.mapped`) as the entry it names, and take no
    // error; every other pixel becomes one of `choices.targets`, by
    // `choices.distance`, its error carried in that distance's space.
    index_dither(const palette& old_colours, const palette& new_colours,
                 const remap_choices& choices, double strength);

    // A lump begins, `width` pixels a row, its first row from left to right.
    void start(std::size_t width);
    // Its next row of old indices, replaced by the new ones.
    void row(std::span<unsigned char> indices);
    // A lump's indices in memory, from start to end.
    void lump(std::span<unsigned char> indices, std::size_t width);

  private:
    const palette& new_colours_;
    double strength_;
    colour_distance distance_;
    colour_matcher matcher_;
    remembered_matches matches_;
    colour_points points_;
    std::array<dither_pixel, palette_colours> pixel_of_{};
    std::optional<error_diffusion> diffusion_;
    std::vector<dither_pixel> row_;
};

}  // namespace zuk
