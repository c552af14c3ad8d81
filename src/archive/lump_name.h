// Lump names and the kind of lump a name gives.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zuk {

// 49 characters and the terminating NUL.
inline constexpr int max_name_bytes = 50;

// ASCII a-z to A-Z; every other byte unchanged.
constexpr unsigned char upper_case(unsigned char byte) {
    return byte >= 'a' && byte <= 'z' ? static_cast<unsigned char>(byte - 'a' + 'A') : byte;
}

// A name upper-cased, as the walks hold it and the messages show it.
std::string upper_cased(std::string_view name);

// Names given as "HERO.MXS,SKY.TIL", each upper-cased into `names`; false
// at an empty one.
bool parse_lump_names(std::string_view text, std::vector<std::string>& names);

// Nonzero when the upper-cased, NUL-terminated name ends in the three
// characters of `ending`. A name shorter than three characters matches none.
int extension_matches(const char* name, const char* ending);

enum class lump_kind {
    master_palette,  // ...MAS: a palette block and a tail
    colour_index,    // ...MXS, ...TIL: every byte a colour index
    palette_index,   // ...PAL: a 7-byte header, then colour indices
    other,           // copied unchanged
};

lump_kind kind_of(const char* upper_name);

// The kind in words, as a listing shows it: "master palette", "colour-index",
// "palette-index" or "other".
const char* kind_label(lump_kind kind);

}  // namespace zuk
