// Text in the tools' pictures, drawn with DejaVu Sans, which is built into
// zukpal so that a picture comes out the same wherever it is drawn.
#pragma once

#include <cstdint>
#include <string_view>

#include "pictures/rgb_picture.h"

namespace zuk {

struct rgb {
    std::uint8_t red;
    std::uint8_t green;
    std::uint8_t blue;
};

// The width in pixels of `text` at a height of `size` pixels.
int text_width(std::string_view text, float size);

// Draws `text` in `colour` from x, its baseline at y, blending its edges
// into what is there; bytes outside printable ASCII are drawn as '?'.
// Returns the width drawn.
int draw_text(rgb_picture& picture, int x, int baseline, std::string_view text, float size, rgb colour);

}  // namespace zuk
