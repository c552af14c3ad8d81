#include "archive/lump_walk.h"

#include <gtest/gtest.h>

#include "archive/lump_data.h"
#include "io/block_pass.h"
#include "memory_files.h"
#include "test_fixtures.h"

namespace zuk {
namespace {

using testing::archive_builder;
using testing::bytes;

// Writes down every lump it is handed and passes over its data; reads into
// the kinds it is given, and has what it came for at a lump named STOP.
class recording_visitor final : public lump_visitor {
  public:
    explicit recording_visitor(std::initializer_list<lump_kind> reads) : reads_(reads) {}

    bool reads_into(lump_kind kind) const override {
        return std::find(reads_.begin(), reads_.end(), kind) != reads_.end();
    }

    status visit(block_pass& pass, const lump_header& lump) override {
        visits +=
            std::to_string(lump.offset) + " " + lump.name + " " + std::to_string(lump.size) + ";";
        if (std::string(lump.name) == "STOP") return status::done;
        return pass_over(pass, byte_count(lump.size));
    }

    std::string visits;

  private:
    std::vector<lump_kind> reads_;
};

struct walk_result {
    status result;
    std::string visits;
    std::string fault_lump;
};

walk_result walk(const bytes& archive, std::initializer_list<lump_kind> reads) {
    const auto input = testing::memory_input(archive);
    block_pass pass(input.get(), nullptr, pass_threads::none);
    recording_visitor visitor(reads);
    lump_header lump;
    const status result = walk_lumps(pass, visitor, lump);
    return {result, visitor.visits, lump.name};
}

constexpr std::initializer_list<lump_kind> every_kind = {
    lump_kind::master_palette, lump_kind::colour_index, lump_kind::palette_index, lump_kind::other};

TEST(LumpWalk, VisitsEveryLumpAtItsOffset) {
    const walk_result run = walk(archive_builder()
                                     .lump("a.txt", bytes(3))
                                     .lump("b.pal", bytes(7))
                                     .lump("c.mas", bytes(1543))
                                     .lump("", {})
                                     .build(),
                                 every_kind);
    EXPECT_EQ(run.result, status::archive_end);
    // a.txt: 6 name bytes, 4 size bytes, 3 data bytes; and so on.
    EXPECT_EQ(run.visits, "0 A.TXT 3;13 B.PAL 7;30 C.MAS 1543;1583  0;");
}

TEST(LumpWalk, AVisitThatHasWhatItCameForEndsTheWalk) {
    const walk_result run =
        walk(archive_builder().lump("a", {1}).lump("stop", {2}).lump("b", {3}).build(), every_kind);
    EXPECT_EQ(run.result, status::done);
    EXPECT_EQ(run.visits, "0 A 1;7 STOP 1;");
}

TEST(LumpWalk, ChecksTheFewestBytesOnlyOfTheKindsTheVisitorReadsInto) {
    const bytes good = archive_builder().lump("a", {1}).build();
    const struct {
        const char* what;
        bytes archive;
        std::initializer_list<lump_kind> reads;
        status result;
        std::string visits;
    } cases[] = {
        {"MAS too small", archive_builder(good).lump("b.mas", bytes(1542)).build(), every_kind,
         status::too_small, "0 A 1;"},
        {"MAS of a negative size", archive_builder(good).lump("b.mas", INT32_MIN, {}).build(),
         every_kind, status::too_small, "0 A 1;"},
        {"PAL too small", archive_builder(good).lump("b.pal", -1, {}).build(), every_kind,
         status::too_small, "0 A 1;"},
        {"PAL of 6 bytes", archive_builder(good).lump("b.pal", bytes(6)).build(), every_kind,
         status::too_small, "0 A 1;"},
        {"a PAL lump not read into",
         archive_builder(good).lump("b.pal", bytes(6)).build(),
         {lump_kind::master_palette},
         status::archive_end,
         "0 A 1;7 B.PAL 6;"},
        {"an MXS lump of no bytes", archive_builder(good).lump("b.mxs", {}).build(), every_kind,
         status::archive_end, "0 A 1;7 B.MXS 0;"},
    };
    for (const auto& c : cases) {
        const walk_result run = walk(c.archive, c.reads);
        EXPECT_EQ(run.result, c.result) << c.what;
        EXPECT_EQ(run.visits, c.visits) << c.what;
    }
}

TEST(LumpWalk, StopsAtADamagedLumpAndNamesIt) {
    const bytes good = archive_builder().lump("a", {1}).build();
    const struct {
        const char* what;
        bytes archive;
        status result;
        std::string visits;
        std::string lump;
    } cases[] = {
        {"cut short in the data", archive_builder(good).lump("b.til", 9, {1}).build(),
         status::cut_short, "0 A 1;7 B.TIL 9;", "B.TIL"},
        {"cut short in a name", archive_builder(good).raw({'b', 'c'}).build(), status::cut_short,
         "0 A 1;", "BC"},
        {"name too long", archive_builder(good).raw(bytes(51, 'x')).build(), status::name_too_long,
         "0 A 1;", std::string(50, 'X')},
    };
    for (const auto& c : cases) {
        const walk_result run = walk(c.archive, every_kind);
        EXPECT_EQ(run.result, c.result) << c.what;
        EXPECT_EQ(run.visits, c.visits) << c.what;
        EXPECT_EQ(run.fault_lump, c.lump) << c.what;
    }
}

}  // namespace
}  // namespace zuk
