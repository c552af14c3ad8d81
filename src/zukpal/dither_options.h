// --dither[=PERCENT] and --dither-lumps: a remap, a report or a preview
// that dithers the MXS and TIL lumps at their widths.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "archive/index_lump_samples.h"
#include "archive/palette_loading.h"
#include "archive/progress.h"
#include "console/progress_line.h"
#include "palette/palette.h"
#include "zukpal/command_line.h"
#include "zukpal/lump_shapes.h"

namespace zuk {

struct dither_request {
    bool on = false;
    double strength = 0;             // the share of the error passed on
    int percent = 0;                 // as given, or the default
    std::vector<std::string> lumps;  // --dither-lumps, upper-cased; empty for every lump
};

// Reads --dither's strength and --dither-lumps; prints the message of the one at fault.
bool read_dither_request(const command_line& line, dither_request& request);

// Whether a lump, by name (upper-cased) and shape, is to be dithered.
bool dithers(const dither_request& request, const std::string& name, const lump_shape& shape);

// Walks the archive again and hands `visit` each MXS and TIL lump, in
// archive order, with its shape and whether the request dithers it. False,
// with the fault told, when the walk fails.
bool walk_dithered_lumps(const archive_source& archive, const lump_shapes& shapes,
                         const dither_request& request, const palette& old_colours,
                         archive_progress& progress,
                         const std::function<void(index_lump_sample& sample,
                                                  const lump_shape& shape, bool dithered)>& visit);

// The width of each MXS and TIL lump of the archive for a dithered rewrite,
// in archive order, 0 for a lump left undithered. With `each_line`, prints
// each dithered lump's shape, given or guessed; otherwise one line for all,
// and each lump advances `line`. False, with the fault told, when the walk
// fails.
bool dither_widths(const archive_source& archive, const lump_shapes& shapes,
                   const dither_request& request, const palette& old_colours,
                   std::vector<std::uint32_t>& widths, archive_progress& progress, bool each_line,
                   progress_line* line);

}  // namespace zuk
