#include "io/processors.h"

#include <gtest/gtest.h>

#include "block_patching.h"
#include "scratch.h"

namespace zuk {
namespace {

TEST(Processors, APairIsTwoOfTheProcessorsThisProcessMayUse) {
    unsigned current = 0;
    unsigned other = 0;
    const bool pair = processor_pair(current, other);
    if (usable_processors() < 2) {
        EXPECT_FALSE(pair);
    }
    if (pair) {
        EXPECT_NE(current, other);
    }
}

TEST(Processors, AHeldThreadGetsItsProcessorsBackAndARefusalChangesNothing) {
    const unsigned before = usable_processors();
    unsigned current = 0;
    unsigned other = 0;
    const bool pair = processor_pair(current, other);
    {
        const processor_hold hold(pair ? other : 0);
    }
    EXPECT_EQ(usable_processors(), before);
    {
        const processor_hold refused(1u << 20);
        EXPECT_FALSE(refused.held());
        EXPECT_EQ(usable_processors(), before);
    }
    // A pass that holds its threads to two processors gives the caller's back.
    const testing::bytes data = testing::numbered(3 * block_pass::block_bytes);
    const auto input = testing::memory_input(data);
    const auto output = testing::memory_output();
    {
        block_pass pass(input.get(), output.get(), pass_threads::write_behind_on_two_processors);
        testing::patch(pass, data, testing::everything);
        EXPECT_TRUE(pass.finish());
    }
    EXPECT_EQ(usable_processors(), before);
}

}  // namespace
}  // namespace zuk
