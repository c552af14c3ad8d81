// Adobe's swatch exchange files (.ase): their RGB and grey swatches, in
// the order the file lists them.
#pragma once

#include <cstdint>
#include <span>

#include "palette/palette_formats.h"

namespace zuk {

// The file begins with "ASEF" and version 1.
bool is_swatch_exchange(std::span<const std::uint8_t> data);
// The first bytes are "ASEF".
bool starts_as_swatch_exchange(std::span<const std::uint8_t> start);

import_result read_swatch_exchange(std::span<const std::uint8_t> data);

}  // namespace zuk
