// zukpal extract --all: the second walk, each lump handed to a job that
// shapes and encodes it as the walk comes to it, and the files written, with
// their lines, in archive order.
#pragma once

#include "archive/palette_loading.h"
#include "archive/progress.h"
#include "palette/palette.h"
#include "workflows/command_line.h"
#include "zukpal/extract_lumps.h"

namespace zuk {

int extract_all(const command_line& line, const extract_choices& choices, archive_source& source,
                const palette& colours, unsigned processors, archive_progress& progress);

}  // namespace zuk
