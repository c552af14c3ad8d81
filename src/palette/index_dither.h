// The dithered remap of colour indices: a lump's pixels, whole, onto the new
// palette by a dither in place of the remap table, so that the art keeps
// its shading where the new palette lacks its colours.
#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <vector>

#include "palette/bestfit.h"
#include "palette/dither_method.h"
#include "palette/error_diffusion.h"
#include "palette/palette.h"
#include "palette/picture_dither.h"

namespace zuk {

// The share of the error passed on when --dither gives none: at full
// strength the diffusion breaks the flat areas of art drawn for a palette.
inline constexpr int default_dither_percent = 75;

// How one lump is dithered.
struct lump_dither {
    dither_method method = dither_method::diffusion;
    bool wrap = false;  // a tile, which repeats: dithered as a torus
};

// One thread's dither of lumps: it keeps what it learns of each colour for
// the next lump.
class index_dither {
  public:
    // Kept indices (`choices.keep`) are written as they were, and those a
    // --map sends (`choices.mapped`) as the entry it names, and take no
    // error; every other pixel becomes one of `choices.targets`, chosen by
    // `choices.distance`. `strength` is the diffusion's.
    index_dither(const palette& old_colours, const palette& new_colours,
                 const remap_choices& choices, double strength);

    // A lump's old indices, `width` a row, replaced by the new ones.
    void lump(std::span<unsigned char> indices, std::size_t width, const lump_dither& how = {});

  private:
    double strength_;
    std::array<dither_pixel, palette_colours> pixel_of_{};
    picture_dither picture_;
    std::vector<dither_pixel> pixels_;
};

}  // namespace zuk
