// Error diffusion (Floyd-Steinberg) onto a palette, one row at a time: each
// pixel becomes the nearest target to its colour plus the error owed to it,
// and what it misses by is passed on to the pixels not yet mapped, 7/16 to
// the next in its row and 3/16, 5/16 and 1/16 to the three below. For the
// weighted distance the error is carried in 6-bit RGB; for OKLab and
// CIEDE2000 in linear light, the colour plus its error cut to what a display
// shows, while the distance chooses: carried in their own spaces, the error
// of a palette that lacks a colour's neighbours ran off to one hue (a dark
// green photo onto a palette with no dark neutral became a blue field). Its
// state is two rows of error, so that rows can be handed to it as they are
// read.
#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "palette/colour_distance.h"
#include "palette/colour_space.h"
#include "palette/palette.h"
#include "palette/palette_reach.h"

namespace zuk {

// A pixel of a row: the colour it should show, or an index it keeps, which
// it is written as and which takes no error and passes none on.
struct dither_pixel {
    colour wanted{};
    int keep = -1;
};

struct dither_settings {
    colour_distance distance = colour_distance::weighted;
    // The share of each pixel's error passed on, 0 to 1.
    double strength = 1.0;
    // Every other row from right to left, so that the error does not drift
    // one way across the picture.
    bool serpentine = false;
    // The picture is a torus, as a tile repeats: the error that runs off
    // one edge comes in at the other.
    bool wrap = false;
};

class error_diffusion {
  public:
    // `matches` finds the nearest target of a 6-bit colour in `colours`.
    // With `reach`, for a dither in linear light (OKLab, CIEDE2000), each
    // pixel aims at its colour's reach, so that no error is carried for what
    // no mixture of the targets shows.
    error_diffusion(const palette& colours, remembered_matches& matches, colour_points& points,
                    const dither_settings& settings, std::size_t width,
                    palette_reach* reach = nullptr);

    // The next row, `width` pixels or fewer (the last row of a lump whose
    // size its width does not divide), into as many indices.
    void row(std::span<const dither_pixel> pixels, std::span<unsigned char> indices);

  private:
    const palette& colours_;
    remembered_matches& matches_;
    colour_points& points_;
    palette_reach* reach_;
    dither_settings settings_;
    std::size_t width_;
    bool backwards_ = false;
    // The error owed to this row and to the next, a spare entry at each end.
    std::vector<space_point> this_row_;
    std::vector<space_point> next_row_;
};

}  // namespace zuk
