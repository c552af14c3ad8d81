#include "archive/palette_search.h"

#include <gtest/gtest.h>

#include "console/console_progress.h"
#include "console/faults.h"
#include "io/block_pass.h"
#include "memory_files.h"
#include "palette/palette_block.h"
#include "test_fixtures.h"
#include "tool_runs.h"

namespace zuk {
namespace {

// The lines of the walk, on the console that the tests capture.
console_progress progress;

using testing::archive_builder;
using testing::bytes;

struct search_run {
    status result;
    std::string console;
};

palette found{};

// The search with the message of a fault that ends it.
search_run search(const bytes& archive) {
    found = {};
    const auto input = testing::memory_input(archive);
    testing::console_capture console;
    block_pass pass(input.get(), nullptr, pass_threads::none);
    lump_header lump;
    const status result = read_old_palette(pass, found, lump, progress);
    write_fault(result, {.input = "in.zuk", .lump = lump.name});
    return {result, console.text()};
}

const bytes grey_block = testing::palette_block_data(testing::grey_ramp());
const bytes distinct_block = testing::palette_block_data(testing::distinct_palette());

TEST(PaletteSearch, ReadsTheFirstMasLumpOnly) {
    const search_run first = search(archive_builder()
                                        .lump("palette.mas", grey_block)
                                        .lump("other.mas", distinct_block)
                                        .build());
    EXPECT_EQ(first.result, status::ok);
    EXPECT_EQ(first.console, "reading old palette\nreading mas 1543\n");
    EXPECT_EQ(found, testing::grey_ramp());
}

TEST(PaletteSearch, SkipsTheLumpsBeforeIt) {
    bytes with_tail = distinct_block;
    with_tail.insert(with_tail.end(), 10, 0);
    const search_run run = search(archive_builder()
                                      .lump("readme.txt", bytes(12))
                                      .lump("hero.mxs", bytes(0))
                                      .lump("Game.Mas", with_tail)
                                      .build());
    EXPECT_EQ(run.result, status::ok);
    EXPECT_EQ(run.console,
              "skipping README.TXT (12 bytes)\n"
              "skipping HERO.MXS (0 bytes)\n"
              "reading old palette\n"
              "reading mas 1553\n");
    EXPECT_EQ(found, testing::distinct_palette());
}

TEST(PaletteSearch, FaultsEndTheSearchWithTheirMessages) {
    const struct {
        const char* what;
        bytes archive;
        status result;
        std::string console;
    } cases[] = {
        {"no MAS lump", archive_builder().lump("a.til", bytes(3)).lump("b", bytes(1)).build(),
         status::no_master_palette,
         "skipping A.TIL (3 bytes)\nskipping B (1 bytes)\nERROR: no MAS lump in input file "
         "in.zuk\n"},
        {"empty archive",
         {},
         status::no_master_palette,
         "ERROR: no MAS lump in input file in.zuk\n"},
        {"PAL lumps are only skipped", archive_builder().lump("a.pal", bytes(2)).build(),
         status::no_master_palette,
         "skipping A.PAL (2 bytes)\nERROR: no MAS lump in input file in.zuk\n"},
        {"negative size skips nothing",
         archive_builder().lump("a", -5, {}).lump("p.mas", grey_block).build(), status::ok,
         "skipping A (-5 bytes)\nreading old palette\nreading mas 1543\n"},
        {"name too long", bytes(60, 'x'), status::name_too_long,
         "ERROR: bad ZUK file (lump name too long)\n"},
        {"cut short in a name",
         {'a', 'b', 'c'},
         status::cut_short,
         "ERROR: bad ZUK file (lump ABC is cut short)\n"},
        {"a name holding a line end",
         {'a', '\n', 'b'},
         status::cut_short,
         "ERROR: bad ZUK file (lump A\nB is cut short)\n"},
        {"cut short in a size field",
         {'a', 0, 0},
         status::cut_short,
         "ERROR: bad ZUK file (lump A is cut short)\n"},
        {"cut short in a skipped lump", archive_builder().lump("a.txt", 10, bytes(4)).build(),
         status::cut_short,
         "skipping A.TXT (10 bytes)\nERROR: bad ZUK file (lump A.TXT is cut short)\n"},
        {"MAS lump too small", archive_builder().lump("p.mas", bytes(1542)).build(),
         status::too_small, "ERROR: bad ZUK file (lump P.MAS is too small)\n"},
        {"MAS lump negative", archive_builder().lump("p.mas", -1, grey_block).build(),
         status::too_small, "ERROR: bad ZUK file (lump P.MAS is too small)\n"},
        {"MAS lump cut short", archive_builder().lump("p.mas", 1600, grey_block).build(),
         status::cut_short,
         "reading old palette\nreading mas 1600\nERROR: bad ZUK file (lump P.MAS is cut short)\n"},
    };
    for (const auto& c : cases) {
        const search_run run = search(c.archive);
        EXPECT_EQ(run.result, c.result) << c.what;
        EXPECT_EQ(run.console, c.console) << c.what;
    }
}

}  // namespace
}  // namespace zuk
