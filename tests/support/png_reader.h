// Reading back the pictures the tools draw.
#pragma once

#include <string>

#include "palette/rgb_picture.h"

namespace zuk::testing {

// Reads a PNG file as 8-bit RGB; false when it is not a readable PNG file.
bool read_png(const std::string& path, rgb_picture& picture);

}  // namespace zuk::testing
