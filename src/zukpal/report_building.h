// The report of a remap as zukpal report builds it, for the console and for
// the page alike.
#pragma once

#include "palette/bestfit.h"
#include "palette/remap_report.h"
#include "zukpal/command_line.h"
#include "zukpal/new_palette.h"

namespace zuk {

// Reads --keep, --targets and --distance, loads the archive (operand 0) and
// the new palette (operand 1), counts the archive's colour indices and
// builds the report. Prints the message of the first fault.
bool build_report(const command_line& line, remap_inputs& inputs, remap_choices& choices,
                  remap_report& report);

}  // namespace zuk
