// Loading the two palettes of a run from their files, with every message on
// the way.
#pragma once

#include "palette/palette.h"

namespace zuk {

// Reads the first palette block of the palette file into `into`.
bool load_new_palette(const char* path, palette& into);

// Reads the palette of the archive's first MAS lump into `into`.
bool load_old_palette(const char* archive_path, palette& into);

}  // namespace zuk
