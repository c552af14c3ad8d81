// How a dithered remap lays out a picture's colours: by error diffusion
// (the default), by a search for the arrangement that the eye, blurring it,
// sees nearest to the art, or by an ordered pattern, whose choice for a
// pixel depends only on its colour and its place.
#pragma once

#include <optional>
#include <string_view>

namespace zuk {

enum class dither_method { diffusion, search, ordered };

// "diffusion", "search" or "ordered"; nothing for any other text.
std::optional<dither_method> parse_dither_method(std::string_view text);

// As the option spells it.
const char* dither_method_name(dither_method method);

}  // namespace zuk
