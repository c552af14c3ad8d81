// Text in the tools' pictures, drawn with DejaVu Sans, which is built into
// zukpal so that a picture comes out the same wherever it is drawn.
#pragma once

#include <cstdint>
#include <string_view>

#include "palette/palette.h"
#include "pictures/rgb_picture.h"

namespace zuk {

// The width in pixels of `text` at a height of `size` pixels.
int text_width(std::string_view text, float size);

// Draws `text` in `paint`, 8-bit RGB, from x, its baseline at y, blending its edges
// into what is there; bytes outside printable ASCII are drawn as '?'.
// Returns the width drawn.
int draw_text(rgb_picture& picture, int x, int baseline, std::string_view text, float size,
              colour paint);

}  // namespace zuk
