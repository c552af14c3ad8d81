// The dither as a search: the arrangement of targets that the eye, which
// blurs a picture seen from a step back, sees nearest to the art. This is
// direct binary search (Analoui and Allebach), with the efficient update
// of Lieberman and Allebach, for colours and many levels:
//
// - The eye is a Gaussian of sigma 1.2 pixels in linear light, where light
//   adds up as the eye adds it, so that a pattern's blur is the colour it
//   shows. What it sees wrong at each pixel is weighed by how CIEDE2000
//   grows around the art's colour there (a 3 x 3 metric in linear light):
//   a step in the dark counts for more than the same step in the light, and
//   a change of hue for more than one of chroma, as the report's dE00 counts
//   them.
// - Each pixel may become one of its nearest targets (search_candidates),
//   by the distance in force. A pass tries each of them at each pixel, and
//   a swap of its colour with a neighbour's, and keeps the change that
//   lowers the weighed, blurred error most; the passes stop when one changes
//   nothing, or after 8.
// - It starts from the diffusion dither, with each pixel whose nearest
//   target is within exact_enough of it put back on that target; such a
//   pixel leaves it only for a gain past a margin, so that flat areas stay
//   flat.
// - Kept indices never change, and count as shown exactly: they take no
//   error and give none.
// - On a torus (`wrap`) the eye sees across the edges, as a tile repeats.
//
// Every sum is taken in a fixed order, so that the same picture gives the
// same indices on every target.
#pragma once

#include <cstddef>
#include <span>

#include "palette/dither_colours.h"
#include "palette/error_diffusion.h"

namespace zuk {

// `indices` holds the diffusion dither of `pixels` (`width` a row, the last
// row perhaps short) and is improved in place.
void search_dither(std::span<const dither_pixel> pixels, std::size_t width, bool wrap,
                   dither_colours& colours, std::span<unsigned char> indices);

}  // namespace zuk
