// The README's pictures of art through zukpal: zukpal run in this process,
// and each picture it wrote drawn on a page as a labelled panel.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "pictures/picture_text.h"

namespace zuk::examples {

// zukpal with these arguments (the command first); its exit status.
int run_zukpal(std::vector<std::string> arguments);

// The PNG file at png, which must be width x height pixels, drawn at left,
// top with its label above it. False when it can't be read or is of
// another shape.
bool draw_panel(rgb_picture& page, std::uint32_t left, std::uint32_t top, const char* label,
                const std::string& png, std::uint32_t width, std::uint32_t height);

// The height of a panel's label, above its picture.
constexpr std::uint32_t panel_label_height = 24;

}  // namespace zuk::examples
