// Read errors the block pass meets half-way, from a stream that fails.
#include <gtest/gtest.h>
#include <sched.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "block_patching.h"
#include "memory_files.h"
#include "pass_runs.h"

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
            const testing::file_ptr file(
                fopencookie(&source, "rb", {read_then_fail, nullptr, nullptr, nullptr}));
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

// The processor of each thread of the process that is held to a single
// processor now.
std::vector<int> processors_held_to() {
    std::vector<int> held;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        const pid_t thread = static_cast<pid_t>(std::stol(task.path().filename().string()));
        cpu_set_t set;
        CPU_ZERO(&set);
        if (sched_getaffinity(thread, sizeof set, &set) != 0 || CPU_COUNT(&set) != 1) continue;
        for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
            if (CPU_ISSET(cpu, &set)) held.push_back(cpu);
        }
    }
    std::sort(held.begin(), held.end());
    return held;
}

// A pass on three processors with a reader and a writer: while it runs, the
// caller, the reader and the writer are each held to a processor of its own,
// the three that the process may use (a sanitizer's thread may be held
// beside them, where it started); after it, the caller has all three back.
TEST(BlockPass, OnThreeProcessorsEachThreadHasOneOfItsOwn) {
    cpu_set_t mine;
    CPU_ZERO(&mine);
    ASSERT_EQ(sched_getaffinity(0, sizeof mine, &mine), 0);
    if (CPU_COUNT(&mine) < 3) GTEST_SKIP() << "a pass on three processors needs three to run on";
    cpu_set_t three;
    CPU_ZERO(&three);
    // The last three, so that a processor number left at zero stands out.
    std::vector<int> chosen;
    for (int cpu = CPU_SETSIZE - 1; cpu >= 0 && chosen.size() < 3; --cpu) {
        if (CPU_ISSET(cpu, &mine)) {
            CPU_SET(cpu, &three);
            chosen.insert(chosen.begin(), cpu);
        }
    }
    ASSERT_EQ(sched_setaffinity(0, sizeof three, &three), 0);
    const bytes data = numbered(40 * block);
    const auto input = testing::memory_input(data);
    const auto output = testing::memory_output();
    std::vector<int> during;
    {
        block_pass pass(input.get(), output.get(),
                        pass_threads::read_ahead_and_write_behind_on_three_processors);
        ASSERT_FALSE(pass.take(block).empty());
        // Each thread holds itself as it starts: waits for the three, giving
        // up only after a minute so that a fault cannot hang the tests.
        for (int tries = 0; (during = processors_held_to()).size() < 3 && tries < 6000; ++tries) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        while (!pass.take(block).empty()) {
        }
        EXPECT_TRUE(pass.finish());
    }
    during.erase(std::unique(during.begin(), during.end()), during.end());
    EXPECT_EQ(during, chosen);
    cpu_set_t after;
    ASSERT_EQ(sched_getaffinity(0, sizeof after, &after), 0);
    EXPECT_TRUE(CPU_EQUAL(&after, &three)) << "the caller's processors are not given back";
    EXPECT_EQ(testing::contents(output.get()), data);
    sched_setaffinity(0, sizeof mine, &mine);
}

}  // namespace
}  // namespace zuk
