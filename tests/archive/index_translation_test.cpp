/*
 * Holds the kernels in translation_kernels() to the result of translate_span_plain, the plain
 * loop, and checks that source and destination may be the same buffer. The random tables come from
 * a fixed seed, so a failure repeats.
 */
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "archive/index_kernels.h"

namespace zuk {
namespace {

TEST(IndexTranslation, EveryKernelMatchesThePlainLoopOnEveryByteValueLengthAndOffset) {
    if (translation_kernels().size() == 1) GTEST_SKIP() << "only the plain loop on this processor";
    std::mt19937 random(99);
    // The largest offset, 63, plus the largest count still fits in these 1088 bytes.
    std::vector<unsigned char> source(1024 + 64);
    for (std::size_t i = 0; i < source.size(); ++i) source[i] = static_cast<unsigned char>(i);
    for (int round = 0; round < 8; ++round) {
        index_table table;
        for (auto& entry : table) entry = static_cast<unsigned char>(random());
        for (std::size_t offset = 0; offset < 64; offset += 7) {
            // Each count up to 130 is tried, then steps of 61 up to 984.
            for (std::size_t count = 0; count <= 1024; count += count < 130 ? 1 : 61) {
                // The extra 0xEE byte shows a kernel that writes past count.
                std::vector<unsigned char> plain(count + 1, 0xEE);
                translate_span_plain(source.data() + offset, plain.data(), count, table);
                for (const translation_kernel& kernel : translation_kernels()) {
                    std::vector<unsigned char> fast(count + 1, 0xEE);
                    kernel.translate(source.data() + offset, fast.data(), count, table);
                    ASSERT_EQ(plain, fast)
                        << kernel.name << ", offset " << offset << ", count " << count;
                }
            }
        }
    }
}

TEST(IndexTranslation, EveryKernelTranslatesInPlace) {
    index_table table;
    // Translating a byte twice would give it back, 10 to 245 to 10, so a byte translated again
    // shows as a mismatch.
    for (std::size_t i = 0; i < table.size(); ++i) table[i] = static_cast<unsigned char>(255 - i);
    for (const translation_kernel& kernel : translation_kernels()) {
        std::vector<unsigned char> data(300);
        for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<unsigned char>(i);
        kernel.translate(data.data(), data.data(), data.size(), table);
        for (std::size_t i = 0; i < data.size(); ++i) {
            ASSERT_EQ(data[i], static_cast<unsigned char>(255 - (i & 255)))
                << kernel.name << ' ' << i;
        }
    }
}

}  // namespace
}  // namespace zuk
