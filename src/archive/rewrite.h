// The rewrite: one forward pass from the input archive to the output archive.
#pragma once

#include "archive/dithered_lumps.h"
#include "archive/index_translation.h"
#include "archive/light_tables.h"
#include "archive/lump_header.h"
#include "archive/progress.h"
#include "archive/status.h"
#include "palette/palette.h"

namespace zuk {

class block_pass;

// Passes every lump through: names and size fields unchanged, MAS lumps
// with the colours of `new_palette`, colour indices translated through
// `table`, other lumps unchanged, each lump's line told to `progress`. ok at
// the normal end of the archive; otherwise the fault, with `lump` holding
// the header of the lump it happened in. With `dither`, the MXS and TIL
// lumps it plans a width for are dithered in place of the table; with
// `tables`, the PAL lumps it names are re-keyed as well as translated.
status remap_zuk_file_pixels(block_pass& pass, const index_table& table, const palette& new_palette,
                             lump_header& lump, archive_progress& progress,
                             lump_dithering* dither = nullptr,
                             const rewrite_tables* tables = nullptr);

}  // namespace zuk
