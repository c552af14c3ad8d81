#include "io/processors.h"

#include <gtest/gtest.h>

#include <span>

#include "block_patching.h"
#include "memory_files.h"

namespace zuk {
namespace {

TEST(Processors, FromHereIsTheCurrentProcessorAndOthersThisProcessMayUse) {
    const unsigned usable = usable_processors();
    for (const std::size_t count : {std::size_t{1}, std::size_t{2}, std::size_t{3}}) {
        unsigned found[3] = {7777, 7777, 7777};
        const bool enough = processors_from_here(std::span(found).first(count));
        if (usable < count) {
            EXPECT_FALSE(enough) << count;
        }
        if (!enough) continue;
        for (std::size_t i = 0; i < count; ++i) {
            EXPECT_NE(found[i], 7777u);
            for (std::size_t j = 0; j < i; ++j) EXPECT_NE(found[i], found[j]) << count;
        }
        for (std::size_t i = count; i < 3; ++i) EXPECT_EQ(found[i], 7777u) << count;
    }
}

TEST(Processors, AHeldThreadGetsItsProcessorsBackAndARefusalChangesNothing) {
    const unsigned before = usable_processors();
    unsigned two[2] = {0, 0};
    const bool pair = processors_from_here(two);
    {
        const processor_pin pin(pair ? two[1] : 0);
#ifndef _WIN32
        // Here the count is the calling thread's own.
        if (pin.pinned()) {
            EXPECT_EQ(usable_processors(), 1u);
        }
#endif
    }
    EXPECT_EQ(usable_processors(), before);
    {
        const processor_pin refused(1u << 20);
        EXPECT_FALSE(refused.pinned());
        EXPECT_EQ(usable_processors(), before);
    }
    // A pass that holds its threads to processors gives the caller's back.
    const testing::bytes data = testing::numbered(3 * block_pass::block_bytes);
    for (const pass_threads pinned :
         {pass_threads::write_behind_on_two_processors,
          pass_threads::read_ahead_and_write_behind_on_three_processors}) {
        const auto input = testing::memory_input(data);
        const auto output = testing::memory_output();
        {
            block_pass pass(input.get(), output.get(), pinned);
            testing::patch(pass, data, testing::everything);
            EXPECT_TRUE(pass.finish());
        }
        EXPECT_EQ(usable_processors(), before);
    }
}

}  // namespace
}  // namespace zuk
