// How wide a colour-index lump is drawn or extracted: a lump stores no
// width, so it is given with --width W or guessed from its size.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "zukpal/command_line.h"

namespace zuk {

struct shape_options {
    std::uint32_t width = 0;  // --width W; 0 when not given
};

// Reads --width; prints the message when it is not a width.
bool read_shape_options(const command_line& line, shape_options& options);

struct lump_shape {
    std::uint32_t width;
    bool given;  // by the user, not guessed
};

// The width of the lump `name` (upper-cased) of `bytes` colour indices.
lump_shape shape_of(const shape_options& options, const std::string& name, std::size_t bytes);

}  // namespace zuk
