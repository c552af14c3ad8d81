// Read errors the block pass meets half-way, from a stream that fails.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>

#include "block_patching.h"
#include "scratch.h"

namespace zuk {
namespace {

using testing::bytes;
using testing::everything;
using testing::numbered;
using testing::patch;
constexpr std::size_t block = block_pass::block_bytes;

// A stream that yields `remaining` bytes of `numbered` data, then fails.
struct failing_source {
    std::size_t offset = 0;
    std::size_t remaining;
};

ssize_t read_then_fail(void* cookie, char* to, std::size_t size) {
    auto& source = *static_cast<failing_source*>(cookie);
    if (source.remaining == 0) {
        errno = EIO;
        return -1;
    }
    const std::size_t step = std::min(size, source.remaining);
    for (std::size_t i = 0; i < step; ++i) to[i] = static_cast<char>((source.offset + i) % 251);
    source.offset += step;
    source.remaining -= step;
    return static_cast<ssize_t>(step);
}

TEST(BlockPass, AReadErrorIsAnErrorNotAnEndWhoeverReads) {
    // Failing at once, at a block's end, and inside a block.
    for (const pass_threads threads : testing::every_pass_threads) {
        for (const std::size_t good : {std::size_t{0}, 3 * block, 3 * block + 100}) {
            failing_source source{0, good};
            const testing::file_ptr file(fopencookie(&source, "rb", {read_then_fail, nullptr, nullptr, nullptr}));
            ASSERT_TRUE(file);
            const auto output = testing::memory_output();
            bool finished;
            bytes expected;
            {
                block_pass pass(file.get(), output.get(), threads);
                expected = patch(pass, numbered(good + 1000), everything);
                EXPECT_TRUE(pass.read_failed()) << good;
                finished = pass.finish();
            }
            EXPECT_TRUE(finished);
            EXPECT_EQ(expected.size(), good);
            EXPECT_EQ(testing::contents(output.get()), expected) << good;
        }
    }
}

}  // namespace
}  // namespace zuk
