// The rewrite's dither on every processor: each dithered lump comes out as
// the same lump dithered in memory, whatever the number of threads, however
// the pass moves its blocks and wherever the lump's rows fall in them.
#include "archive/dithered_lumps.h"

#include <gtest/gtest.h>

#include "archive/rewrite.h"
#include "console/console_progress.h"
#include "io/block_pass.h"
#include "memory_files.h"
#include "pass_runs.h"
#include "test_fixtures.h"

namespace zuk {
namespace {

using testing::bytes;

palette blue_to_red() {
    palette colours{};
    for (std::size_t i = 0; i < 8; ++i)
        colours[i] = {static_cast<std::uint8_t>(i * 9), 0, static_cast<std::uint8_t>(63 - i * 9)};
    return colours;
}

bytes ramp(std::size_t width, std::size_t rows) {
    bytes art(width * rows);
    for (std::size_t i = 0; i < art.size(); ++i)
        art[i] = static_cast<unsigned char>((i % width + i / width) % 256);
    return art;
}

struct dithered_run {
    status result;
    bytes output;
};

dithered_run run(const bytes& archive, const rewrite_dither& plan, pass_threads threads) {
    const palette new_colours = plan.new_colours;
    const index_table table =
        index_table_of(build_maptable(plan.old_colours, new_colours, plan.choices));
    const testing::file_ptr input = testing::memory_input(archive);
    const testing::file_ptr output = testing::memory_output();
    dithered_run done{};
    {
        lump_dithering dithering(input.get(), plan);
        block_pass pass(input.get(), output.get(), threads);
        console_progress progress;
        lump_header lump;
        done.result = remap_zuk_file_pixels(pass, table, new_colours, lump, progress, &dithering);
        EXPECT_TRUE(pass.finish());
    }
    done.output = testing::contents(output.get());
    return done;
}

TEST(DitheredLumps, EachComesOutAsInMemoryForAnyThreadsAndBlocks) {
    const palette old_colours = testing::grey_ramp();
    const palette new_colours = blue_to_red();
    const remap_choices choices{};
    // A lump of three blocks whose rows are cut at two of them, a tile on a
    // torus searched, an ordered lump, and one the table maps.
    constexpr std::size_t width = 1000, rows = 600;
    const bytes big = ramp(width, rows), tile = ramp(16, 16), frame = ramp(24, 10);
    const bytes archive = archive_builder()
                              .lump("palette.mas", testing::palette_block_data(old_colours))
                              .lump("big.mxs", big)
                              .lump("plain.til", {1, 2, 3})
                              .lump("floor.til", tile)
                              .lump("frame.mxs", frame)
                              .build();
    const std::size_t at_big = 12 + 4 + 1543 + 8 + 4;
    const std::size_t at_plain = at_big + big.size() + 10 + 4;
    const std::size_t at_tile = at_plain + 3 + 10 + 4;
    const std::size_t at_frame = at_tile + tile.size() + 10 + 4;
    const lump_dither searched_torus{dither_method::search, true};
    const lump_dither ordered{dither_method::ordered, false};
    const std::vector<dithered_lump> lumps = {
        {at_big, big.size(), width, {}},
        {at_plain, 3, 0, {}},
        {at_tile, tile.size(), 16, searched_torus},
        {at_frame, frame.size(), 24, ordered},
    };
    index_dither in_memory(old_colours, new_colours, choices, 0.75);
    bytes expected = archive;
    const auto dithered = [&](std::size_t at, std::size_t size, std::size_t w,
                              const lump_dither& how) {
        bytes indices(expected.begin() + static_cast<std::ptrdiff_t>(at),
                      expected.begin() + static_cast<std::ptrdiff_t>(at + size));
        in_memory.lump(indices, w, how);
        std::copy(indices.begin(), indices.end(),
                  expected.begin() + static_cast<std::ptrdiff_t>(at));
    };
    dithered(at_big, big.size(), width, {});
    dithered(at_tile, tile.size(), 16, searched_torus);
    dithered(at_frame, frame.size(), 24, ordered);
    const index_table table = index_table_of(build_maptable(old_colours, new_colours, choices));
    for (std::size_t i = 0; i < 3; ++i) expected[at_plain + i] = table[1 + i];
    for (std::size_t i = 0; i < 256 * 6; i += 6) {  // the MAS lump's new colours
        const colour& c = new_colours[i / 6];
        const std::size_t at = 12 + 4 + 7 + i;
        expected[at] = c.red, expected[at + 2] = c.green, expected[at + 4] = c.blue;
        expected[at + 1] = expected[at + 3] = expected[at + 5] = 0;
    }
    for (const unsigned threads : {1u, 2u, 3u, 8u}) {
        const rewrite_dither plan{old_colours, new_colours, choices, 0.75, lumps, threads};
        for (const pass_threads pass : testing::every_pass_threads) {
            const dithered_run got = run(archive, plan, pass);
            ASSERT_EQ(got.result, status::ok) << threads;
            EXPECT_EQ(got.output, expected)
                << threads << " threads, pass " << static_cast<int>(pass);
        }
    }
}

TEST(DitheredLumps, ALumpNotAsPlannedIsAReadError) {
    const palette old_colours = testing::grey_ramp();
    const palette new_colours = blue_to_red();
    const bytes art = ramp(20, 5);
    const bytes archive = archive_builder()
                              .lump("palette.mas", testing::palette_block_data(old_colours))
                              .lump("art.mxs", art)
                              .build();
    const std::size_t at = 12 + 4 + 1543 + 8 + 4;
    const struct {
        const char* fault;
        dithered_lump lump;
    } cases[] = {
        {"a size the walk did not see", {at, art.size() - 1, 20, {}}},
        {"past the archive's end", {archive.size() - 10, art.size(), 20, {}}},
    };
    for (const auto& c : cases) {
        const rewrite_dither plan{old_colours, new_colours, {}, 0.75, {c.lump}, 2};
        EXPECT_EQ(run(archive, plan, pass_threads::none).result, status::read_error) << c.fault;
    }
}

}  // namespace
}  // namespace zuk
