// The translation kernels behind translate_span, one by one, so that each can
// be checked against the portable loop and timed.
#pragma once

#include <span>

#include "archive/index_translation.h"

namespace zuk {

using translate_function = void (*)(const unsigned char* source, unsigned char* destination,
                                    std::size_t count, const index_table& table);

struct translation_kernel {
    const char* name;
    translate_function translate;
};

void translate_span_plain(const unsigned char* source, unsigned char* destination,
                          std::size_t count, const index_table& table);

// Every kernel that this processor can run, fastest first, the portable loop
// last; translate_span uses the first.
std::span<const translation_kernel> translation_kernels();

}  // namespace zuk
