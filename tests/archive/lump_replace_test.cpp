// One lump's data replaced, or a lump added, and every other byte kept.
#include "archive/lump_replace.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "io/block_pass.h"
#include "memory_files.h"
#include "pass_runs.h"
#include "test_fixtures.h"

namespace zuk {
namespace {

using testing::archive_builder;
using testing::bytes;

struct found {
    status result;
    lump_place place;
    lump_header lump;
};

found find(const bytes& archive, const std::string& upper_name) {
    const auto input = testing::memory_input(archive);
    block_pass pass(input.get(), nullptr, pass_threads::none);
    found f;
    f.result = find_lump(pass, upper_name, f.place, f.lump);
    return f;
}

// The archive streamed with the lump put in place, through passes moved by
// each way a pass can move its blocks: all of them give the same bytes.
bytes written_with(const bytes& archive, const lump_place& place, const std::string& name,
                   const bytes& indices) {
    bytes first;
    for (const pass_threads threads : testing::every_pass_threads) {
        const auto input = testing::memory_input(archive);
        const auto output = testing::memory_output();
        EXPECT_EQ(write_with_lump(input.get(), output.get(), threads, place, name, indices),
                  status::ok);
        const bytes out = testing::contents(output.get());
        if (threads == pass_threads::none) first = out;
        EXPECT_EQ(out, first);
    }
    return first;
}

bytes replaced(const bytes& archive, const std::string& name, const bytes& indices) {
    const found f = find(archive, name);
    EXPECT_EQ(f.result, status::ok) << name;
    return written_with(archive, f.place, name, indices);
}

// The archive of the tests, with the data of each lump given.
bytes archive_of(const bytes& hero, const bytes& sky, const bytes& extra_name = {},
                 const bytes& extra = {}) {
    archive_builder b;
    b.lump("readme.txt", {1, 2, 3})
        .lump("palette.mas", bytes(1543, 4))
        .lump("hero.mxs", hero)
        .lump("sky.pal", sky)
        .lump("HERO.MXS", {8, 8})
        .lump("end.til", {5});
    if (!extra_name.empty()) b.lump(std::string(extra_name.begin(), extra_name.end()), extra);
    return b.build();
}

TEST(LumpReplace, TheLumpsDataAndSizeChangeAndNothingElse) {
    const bytes before = archive_of({1, 2, 3, 4}, {7, 7, 7, 7, 7, 7, 7, 1, 2});
    const struct {
        const char* what;
        std::string name;
        bytes indices;
        bytes expected;
    } cases[] = {
        {"a longer MXS lump, the first of that name",
         "HERO.MXS",
         {9, 9, 9, 9, 9, 9},
         archive_of({9, 9, 9, 9, 9, 9}, {7, 7, 7, 7, 7, 7, 7, 1, 2})},
        {"a shorter one", "HERO.MXS", {6}, archive_of({6}, {7, 7, 7, 7, 7, 7, 7, 1, 2})},
        {"a PAL lump keeps its header",
         "SKY.PAL",
         {3, 3, 3},
         archive_of({1, 2, 3, 4}, {7, 7, 7, 7, 7, 7, 7, 3, 3, 3})},
        {"a lump not there is added at the end, named as given",
         "new.Til",
         {4, 5},
         archive_of({1, 2, 3, 4}, {7, 7, 7, 7, 7, 7, 7, 1, 2}, {'n', 'e', 'w', '.', 'T', 'i', 'l'},
                    {4, 5})},
    };
    for (const auto& c : cases) {
        const found f = find(before, upper_cased(c.name));
        ASSERT_EQ(f.result, status::ok) << c.what;
        EXPECT_EQ(written_with(before, f.place, c.name, c.indices), c.expected) << c.what;
    }
    EXPECT_EQ(replaced(before, "HERO.MXS", {1, 2, 3, 4}), before);

    // Lumps on both sides of it spanning several of a pass's blocks.
    bytes big(3 * block_pass::block_bytes + 5);
    for (std::size_t i = 0; i < big.size(); ++i) big[i] = static_cast<unsigned char>(i * 7);
    const auto around = [&](const bytes& hero) {
        return archive_builder()
            .lump("a.raw", big)
            .lump("hero.mxs", hero)
            .lump("b.raw", big)
            .build();
    };
    EXPECT_EQ(replaced(around({1, 2}), "HERO.MXS", bytes(block_pass::block_bytes + 3, 4)),
              around(bytes(block_pass::block_bytes + 3, 4)));
}

// With a new palette, every MAS lump carries it, before the lump and after
// it, one of them across two of a pass's blocks; their headers and tails,
// and every other byte, stay.
TEST(LumpReplace, EveryMasLumpCarriesTheNewPaletteAsTheBytesPass) {
    const palette old_colours = testing::grey_ramp();
    palette new_colours = old_colours;
    std::reverse(new_colours.begin(), new_colours.end());
    bytes tail(5, 9);
    const auto mas = [&](const palette& colours) {
        bytes data = testing::palette_block_data(colours, 3);
        data.insert(data.end(), tail.begin(), tail.end());
        return data;
    };
    // The filler puts the second MAS lump's colours across the end of the first block.
    const std::size_t before_boundary = block_pass::block_bytes - 2000;
    const auto archive = [&](const palette& colours, const bytes& hero) {
        return archive_builder()
            .lump("palette.mas", mas(colours))
            .lump("filler.raw", bytes(before_boundary, 1))
            .lump("second.mas", mas(colours))
            .lump("hero.mxs", hero)
            .lump("third.MAS", mas(colours))
            .build();
    };
    const bytes before = archive(old_colours, {1, 2, 3});
    const found f = find(before, "HERO.MXS");
    ASSERT_EQ(f.place.palette_blocks.size(), 3u);
    const std::uint64_t colours_at = f.place.palette_blocks[1] + 7;
    EXPECT_LT(colours_at, block_pass::block_bytes);
    EXPECT_GT(colours_at + 256 * 6, block_pass::block_bytes);
    for (const pass_threads threads : testing::every_pass_threads) {
        const auto input = testing::memory_input(before);
        const auto output = testing::memory_output();
        ASSERT_EQ(write_with_lump(input.get(), output.get(), threads, f.place, "HERO.MXS",
                                  bytes{7, 7}, &new_colours),
                  status::ok);
        EXPECT_EQ(testing::contents(output.get()), archive(new_colours, {7, 7}));
    }
}

TEST(LumpReplace, AnArchiveShorterThanWhenItWasWalkedIsAFault) {
    const bytes archive = archive_of({1, 2, 3, 4}, bytes(9, 7));
    const found sky = find(archive, "SKY.PAL");
    ASSERT_TRUE(sky.place.found);
    // Cut inside the PAL header.
    const auto input = testing::memory_input(
        bytes(archive.begin(), archive.begin() + static_cast<long>(sky.place.size_at) + 6));
    const auto output = testing::memory_output();
    EXPECT_EQ(write_with_lump(input.get(), output.get(), pass_threads::none, sky.place, "SKY.PAL",
                              bytes{1}),
              status::cut_short);
}

TEST(LumpReplace, FindingTellsWhereAndWhatTheLumpIs) {
    const bytes archive = archive_of({1, 2, 3, 4}, bytes(7));
    const found hero = find(archive, "HERO.MXS");
    EXPECT_TRUE(hero.place.found);
    EXPECT_EQ(hero.place.kind, lump_kind::colour_index);
    // readme.txt: 11 name bytes, 4 size bytes, 3 data; palette.mas: 12, 4, 1543; then 9 name bytes.
    EXPECT_EQ(hero.place.size_at, 11u + 4 + 3 + 12 + 4 + 1543 + 9);
    EXPECT_EQ(hero.place.data_bytes, 4u);
    EXPECT_EQ(find(archive, "PALETTE.MAS").place.kind, lump_kind::master_palette);
    EXPECT_FALSE(find(archive, "hero.mxs").place.found);  // names are looked for upper-cased

    // A damaged archive is refused wherever the lump lies.
    const found cut = find(archive_builder(archive).lump("tail.mxs", 10, {1}).build(), "HERO.MXS");
    EXPECT_EQ(cut.result, status::cut_short);
    EXPECT_STREQ(cut.lump.name, "TAIL.MXS");
    EXPECT_EQ(find(archive_builder().lump("x.pal", bytes(3)).build(), "X.PAL").result,
              status::too_small);
}

}  // namespace
}  // namespace zuk
