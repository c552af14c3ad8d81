// The rewrite's dither through the pass: a lump whose rows run over from one
// block into the next comes out as the same lump dithered in memory, under
// every way of moving the blocks.
#include "archive/dithered_lumps.h"

#include <gtest/gtest.h>

#include "archive/rewrite.h"
#include "archive_builder.h"
#include "console/console_progress.h"
#include "io/block_pass.h"
#include "pass_runs.h"

namespace zuk {
namespace {

TEST(DitheredLumps, RowsAcrossBlocksAreDitheredWhole) {
    const palette old_colours = testing::grey_ramp();
    palette new_colours{};
    for (std::size_t i = 0; i < 8; ++i)
        new_colours[i] = {static_cast<std::uint8_t>(i * 9), 0,
                          static_cast<std::uint8_t>(63 - i * 9)};
    constexpr std::size_t width = 1000, rows = 600;  // three blocks, rows cut at two of them
    bytes art(width * rows);
    for (std::size_t i = 0; i < art.size(); ++i)
        art[i] = static_cast<unsigned char>((i % width + i / width) % 256);
    const bytes archive = archive_builder()
                              .lump("palette.mas", testing::palette_block_data(old_colours))
                              .lump("big.mxs", art)
                              .lump("plain.til", {1, 2, 3})
                              .build();
    const remap_choices choices{};
    const index_table table = index_table_of(build_maptable(old_colours, new_colours, choices));
    const testing::pass_run run = testing::run_pass(archive, [&](block_pass& pass) {
        index_dither dither(old_colours, new_colours, choices, 0.75);
        rewrite_dither lumps{dither, {width, 0}};
        console_progress progress;
        lump_header lump;
        return remap_zuk_file_pixels(pass, table, new_colours, lump, progress, &lumps);
    });
    ASSERT_EQ(run.result, status::ok);
    index_dither in_memory(old_colours, new_colours, choices, 0.75);
    bytes expected = art;
    in_memory.lump(expected, width);
    const std::size_t at = 12 + 4 + 1543 + 8 + 4;
    ASSERT_EQ(run.output.size(), archive.size());
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(),
                           run.output.begin() + static_cast<std::ptrdiff_t>(at)));
    EXPECT_EQ(bytes(run.output.end() - 3, run.output.end()), (bytes{table[1], table[2], table[3]}));
}

}  // namespace
}  // namespace zuk
