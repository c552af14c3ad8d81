// RIFF palette files (.pal), as Windows' tools write them: the colours of
// their "data" chunk.
#pragma once

#include <cstdint>
#include <span>

#include "palette/palette_formats.h"

namespace zuk {

// The file begins "RIFF", a size, "PAL ".
bool is_riff_palette(std::span<const std::uint8_t> data);

import_result read_riff_palette(std::span<const std::uint8_t> data);

}  // namespace zuk
