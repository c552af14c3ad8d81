// Passing over a block pass the way a rewrite does, for the block pass's tests.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>

#include "io/block_pass.h"
#include "test_fixtures.h"

namespace zuk::testing {

inline constexpr std::size_t everything = SIZE_MAX;

inline bytes numbered(std::size_t size) {
    bytes data(size);
    for (std::size_t i = 0; i < size; ++i) data[i] = static_cast<unsigned char>(i % 251);
    return data;
}

// Passes over up to `limit` bytes of `data`, alternating runs taken in place
// (each of their bytes incremented) with single bytes left as they are.
// Returns what the output must then hold: the bytes passed, as changed.
inline bytes patch(block_pass& pass, const bytes& data, std::size_t limit) {
    bytes expected = data;
    for (bool run = true; pass.position() < limit; run = !run) {
        if (run) {
            const std::size_t at = pass.position();
            const std::span<unsigned char> some =
                pass.take(std::min<std::size_t>(70000, limit - at));
            if (some.empty()) break;
            for (std::size_t i = 0; i < some.size(); ++i) {
                EXPECT_EQ(some[i], data[at + i]);
                ++some[i];
                ++expected[at + i];
            }
        } else if (pass.get() == end_of_input) {
            break;
        }
    }
    expected.resize(pass.position());
    return expected;
}

}  // namespace zuk::testing
