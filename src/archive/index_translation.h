// Translating a run of colour-index bytes through a 256-entry byte table.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace zuk {

using index_table = std::array<unsigned char, 256>;

// The low bytes of a remap table's entries, which are all that is ever written.
index_table index_table_of(const std::array<std::int32_t, 256>& remap);

// destination[i] = table[source[i]] for i < count, with the fastest code this
// processor runs. The two ranges are the same or do not overlap.
void translate_span(const unsigned char* source, unsigned char* destination, std::size_t count,
                    const index_table& table);

}  // namespace zuk
