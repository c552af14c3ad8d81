// Lists of colour indices as the user writes them: numbers and ranges from
// 0 to 255, separated by commas ("0,247", "224-255", "0-191,255").
#pragma once

#include <bitset>
#include <string>
#include <string_view>

#include "palette/palette.h"

namespace zuk {

using index_set = std::bitset<palette_colours>;

enum class list_fault { none, malformed, out_of_range, empty };

struct list_result {
    list_fault fault = list_fault::none;
    index_set indices;
    std::string bad_part;  // the part at fault, as written
};

list_result parse_index_list(std::string_view text);

// The indices as the shortest list of numbers and ranges: "200-255".
std::string index_list_text(const index_set& indices);

}  // namespace zuk
