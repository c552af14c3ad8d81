// --keep, --targets and --distance: what the user asks of a remap.
#pragma once

#include <optional>

#include "palette/bestfit.h"
#include "workflows/command_line.h"

namespace zuk {

// Reads --transparent INDEX, 0-255, into `index` when it is given; prints
// the message when it is at fault.
bool read_transparent(const command_line& line, std::optional<int>& index);

// Reads the two lists, the transparent index (kept, and no target) and the
// distance; prints the message naming the option and the bad part when one
// is not what it should be.
bool read_remap_choices(const command_line& line, remap_choices& choices);

// The two options as given ("--keep 255 --targets 0-26"), for a picture's
// title; empty when neither is.
std::string remap_options_text(const command_line& line);

}  // namespace zuk
