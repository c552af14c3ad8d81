#include "io/block_pass.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "scratch.h"

namespace zuk {
namespace {

using testing::bytes;
constexpr std::size_t block = block_pass::block_bytes;
constexpr std::size_t everything = SIZE_MAX;

bytes numbered(std::size_t size) {
    bytes data(size);
    for (std::size_t i = 0; i < size; ++i) data[i] = static_cast<unsigned char>(i % 251);
    return data;
}

TEST(BlockPass, EndIsSetOnlyByTheReadThatFindsNoByte) {
    const auto file = testing::memory_input({7, 8});
    block_pass pass(file.get(), nullptr, pass_threads::none);
    EXPECT_EQ(pass.get(), 7);
    EXPECT_EQ(pass.get(), 8);
    EXPECT_EQ(pass.position(), 2u);
    EXPECT_EQ(pass.get(), end_of_input);
    EXPECT_TRUE(pass.take(5).empty());
    EXPECT_FALSE(pass.read_failed());
    EXPECT_EQ(pass.position(), 2u);
}

TEST(BlockPass, ADirectoryIsAReadErrorNotAnEnd) {
    testing::scratch_dir dir;
    const testing::file_ptr file(std::fopen(dir.path("").c_str(), "rb"));
    ASSERT_TRUE(file);
    block_pass pass(file.get(), nullptr, pass_threads::none);
    EXPECT_EQ(pass.get(), end_of_input);
    EXPECT_TRUE(pass.read_failed());
}

// Passes over up to `limit` bytes of `data`, alternating runs taken in place
// (each of their bytes incremented) with single bytes left as they are.
// Returns what the output must then hold: the bytes passed, as changed.
bytes patch(block_pass& pass, const bytes& data, std::size_t limit) {
    bytes expected = data;
    for (bool run = true; pass.position() < limit; run = !run) {
        if (run) {
            const std::size_t at = pass.position();
            const std::span<unsigned char> some = pass.take(std::min<std::size_t>(70000, limit - at));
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

TEST(BlockPass, WritesEveryBlockOnceWithTheChangesMadeInPlace) {
    for (const std::size_t size : {std::size_t{0}, block - 1, block, 2 * block, 5 * block + 123, 9 * block}) {
        const bytes data = numbered(size);
        bytes expected;
        const testing::pass_run run = testing::run_pass(data, [&](block_pass& pass) {
            expected = patch(pass, data, everything);
            EXPECT_FALSE(pass.read_failed());
            return status::ok;
        });
        EXPECT_TRUE(run.finished) << size;
        EXPECT_EQ(expected.size(), size);
        EXPECT_EQ(run.output, expected) << size;
    }
}

TEST(BlockPass, StoppingEarlyWritesExactlyTheBytesPassed) {
    const bytes data = numbered(7 * block);
    for (const std::size_t stop : {std::size_t{0}, std::size_t{1}, block, 3 * block + 17}) {
        bytes expected;
        const testing::pass_run run = testing::run_pass(data, [&](block_pass& pass) {
            expected = patch(pass, data, stop);
            return status::ok;
        });
        EXPECT_EQ(expected.size(), stop);
        EXPECT_EQ(run.output, expected) << stop;
    }
}

TEST(BlockPass, APassThatOnlyReadsStopsItsThreadsWherever) {
    const bytes data = numbered(6 * block);
    for (const pass_threads threads : testing::every_pass_threads) {
        for (const std::size_t stop : {std::size_t{0}, 2 * block + 1, data.size()}) {
            const auto file = testing::memory_input(data);
            block_pass pass(file.get(), nullptr, threads);
            EXPECT_EQ(patch(pass, data, stop).size(), stop);
        }
    }
}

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
    // Failing at a block's end, and inside a block.
    for (const pass_threads threads : testing::every_pass_threads) {
        for (const std::size_t good : {3 * block, 3 * block + 100}) {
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

TEST(BlockPass, ThreadsFollowTheSizeAndTheProcessors) {
    constexpr std::uint64_t mib16 = 16 * 1024 * 1024;
    const struct {
        std::uint64_t bytes;
        unsigned processors;
        pass_threads threads;
    } cases[] = {
        {0, 16, pass_threads::none},
        {mib16 - 1, 16, pass_threads::none},
        {mib16, 16, pass_threads::read_ahead_and_write_behind},
        {mib16, 3, pass_threads::read_ahead_and_write_behind},
        {mib16, 2, pass_threads::write_behind},
        {std::uint64_t{1} << 40, 1, pass_threads::none},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(choose_pass_threads(c.bytes, c.processors), c.threads) << c.bytes << " on " << c.processors;
    }
}

}  // namespace
}  // namespace zuk
