// The ordered dither for any palette: each colour's pattern of 64 targets
// (dither_colours::pattern_of, built as Knoll's pattern dithering builds
// it: each target the nearest to the colour plus what the ones before it
// missed, in linear light), darkest first, and each pixel the target that
// an 8 x 8 threshold matrix (Bayer's) picks at its place. A pixel's choice
// depends only on its colour and its place, so that the frames of an
// animation, and the tiles of a floor, show the same colour the same way
// wherever it stands and whatever is around it: nothing shimmers from one
// frame to the next. A colour exact enough on its nearest target shows
// that target alone.
#pragma once

#include <cstddef>
#include <span>

#include "palette/dither_colours.h"
#include "palette/error_diffusion.h"

namespace zuk {

// `pixels`, `width` a row, into as many indices; kept pixels as they are.
void ordered_dither(std::span<const dither_pixel> pixels, std::size_t width,
                    dither_colours& colours, std::span<unsigned char> indices);

}  // namespace zuk
