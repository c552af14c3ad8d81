#include "io/block_pass.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <vector>

#include "block_patching.h"
#include "io/checked_calls.h"
#include "memory_files.h"
#include "pass_runs.h"

namespace zuk {
namespace {

using testing::bytes;
constexpr std::size_t block = block_pass::block_bytes;
using testing::everything;
using testing::numbered;
using testing::patch;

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

TEST(BlockPass, WritesEveryBlockOnceWithTheChangesMadeInPlace) {
    for (const std::size_t size :
         {std::size_t{0}, block - 1, block, 2 * block, 5 * block + 123, 9 * block}) {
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

// The next `count` bytes of the pass, or as many as there are.
bytes taken(block_pass& pass, std::size_t count) {
    bytes got;
    while (got.size() < count) {
        const std::span<unsigned char> run = pass.take(count - got.size());
        if (run.empty()) break;
        got.insert(got.end(), run.begin(), run.end());
    }
    return got;
}

// Passing over bytes and reading the next ones, in turn: on the caller's
// thread alone the pass seeks over long runs, reads fewer blocks, and gives
// the same bytes at the same positions as every other pass, which reads
// them. A run past the end is not seeked over: it is read, up to the end.
TEST(BlockPass, APassThatOnlyReadsSeeksOverLongRunsAndGivesTheSameBytes) {
    const bytes data = numbered(6 * block + 100);
    const struct {
        std::size_t over, read;
    } steps[] = {{10, 60}, {block + 5000, 54}, {20000, 3}, {100, 70000}, {17000, 1}, {block, 10},
                 {3, 4},   {16 * 1024 + 1, 2}, {block, 1}};
    for (const pass_threads threads : testing::every_pass_threads) {
        for (const std::size_t last_run : {data.size(), data.size() + 1}) {
            const auto file = testing::memory_input(data);
            block_pass pass(file.get(), nullptr, threads);
            std::size_t at = 0, seeks = 0;
            for (const auto& step : steps) {
                if (pass.seek_over(step.over)) {
                    ++seeks;
                } else {
                    EXPECT_EQ(taken(pass, step.over).size(), step.over);
                }
                at += step.over;
                EXPECT_EQ(pass.position(), at);
                EXPECT_EQ(taken(pass, step.read),
                          bytes(data.begin() + static_cast<long>(at),
                                data.begin() + static_cast<long>(at + step.read)));
                at += step.read;
            }
            // To the end exactly, or one byte past it.
            const std::size_t rest = last_run - at;
            if (!pass.seek_over(rest)) {
                EXPECT_EQ(taken(pass, rest).size(), data.size() - at);
            } else {
                ++seeks;
                EXPECT_EQ(rest, data.size() - at);
            }
            EXPECT_EQ(pass.get(), end_of_input);
            EXPECT_FALSE(pass.read_failed());
            EXPECT_EQ(pass.position(), data.size());
            EXPECT_EQ(seeks > 0, threads == pass_threads::none) << static_cast<int>(threads);
        }
    }
    // Three long runs passed over in a file of twelve blocks: a read of the
    // first block, of a page after each seek, and the one that finds the end,
    // where reading through takes thirteen.
    const bytes twelve = numbered(12 * block);
    io_fault_plan counting;
    set_io_fault_plan(&counting);
    const auto file = testing::memory_input(twelve);
    block_pass pass(file.get(), nullptr, pass_threads::none);
    for (const std::size_t to : {4 * block, 8 * block, 12 * block}) {
        const std::size_t at = pass.position();
        EXPECT_EQ(taken(pass, 10).front(), twelve[at]);
        EXPECT_TRUE(pass.seek_over(to - pass.position()));
    }
    EXPECT_EQ(pass.get(), end_of_input);
    set_io_fault_plan(nullptr);
    EXPECT_EQ(counting.counted.load(), 4u);
}

// What the pass asked to reserve, and what a disk stand-in answers.
std::uint64_t asked_for = 0;
output_space answer = output_space::reserved;

output_space stand_in_disk(std::FILE*, std::uint64_t count) {
    asked_for = count;
    return answer;
}

TEST(BlockPass, TheOutputGetsRoomForTheRestOfTheInputFirst) {
    const bytes data = numbered(5 * block + 123);
    for (const output_space disk : {output_space::reserved, output_space::not_supported}) {
        answer = disk;
        asked_for = 0;
        const auto input = testing::memory_input(data);
        const auto output = testing::memory_output();
        block_pass pass(input.get(), output.get(), pass_threads::none, stand_in_disk);
        EXPECT_EQ(asked_for, data.size());
        while (!pass.take(block).empty()) {
        }
        EXPECT_TRUE(pass.finish());
        EXPECT_EQ(testing::contents(output.get()), data);
    }
    // Only an output gets room.
    asked_for = 0;
    const auto input = testing::memory_input(data);
    block_pass reading(input.get(), nullptr, pass_threads::none, stand_in_disk);
    EXPECT_EQ(asked_for, 0u);
}

TEST(BlockPass, ADiskWithoutRoomGetsNoByteAndIsKnownAtOnce) {
    answer = output_space::no_room;
    const bytes data = numbered(6 * block);
    for (const pass_threads threads : testing::every_pass_threads) {
        const auto input = testing::memory_input(data);
        const auto output = testing::memory_output();
        block_pass pass(input.get(), output.get(), threads, stand_in_disk);
        EXPECT_TRUE(pass.write_failed());
        EXPECT_EQ(patch(pass, data, everything).size(), data.size());
        EXPECT_FALSE(pass.finish());
        EXPECT_TRUE(testing::contents(output.get()).empty()) << static_cast<int>(threads);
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
        {mib16, 16, pass_threads::read_ahead_and_write_behind_on_three_processors},
        {mib16, 3, pass_threads::read_ahead_and_write_behind_on_three_processors},
        {mib16, 2, pass_threads::write_behind_on_two_processors},
        {std::uint64_t{1} << 40, 1, pass_threads::none},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(choose_pass_threads(c.bytes, c.processors), c.threads)
            << c.bytes << " on " << c.processors;
    }
}

}  // namespace
}  // namespace zuk
