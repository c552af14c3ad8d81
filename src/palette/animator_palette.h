// The COL palettes of Autodesk's Animator: Animator Pro's, with a header,
// and the older 768 bytes of 6-bit values.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "palette/palette_formats.h"

namespace zuk {

// The file begins with Animator Pro's header, whose size is the file's.
bool is_animator_pro(std::span<const std::uint8_t> data);
import_result read_animator_pro(std::span<const std::uint8_t> data);

// 768 bytes of values 0-63 in a file named .col: a raw RGB file otherwise.
bool is_animator(std::span<const std::uint8_t> data, std::string_view name);
import_result read_animator(std::span<const std::uint8_t> data);

}  // namespace zuk
