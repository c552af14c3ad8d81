// The palette of an Aseprite sprite (.ase, .aseprite): the palette chunk
// of its first frame; the sprite's pixels are never read.
#pragma once

#include <cstdint>
#include <span>

#include "palette/palette_formats.h"

namespace zuk {

// The file begins with an Aseprite header and its first frame's header.
bool is_aseprite(std::span<const std::uint8_t> data);
// The first bytes are those of an Aseprite header.
bool starts_as_aseprite(std::span<const std::uint8_t> start);

import_result read_aseprite(std::span<const std::uint8_t> data);

}  // namespace zuk
