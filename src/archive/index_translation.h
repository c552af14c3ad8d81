// Translating a run of colour-index bytes through a 256-entry byte table.
#pragma once

#include <array>
#include <cstddef>
#include <span>

namespace zuk {

using index_table = std::array<unsigned char, 256>;

// destination[i] = table[source[i]] for i < count, choosing the fastest code
// this processor runs. The two ranges are the same or do not overlap.
void translate_span(const unsigned char* source, unsigned char* destination, std::size_t count,
                    const index_table& table);

using translate_function = void (*)(const unsigned char* source, unsigned char* destination,
                                    std::size_t count, const index_table& table);

struct translation_kernel {
    const char* name;
    translate_function translate;
};

// The portable loop, and every kernel that this processor can run, fastest
// first; translate_span uses the first.
void translate_span_plain(const unsigned char* source, unsigned char* destination,
                          std::size_t count, const index_table& table);
std::span<const translation_kernel> translation_kernels();

}  // namespace zuk
