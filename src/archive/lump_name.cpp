#include "archive/lump_name.h"

#include <cstring>

namespace zuk {

std::string upper_cased(std::string_view name) {
    std::string result(name);
    for (char& c : result) c = static_cast<char>(upper_case(static_cast<unsigned char>(c)));
    return result;
}

bool parse_lump_names(std::string_view text, std::vector<std::string>& names) {
    while (!text.empty()) {
        const std::size_t comma = text.find(',');
        const std::string_view name = text.substr(0, comma);
        if (name.empty()) return false;
        names.push_back(upper_cased(name));
        text.remove_prefix(comma == std::string_view::npos ? text.size() : comma + 1);
        if (comma != std::string_view::npos && text.empty()) return false;
    }
    return true;
}

int extension_matches(const char* name, const char* ending) {
    const std::size_t n = std::strlen(name);
    if (n < 3) return 0;
    // Last character first, stopping at the first difference.
    return name[n - 1] == ending[2] && name[n - 2] == ending[1] && name[n - 3] == ending[0];
}

lump_kind kind_of(const char* upper_name) {
    if (extension_matches(upper_name, "MAS")) return lump_kind::master_palette;
    if (extension_matches(upper_name, "MXS") || extension_matches(upper_name, "TIL")) {
        return lump_kind::colour_index;
    }
    if (extension_matches(upper_name, "PAL")) return lump_kind::palette_index;
    return lump_kind::other;
}

const char* kind_label(lump_kind kind) {
    switch (kind) {
        case lump_kind::master_palette:
            return "master palette";
        case lump_kind::colour_index:
            return "colour-index";
        case lump_kind::palette_index:
            return "palette-index";
        case lump_kind::other:
            return "other";
    }
    return "other";
}

}  // namespace zuk
