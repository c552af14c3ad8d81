// How often each colour index occurs among the bytes that the rewrite
// remaps: all MXS and TIL data, and PAL data after its 7-byte header.
#pragma once

#include "archive/light_tables.h"
#include "archive/lump_header.h"
#include "archive/status.h"
#include "palette/remap_report.h"

namespace zuk {

class archive_progress;
class block_pass;

// Adds the counts of the whole archive to `counts`, and with `tables` a
// sample of each PAL lump. ok at the normal end of the archive; on a fault
// `lump` holds the header of the lump it happened in. A size that reads
// below 0 is told to `sizes`, where one is given.
status count_indices(block_pass& pass, use_counts& counts, lump_header& lump,
                     light_table_samples* tables = nullptr, archive_progress* sizes = nullptr);

}  // namespace zuk
