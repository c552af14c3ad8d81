// The lumps a preview draws: the options that choose them (--lump, --from,
// --rows) and draw them (--scale, --transparent, --heat), and the lumps taken
// from the archive at their shapes. The preview and the page draw the same
// lumps.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "archive/index_lump_samples.h"
#include "archive/palette_loading.h"
#include "archive/progress.h"
#include "palette/bestfit.h"
#include "palette/index_dither.h"
#include "palette/palette.h"
#include "pictures/preview_picture.h"
#include "workflows/command_line.h"
#include "workflows/dither_options.h"
#include "workflows/lump_shapes.h"
#include "workflows/new_palette.h"
#include "workflows/picture_options.h"
#include "workflows/table_options.h"

namespace zuk {

// The most lumps a contact sheet shows; fewer when they do not all fit
// within the bound.
inline constexpr std::size_t sheet_lumps = 64;

struct preview_request {
    preview_options drawing;
    std::uint32_t from = 1;  // the first colour-index lump drawn, counted from 1
    std::uint32_t rows = 0;  // --rows; 0 when not given
};

// Reads --scale, --transparent, --heat, --from and --rows; prints the
// message of the first one at fault.
bool read_preview_request(const command_line& line, preview_request& request);

// A preview's options read and its two inputs loaded, the new palette
// filled when --fill asks: what preview and the page's previews begin with.
struct preview_setup {
    remap_choices choices;
    lump_shapes shapes;
    preview_request asked;
    dither_request dither;
    table_request tables;
    std::optional<int> png_level;
    remap_inputs inputs;
};
bool set_up_preview(const command_line& line, archive_progress& progress, preview_setup& setup);

// How the lumps are taken: at most `lumps` of them (one with --lump);
// whether no lump at all is a fault; whether the whole archive is walked,
// so that every lump is counted and every fault found, or the walk ends
// once the lumps are taken.
struct preview_sampling {
    std::size_t lumps = sheet_lumps;
    bool one_is_needed = true;
    bool whole_archive = true;
    bool count_all =
        false;  // the uses of each index in the whole archive too, as report counts them
};

// Takes the colour-index lumps that `line` and `asked` choose from the
// open archive, read again from its start: their first indices, as many as are drawn, and the uses
// of each index among all of a lump's. The walk's faults go to `progress`; prints the message when
// --from is past the last lump, or when there is no such lump and one is needed.
bool sample_preview_lumps(const archive_source& archive, const command_line& line,
                          const preview_request& asked, const preview_sampling& sampling,
                          index_samples& samples, archive_progress& progress);

// Each lump sampled at its width, cut to the rows drawn, dithered as the
// remap would dither it (when `dithering` is given), its rows re-keyed when
// `tables` re-keys it (through `remap`), with its mean dE00.
std::vector<preview_image> shaped_images(index_samples& samples, const lump_shapes& shapes,
                                         const palette& old_colours, const palette& new_colours,
                                         std::uint32_t rows_asked,
                                         const std::array<double, palette_colours>& differences,
                                         int transparent, const dither_request& dither,
                                         index_dither* dithering,
                                         const rewrite_tables* tables = nullptr,
                                         const remap_table* remap = nullptr);

// The lump's line: its whole shape, and how many rows are drawn when not all.
void say_shape(const preview_image& image);

}  // namespace zuk
