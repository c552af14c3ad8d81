#include "archive/rewrite.h"

#include <gtest/gtest.h>

#include "console/console_progress.h"
#include "console/faults.h"
#include "io/block_pass.h"
#include "memory_files.h"
#include "palette/bestfit.h"
#include "palette/palette_block.h"
#include "pass_runs.h"
#include "scratch_dir.h"
#include "test_fixtures.h"
#include "tool_runs.h"

namespace zuk {
namespace {

// The lines of the walk, on the console that the tests capture.
console_progress progress;

using testing::archive_builder;
using testing::bytes;

using walk_run = testing::pass_run;

// The rewrite with the message of a fault that ends it, under every way of
// moving the blocks.
// The old colours reversed: index i becomes 255 - i.
const palette old_palette = testing::distinct_palette();
const palette new_palette = testing::reversed(old_palette);
const index_table& reversing() {
    static const index_table table = index_table_of(build_maptable(old_palette, new_palette, {}));
    return table;
}

walk_run walk(const bytes& archive) {
    return testing::run_pass(archive, [](block_pass& pass) {
        lump_header lump;
        const status result = remap_zuk_file_pixels(pass, reversing(), new_palette, lump, progress);
        write_fault(result, {.input = "in.zuk", .output = "out.zuk", .lump = lump.name});
        return result;
    });
}

class Rewrite : public ::testing::Test {};

TEST_F(Rewrite, EachKindGoesToItsHandlerAndEverythingElseIsCopied) {
    const bytes old_block = testing::palette_block_data(old_palette, 0x42);
    const bytes new_block = testing::palette_block_data(new_palette, 0x42);
    const bytes pal_data = {1, 2, 3, 4, 5, 6, 7, 0, 1, 255};
    const walk_run run = walk(archive_builder()
                                  .lump("Palette.mas", old_block)
                                  .lump("notes.txt", {0, 1, 2})
                                  .lump("hero.mxs", {0, 1, 2})
                                  .lump("floor.til", {10, 20})
                                  .lump("sky.pal", pal_data)
                                  .lump("empty", {})
                                  .lump("xmas", old_block)
                                  .build());
    EXPECT_EQ(run.result, status::ok);
    EXPECT_EQ(run.console,
              "translating mas 1543\n"
              "copying NOTES.TXT (3 bytes) \n"
              "translating mxs/til 3\n"
              "translating mxs/til 2\n"
              "translating pal 10\n"
              "copying EMPTY (0 bytes) \n"
              "translating mas 1543\n");
    const bytes expected = archive_builder()
                               .lump("Palette.mas", new_block)
                               .lump("notes.txt", {0, 1, 2})
                               .lump("hero.mxs", {255, 254, 253})
                               .lump("floor.til", {245, 235})
                               .lump("sky.pal", {1, 2, 3, 4, 5, 6, 7, 255, 254, 0})
                               .lump("empty", {})
                               .lump("xmas", new_block)
                               .build();
    EXPECT_EQ(run.output, expected);
}

TEST_F(Rewrite, AnEmptyArchiveGivesAnEmptyOutputAndStillBuildsTheTable) {
    const walk_run run = walk({});
    EXPECT_EQ(run.result, status::ok);
    EXPECT_EQ(run.console, "");
    EXPECT_TRUE(run.output.empty());
    EXPECT_EQ(build_maptable(old_palette, new_palette, {})[0], 255);
}

TEST_F(Rewrite, FaultsStopTheWalkKeepingWhatWasWritten) {
    const bytes good = archive_builder().lump("a.txt", {1, 2}).build();
    const struct {
        const char* what;
        bytes archive;
        status result;
        std::string console;
        bytes output;
    } cases[] = {
        {"name too long", archive_builder(good).raw(bytes(60, 'n')).build(), status::name_too_long,
         "copying A.TXT (2 bytes) \nERROR: bad ZUK file (lump name too long)\n",
         archive_builder(good).raw(bytes(50, 'n')).build()},
        {"cut short in a name", archive_builder(good).raw({'b', 'c'}).build(), status::cut_short,
         "copying A.TXT (2 bytes) \nERROR: bad ZUK file (lump BC is cut short)\n",
         archive_builder(good).raw({'b', 'c'}).build()},
        {"cut short in a size field", archive_builder(good).raw({'b', 0, 0, 0, 0}).build(),
         status::cut_short, "copying A.TXT (2 bytes) \nERROR: bad ZUK file (lump B is cut short)\n",
         archive_builder(good).raw({'b', 0, 0, 0, 0}).build()},
        {"other lump longer than the rest", archive_builder().lump("a.txt", 9, {1, 2}).build(),
         status::cut_short,
         "copying A.TXT (9 bytes) \nERROR: bad ZUK file (lump A.TXT is cut short)\n",
         archive_builder().lump("a.txt", 9, {1, 2}).build()},
        {"negative size copies nothing", archive_builder().lump("a", -2, {}).build(), status::ok,
         "copying A (-2 bytes) \n", archive_builder().lump("a", -2, {}).build()},
        {"MAS lump too small", archive_builder(good).lump("b.mas", bytes(100)).build(),
         status::too_small,
         "copying A.TXT (2 bytes) \nERROR: bad ZUK file (lump B.MAS is too small)\n",
         archive_builder(good).lump("b.mas", 100, {}).build()},
        {"PAL lump too small", archive_builder().lump("b.pal", bytes(6)).build(), status::too_small,
         "ERROR: bad ZUK file (lump B.PAL is too small)\n",
         archive_builder().lump("b.pal", 6, {}).build()},
        {"MXS lump cut short", archive_builder().lump("b.mxs", 5, {0, 1}).build(),
         status::cut_short,
         "translating mxs/til 5\nERROR: bad ZUK file (lump B.MXS is cut short)\n",
         archive_builder().lump("b.mxs", 5, {255, 254}).build()},
    };
    for (const auto& c : cases) {
        const walk_run run = walk(c.archive);
        EXPECT_EQ(run.result, c.result) << c.what;
        EXPECT_EQ(run.console, c.console) << c.what;
        EXPECT_EQ(run.output, c.output) << c.what;
    }
}

TEST_F(Rewrite, AFailedWriteEndsTheWalkAtTheSamePointWhoeverWrites) {
    // Lumps of 200 KiB (204810 bytes with their headers) on a stream that
    // takes no writes. The first block's write fails; the walk knows it
    // sixteen blocks on, whichever thread wrote it: in the 21st lump, the
    // first to end past the sixteenth block's end at 4 MiB.
    const bytes pixels(200 * 1024, 3);
    archive_builder archive;
    for (char name = 'a'; name < 'a' + 24; ++name)
        archive.lump(std::string(1, name) + ".mxs", pixels);
    std::string line = "translating mxs/til 204800\n";
    std::string expected;
    for (int i = 0; i < 21; ++i) expected += line;
    testing::scratch_dir dir;
    for (const pass_threads threads : testing::every_pass_threads) {
        const auto input = testing::memory_input(archive.build());
        const testing::file_ptr refusing = testing::unwritable_stream(dir);
        testing::console_capture console;
        block_pass pass(input.get(), refusing.get(), threads);
        lump_header lump;
        EXPECT_EQ(remap_zuk_file_pixels(pass, reversing(), new_palette, lump, progress),
                  status::write_error);
        EXPECT_FALSE(pass.finish());
        EXPECT_EQ(console.text(), expected) << static_cast<int>(threads);
    }
    // A disk without room for the whole output is known at the first lump,
    // and the output stays empty.
    const auto no_room = [](std::FILE*, std::uint64_t) { return output_space::no_room; };
    for (const pass_threads threads : testing::every_pass_threads) {
        const auto input = testing::memory_input(archive.build());
        const auto output = testing::memory_output();
        testing::console_capture console;
        block_pass pass(input.get(), output.get(), threads, no_room);
        lump_header lump;
        EXPECT_EQ(remap_zuk_file_pixels(pass, reversing(), new_palette, lump, progress),
                  status::write_error);
        EXPECT_FALSE(pass.finish());
        EXPECT_EQ(console.text(), line) << static_cast<int>(threads);
        EXPECT_TRUE(testing::contents(output.get()).empty());
    }
    // A short archive's only block goes out at the end, and fails there.
    const auto input = testing::memory_input(archive_builder().lump("a.mxs", bytes(1000)).build());
    const testing::file_ptr refusing = testing::unwritable_stream(dir);
    testing::console_capture console;
    block_pass pass(input.get(), refusing.get(), pass_threads::none);
    lump_header lump;
    EXPECT_EQ(remap_zuk_file_pixels(pass, reversing(), new_palette, lump, progress), status::ok);
    EXPECT_FALSE(pass.finish());
}

}  // namespace
}  // namespace zuk
