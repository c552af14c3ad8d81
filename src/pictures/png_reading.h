// Any PNG image read as 8-bit RGBA: paletted, grey, RGB, with or without
// alpha, 16 bits a sample (the high byte kept) and interlaced.
#pragma once

#include <cstdint>
#include <span>

#include "palette/rgba_picture.h"

namespace zuk {

// False when the bytes are not a PNG image that can be decoded.
bool decode_png(std::span<const std::uint8_t> file, rgba_picture& picture);

}  // namespace zuk
