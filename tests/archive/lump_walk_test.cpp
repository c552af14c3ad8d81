#include "archive/lump_walk.h"

#include <gtest/gtest.h>

#include "archive_builder.h"
#include "io/byte_reader.h"
#include "scratch.h"

namespace zuk {
namespace {

using testing::archive_builder;
using testing::bytes;

struct walk_result {
    status result;
    std::string visits;
    std::string console;
};

walk_result walk(const bytes& archive) {
    const auto input = testing::memory_input(archive);
    testing::console_capture console;
    byte_reader in(input.get());
    std::string visits;
    const status result = walk_lumps(in, [&](std::uint64_t offset, const lump_header& lump) {
        visits += std::to_string(offset) + " " + lump.name + " " + std::to_string(lump.size) + ";";
    });
    return {result, visits, console.text()};
}

TEST(LumpWalk, VisitsEveryWholeLumpAtItsOffset) {
    const walk_result run = walk(archive_builder()
                                     .lump("a.txt", bytes(3))
                                     .lump("b.pal", bytes(7))
                                     .lump("c.mas", bytes(1543))
                                     .lump("", {})
                                     .build());
    EXPECT_EQ(run.result, status::ok);
    // a.txt: 6 name bytes, 4 size bytes, 3 data bytes; and so on.
    EXPECT_EQ(run.visits, "0 A.TXT 3;13 B.PAL 7;30 C.MAS 1543;1583  0;");
    EXPECT_EQ(run.console, "");
}

TEST(LumpWalk, StopsAtADamagedLumpAfterTheWholeOnes) {
    const bytes good = archive_builder().lump("a", {1}).build();
    const struct {
        const char* what;
        bytes archive;
        status result;
        std::string console;
    } cases[] = {
        {"cut short", archive_builder(good).lump("b.til", 9, {1}).build(), status::cut_short,
         "ERROR: bad ZUK file (lump B.TIL is cut short)\n"},
        {"MAS too small", archive_builder(good).lump("b.mas", bytes(1542)).build(), status::too_small,
         "ERROR: bad ZUK file (lump B.MAS is too small)\n"},
        {"PAL too small", archive_builder(good).lump("b.pal", -1, {}).build(), status::too_small,
         "ERROR: bad ZUK file (lump B.PAL is too small)\n"},
        {"name too long", archive_builder(good).raw(bytes(51, 'x')).build(), status::name_too_long,
         "ERROR: bad ZUK file (lump name too long)\n"},
    };
    for (const auto& c : cases) {
        const walk_result run = walk(c.archive);
        EXPECT_EQ(run.result, c.result) << c.what;
        EXPECT_EQ(run.visits, "0 A 1;") << c.what;
        EXPECT_EQ(run.console, c.console) << c.what;
    }
}

}  // namespace
}  // namespace zuk
