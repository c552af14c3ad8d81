// What import and export share: the source palette operand, opened, and
// the guards of the palette file they write.
#pragma once

#include "archive/palette_loading.h"
#include "archive/progress.h"
#include "console/message.h"
#include "workflows/command_line.h"
#include "workflows/outputs.h"

namespace zuk {

// The source, opened, and refused (the fault said) when it is standard output too.
bool open_palette_source(const command_line& line, palette_source& source,
                         archive_progress& progress);

// Why the palette may not be written at `place`: it is the source, or a
// file of another kind that is not to be replaced; none (empty) otherwise.
message palette_output_refusal(const output_place& place, const char* output,
                               const palette_source& source, output_kind kind, bool force);

}  // namespace zuk
