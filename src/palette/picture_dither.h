// A whole picture dithered onto a palette by any of the methods: its pixels
// in memory, as a lump's are, into as many indices.
#pragma once

#include <cstddef>
#include <span>

#include "palette/colour_distance.h"
#include "palette/colour_space.h"
#include "palette/dither_colours.h"
#include "palette/dither_method.h"
#include "palette/error_diffusion.h"
#include "palette/index_list.h"
#include "palette/palette.h"
#include "palette/palette_reach.h"

namespace zuk {

struct picture_dither_settings {
    dither_method method = dither_method::diffusion;
    double strength = 1.0;  // the share of the error the diffusion passes on
    bool wrap = false;      // a torus: a tile that repeats
};

// The rows of the torus's far end that the diffusion runs through first, its
// indices thrown away, so that the error it brings to the first row is the
// error that the last rows leave: the tile then meets itself without a seam.
inline constexpr std::size_t wrap_lead_rows = 8;

// One thread's dither: it keeps what it learns of each colour for the next
// picture.
class picture_dither {
  public:
    picture_dither(const palette& colours, const index_set& targets, colour_distance distance);
    picture_dither(const picture_dither&) = delete;
    picture_dither& operator=(const picture_dither&) = delete;

    // `pixels`, `width` a row (the last row perhaps short), into `indices`.
    void dither(std::span<const dither_pixel> pixels, std::size_t width,
                const picture_dither_settings& settings, std::span<unsigned char> indices);

  private:
    void diffuse(std::span<const dither_pixel> pixels, std::size_t width, double strength,
                 bool wrap, std::span<unsigned char> indices);

    const palette& colours_;
    colour_distance distance_;
    dither_colours facts_;
    colour_points points_;
    palette_reach reach_;
};

}  // namespace zuk
