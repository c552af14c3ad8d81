// The report of a remap as zukpal report builds it, for the console and for
// the page alike.
#pragma once

#include <string>

#include "archive/progress.h"
#include "console/message.h"
#include "palette/bestfit.h"
#include "palette/remap_report.h"
#include "workflows/command_line.h"
#include "workflows/dither_options.h"
#include "workflows/lump_shapes.h"
#include "workflows/new_palette.h"
#include "workflows/picture_options.h"
#include "workflows/table_options.h"

namespace zuk {

struct built_report {
    remap_choices choices;
    dither_request dither;
    table_request tables;
    light_table_samples table_samples;  // when the archive was walked here
    lump_shapes shapes;
    std::optional<int> png_level;
    remap_inputs inputs;
    remap_report report;
};

// Reads report's options (--keep, --targets, --distance, --png-level,
// --dither, --tables, the fill's, --width and --shapes) into `built`.
// Prints the message of the first fault.
bool read_report_options(const command_line& line, built_report& built);

// Reads the options (read_report_options), loads the archive (operand 0)
// and the new palette (operand 1), fills the palette when --fill asks, counts the archive's
// colour indices and builds the report. Prints the message of the first fault.
// With `counted`, the archive's counts as a walk over it found them, the
// archive is not walked again.
bool build_report(const command_line& line, archive_progress& progress, built_report& built,
                  const use_counts* counted = nullptr);

// When the new palette was padded and neither --targets nor --fill says
// what becomes of the padding, the line that says how many of the art's
// pixels land on it, and the mean dE00 of a remap that leaves it out; none
// (empty) otherwise.
message padding_cost_line(const command_line& line, const built_report& built);
// The same for a palette of `count` colours of its own, and a report of it.
message padding_cost_line(const command_line& line, int count, const palette& old_colours,
                          const palette& new_colours, const remap_choices& choices,
                          const remap_report& report);
// When CIEDE2000 would choose colours that the art's uses make nearer by
// dE00, the line that says by how much and the command that does it;
// nothing otherwise, or when the fill chose the colours by the distance too.
message better_distance_line(const command_line& line, const built_report& built);

}  // namespace zuk
