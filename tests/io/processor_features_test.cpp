/*
 * Compares both feature checks with the compiler's own processor queries on x86-64 under GCC or
 * Clang; on other builds both must answer false.
 */
#include "io/processor_features.h"

#include <gtest/gtest.h>

namespace zuk {
namespace {

TEST(ProcessorFeatures, AgreeWithWhatTheProcessorItselfSays) {
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
    __builtin_cpu_init();
    EXPECT_EQ(processor_has_avx2(), __builtin_cpu_supports("avx2") != 0);
    // One answer stands for three features, so lacking any one makes it false.
    EXPECT_EQ(processor_has_avx512_vbmi(), __builtin_cpu_supports("avx512vbmi") &&
                                               __builtin_cpu_supports("avx512bw") &&
                                               __builtin_cpu_supports("bmi2"));
#else
    EXPECT_FALSE(processor_has_avx2());
    EXPECT_FALSE(processor_has_avx512_vbmi());
#endif
}

}  // namespace
}  // namespace zuk
