// The search for the palette that an archive's colour indices stand for.
#pragma once

#include "archive/lump_header.h"
#include "archive/progress.h"
#include "archive/status.h"
#include "palette/palette.h"

namespace zuk {

class block_pass;

// Skips lumps until the first MAS lump, telling `progress` of each, and reads its palette block
// into `into`. no_master_palette when the archive ends without one; on any other fault `lump` holds
// the header of the lump it happened in.
status read_old_palette(block_pass& pass, palette& into, lump_header& lump,
                        archive_progress& progress);

}  // namespace zuk
