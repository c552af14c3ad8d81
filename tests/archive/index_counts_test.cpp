#include "archive/index_counts.h"

#include <gtest/gtest.h>

#include "archive/index_lump_samples.h"
#include "io/block_pass.h"
#include "memory_files.h"
#include "test_fixtures.h"

namespace zuk {
namespace {

using testing::archive_builder;
using testing::bytes;

// The bytes the rewrite remaps, counted: MXS and TIL data, PAL data after
// its header; never a MAS lump, another lump or a PAL header.
TEST(IndexCounts, CountsTheBytesTheRewriteRemaps) {
    const bytes archive = archive_builder()
                              .lump("palette.mas", bytes(1543, 3))
                              .lump("a.mxs", {1, 1, 2})
                              .lump("b.til", {2, 255})
                              .lump("c.pal", {9, 9, 9, 9, 9, 9, 9, 1})
                              .lump("notes.txt", {1, 1, 1, 1})
                              .build();
    const auto input = testing::memory_input(archive);
    block_pass pass(input.get(), nullptr, pass_threads::none);
    use_counts counts{};
    lump_header lump;
    EXPECT_EQ(count_indices(pass, counts, lump), status::ok);
    use_counts expected{};
    expected[1] = 3;
    expected[2] = 2;
    expected[255] = 1;
    EXPECT_EQ(counts, expected);

    const auto damaged = testing::memory_input(archive_builder().lump("a.pal", bytes(3)).build());
    block_pass cut(damaged.get(), nullptr, pass_threads::none);
    EXPECT_EQ(count_indices(cut, counts, lump), status::too_small);
    EXPECT_STREQ(lump.name, "A.PAL");
}

TEST(IndexLumpSamples, TakesTheColourIndexLumpsInOrderUpToTheLimits) {
    archive_builder archive;
    archive.lump("palette.mas", bytes(1543)).lump("x.pal", {7, 7, 7, 7, 7, 7, 7, 1, 2});
    for (int i = 0; i < 5; ++i) {
        std::string name(1, 's');
        name += std::to_string(i);
        name += ".mxs";
        archive.lump(name, bytes(10, static_cast<unsigned char>(i)));
    }
    const auto sample = [&](const sample_request& request) {
        const auto input = testing::memory_input(archive.build());
        block_pass pass(input.get(), nullptr, pass_threads::none);
        index_samples samples;
        lump_header lump;
        EXPECT_EQ(sample_index_lumps(pass, request, samples, lump), status::ok);
        return samples;
    };
    const index_samples three = sample({.only = "", .lumps = 3, .bytes = 4});
    EXPECT_EQ(three.found, 6u);
    ASSERT_EQ(three.lumps.size(), 3u);
    EXPECT_EQ(three.lumps[0].name, "X.PAL");
    EXPECT_EQ(three.lumps[0].first, (bytes{1, 2}));  // after the PAL header
    EXPECT_EQ(three.lumps[1].name, "S0.MXS");
    EXPECT_EQ(three.lumps[1].index_bytes, 10u);
    EXPECT_EQ(three.lumps[1].first, bytes(4, 0));  // at most 4 kept
    EXPECT_EQ(three.lumps[1].uses, use_counts{});  // not asked for
    // Counted over all of a lump's indices, not only those kept, and not
    // over a PAL lump's header.
    const index_samples counted = sample({.only = "", .lumps = 3, .bytes = 4, .count_uses = true});
    use_counts pal{}, s1{};
    pal[1] = pal[2] = 1;
    s1[1] = 10;
    EXPECT_EQ(counted.lumps[0].uses, pal);
    EXPECT_EQ(counted.lumps[2].uses, s1);
    const index_samples one = sample({.only = "S3.MXS", .lumps = 1, .bytes = 100});
    EXPECT_EQ(one.found, 1u);
    ASSERT_EQ(one.lumps.size(), 1u);
    EXPECT_EQ(one.lumps[0].first, bytes(10, 3));
}

}  // namespace
}  // namespace zuk
