// Lists of colour indices as the user writes them: numbers and ranges from
// 0 to 255, separated by commas ("0,247", "224-255", "0-191,255").
#pragma once

#include <bitset>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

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

// --map's pairs of lists, "112-127=176-191" or "37=12": the old entries on
// the left sent to the new ones on the right, in the order written (a range
// may run down, "112-127=191-176"), as many on each side or one on the right.
enum class map_fault { none, malformed, out_of_range, lengths_differ };

struct map_result {
    map_fault fault = map_fault::none;
    std::vector<std::pair<int, int>> pairs;    // an old entry and the new one it is sent to
    std::string bad_part;                      // the part at fault, as written
    std::size_t old_count = 0, new_count = 0;  // of the two sides, when their lengths differ
};

map_result parse_index_map(std::string_view text);

// The indices as the shortest list of numbers and ranges: "200-255".
std::string index_list_text(const index_set& indices);

}  // namespace zuk
