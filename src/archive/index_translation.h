// Translating a run of colour-index bytes through a 256-entry byte table.
#pragma once

#include <array>
#include <cstddef>

namespace zuk {

using index_table = std::array<unsigned char, 256>;

// destination[i] = table[source[i]] for i < count, choosing the fastest code
// this processor runs. The two ranges are the same or do not overlap.
void translate_span(const unsigned char* source, unsigned char* destination, std::size_t count,
                    const index_table& table);

// The portable loop, and whether a faster one is in use on this processor.
void translate_span_plain(const unsigned char* source, unsigned char* destination,
                          std::size_t count, const index_table& table);
bool fast_translation_available();

}  // namespace zuk
