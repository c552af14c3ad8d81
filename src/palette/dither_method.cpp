#include "palette/dither_method.h"

namespace zuk {

std::optional<dither_method> parse_dither_method(std::string_view text) {
    if (text == "diffusion") return dither_method::diffusion;
    if (text == "search") return dither_method::search;
    if (text == "ordered") return dither_method::ordered;
    return std::nullopt;
}

const char* dither_method_name(dither_method method) {
    switch (method) {
        case dither_method::diffusion:
            return "diffusion";
        case dither_method::search:
            return "search";
        case dither_method::ordered:
            return "ordered";
    }
    return "";
}

}  // namespace zuk
