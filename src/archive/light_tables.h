// PAL lumps that are light tables: their indices after the 7-byte header a
// whole number of rows of 256. The rewrite re-keys the ones it is asked to
// (palette/light_table), and the report's walk samples their rows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "archive/index_translation.h"
#include "archive/status.h"
#include "palette/light_table.h"

namespace zuk {

class block_pass;

// The whole rows of 256 after a PAL lump's header, or 0 when its indices
// are none or no whole number of rows.
std::size_t table_rows(std::int32_t size);

// Which PAL lumps the rewrite re-keys, and how.
struct rewrite_tables {
    table_key key{};
    std::vector<std::string> names;  // upper-cased; none: every lump of whole rows
};

// Whether the rewrite re-keys the PAL lump of this upper-cased name and size.
bool rekeys(const rewrite_tables& tables, const char* name, std::int32_t size);

// Re-keys `rows` rows of 256 indices in place, each translated by `table`.
status rekey_table(block_pass& pass, std::size_t rows, const table_key& key,
                   const index_table& table);

// A PAL lump as the report's walk saw it: its whole rows, when it has
// them, and the first of them.
inline constexpr std::size_t table_sample_rows = 256;
struct light_table_sample {
    std::string name;                       // upper-cased
    std::size_t index_bytes = 0;            // after the header
    std::size_t rows = 0;                   // whole rows of 256; 0 when its size holds none
    std::vector<unsigned char> first_rows;  // at most table_sample_rows of them
};

// The first PAL lumps of an archive, and how many more there are of each shape.
inline constexpr std::size_t listed_tables = 64;
struct light_table_samples {
    std::vector<light_table_sample> lumps;  // at most listed_tables
    std::size_t more_tables = 0;            // after them, of whole rows
    std::size_t more_others = 0;            // after them, of no whole rows
};

}  // namespace zuk
