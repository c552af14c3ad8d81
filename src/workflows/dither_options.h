// --dither[=PERCENT], --dither-method and --dither-lumps: a remap, a report
// or a preview that dithers the MXS and TIL lumps at their widths.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "archive/dithered_lumps.h"
#include "archive/index_lump_samples.h"
#include "archive/palette_loading.h"
#include "archive/progress.h"
#include "console/progress_line.h"
#include "palette/dither_method.h"
#include "palette/index_dither.h"
#include "palette/palette.h"
#include "workflows/command_line.h"
#include "workflows/lump_shapes.h"

namespace zuk {

// A lump that --dither-lumps names, with the method it gives it (NAME=METHOD).
struct dithered_name {
    std::string name;  // upper-cased
    std::optional<dither_method> method;
};

struct dither_request {
    bool on = false;
    double strength = 0;  // the share of the error the diffusion passes on
    int percent = 0;      // as given, or the default
    dither_method method = dither_method::diffusion;  // --dither-method
    std::vector<dithered_name> lumps;                 // --dither-lumps; empty for every lump
};

// Reads --dither's strength, --dither-method and --dither-lumps; prints the
// message of the one at fault.
bool read_dither_request(const command_line& line, dither_request& request);

// How the request dithers, as the report and the preview's title say it:
// "at 75%", "by the search" or "in the ordered pattern".
std::string dither_how(const dither_request& request);

// Whether a lump, by name (upper-cased) and shape, is to be dithered.
bool dithers(const dither_request& request, const std::string& name, const lump_shape& shape);

// How a lump that is dithered is dithered: the method --dither-lumps gives
// it, else its shape's ("ordered" in the shapes file), else --dither-method's;
// a TIL lump as a torus unless its shape says nowrap.
lump_dither dither_of(const dither_request& request, const std::string& name,
                      const lump_shape& shape);

// Walks the archive again and hands `visit` each MXS and TIL lump, in
// archive order, with its shape (its width guessed on `processors` threads)
// and whether the request dithers it. False, with the fault told, when the
// walk fails.
bool walk_dithered_lumps(const archive_source& archive, const lump_shapes& shapes,
                         const dither_request& request, const palette& old_colours,
                         archive_progress& progress, unsigned processors,
                         const std::function<void(index_lump_sample& sample,
                                                  const lump_shape& shape, bool dithered)>& visit);

// How a dithered rewrite remaps each MXS and TIL lump of the archive, in
// archive order: its place, its width (0 for a lump left undithered) and its
// method, the widths guessed on `processors` threads. With `each_line`,
// prints each dithered lump's shape, given or guessed; otherwise one line for
// all, and each lump advances `line`. False, with the fault told, when the
// walk fails.
bool dither_plan(const archive_source& archive, const lump_shapes& shapes,
                 const dither_request& request, const palette& old_colours,
                 std::vector<dithered_lump>& lumps, archive_progress& progress, unsigned processors,
                 bool each_line, progress_line* line);

}  // namespace zuk
