// The search for the palette that an archive's colour indices stand for.
#pragma once

#include "io/status.h"

namespace zuk {

class byte_reader;

// Skips lumps until the first MAS lump and reads its palette block into
// old_palette. no_master_palette when the archive ends without one. Lump
// faults are reported here; read errors are left to the caller.
status read_old_palette(byte_reader& in);

}  // namespace zuk
