// The index a sprite uses as its transparent background: the one around
// the art, which the game draws as nothing. A pixel of it inside the art,
// not joined to the background, would show as a hole.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace zuk {

// The pixels of `index` in the picture `width` wide (its whole rows) that
// are not joined to its edge through pixels of that index, side by side or
// one above the other.
std::size_t enclosed_pixels(std::span<const unsigned char> indices, std::uint32_t width,
                            unsigned char index);

// The index at the four corners of the picture, when no pixel of it is
// enclosed and the picture holds some other index as well: a background and
// nothing else. None otherwise.
std::optional<int> background_index(std::span<const unsigned char> indices, std::uint32_t width);

}  // namespace zuk
