// An RGB picture as the bytes of a PNG file.
#pragma once

#include <cstdint>
#include <vector>

#include "palette/rgb_picture.h"

namespace zuk {

// Empty when the picture cannot be encoded.
std::vector<std::uint8_t> encode_png(const rgb_picture& picture);

}  // namespace zuk
