// New art brought onto a master palette: each pixel's colour to 6 bits
// (v >> 2, as import takes a palette's), then to the index of the nearest
// colour, optionally dithered: by error diffusion, row after row from left
// to right, or by a search or an ordered pattern (picture_dither). The art
// comes a row at a time, as it is decoded: the diffusion keeps only the
// error owed to this row and the next, the others the picture's pixels until
// the last row.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "palette/colour_distance.h"
#include "palette/colour_space.h"
#include "palette/dither_method.h"
#include "palette/error_diffusion.h"
#include "palette/index_list.h"
#include "palette/palette.h"
#include "palette/rgba_picture.h"

namespace zuk {

struct art_options {
    index_set targets = index_set().set();  // the entries a pixel may become
    colour_distance distance = colour_distance::weighted;
    bool dither = false;  // dithered by `method`
    dither_method method = dither_method::diffusion;
    double strength = 1.0;           // the share of the error the diffusion passes on
    std::optional<int> transparent;  // the index of pixels whose alpha is below 128
};

// Maps the rows of one picture, top to bottom. `targets` must hold at least
// one entry besides the transparent index, which an opaque pixel never becomes.
class art_mapper {
  public:
    art_mapper(const palette& colours, const art_options& options, std::uint32_t width);
    art_mapper(const art_mapper&) = delete;
    art_mapper& operator=(const art_mapper&) = delete;

    // One row of width pixels, red, green, blue and alpha each, into width
    // indices. False at a transparent pixel with no transparent index to
    // give it: its column is then bad_x(). With `given`, the row's indices
    // in a picture indexed on this very palette: an opaque pixel keeps its
    // index when that is a target, exact and passing on no error, so that
    // an entry that repeats another's colour comes back as it was.
    bool map_row(std::span<const std::uint8_t> rgba, std::span<unsigned char> indices,
                 std::span<const std::uint8_t> given = {});
    std::uint32_t bad_x() const { return bad_x_; }
    // After the last row: the whole picture's indices, row after row, as
    // the search or the ordered pattern lays them out (the rows mapped so
    // far took their nearest colours); nothing for the diffusion.
    void finish(std::span<unsigned char> indices);

  private:
    const palette& colours_;
    art_options options_;
    index_set targets_;  // an opaque pixel's: the transparent index left out
    colour_matcher matcher_;
    remembered_matches matches_;
    colour_points points_;
    error_diffusion dither_;
    std::vector<dither_pixel> row_;
    std::vector<dither_pixel> held_;  // every row so far, for the search and the pattern
    std::uint32_t width_;
    std::uint32_t bad_x_ = 0;
};

struct mapped_art {
    bool ok = false;
    std::vector<unsigned char> indices;  // row after row
    // When !ok: the first pixel, in row order, that is transparent with no
    // transparent index to give it.
    std::uint32_t bad_x = 0, bad_y = 0;
};

// A whole picture, row by row.
mapped_art map_art(const rgba_picture& art, const palette& colours, const art_options& options);

}  // namespace zuk
