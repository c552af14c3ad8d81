#include "archive/lump_header.h"

#include <gtest/gtest.h>

#include <climits>

#include "io/block_pass.h"
#include "memory_files.h"
#include "test_fixtures.h"

namespace zuk {
namespace {

using testing::bytes;

TEST(SizeField, HighHalfFirstEachHalfLittleEndian) {
    const struct {
        std::int32_t value;
        bytes stored;
    } cases[] = {
        {1543, {0x00, 0x00, 0x07, 0x06}},       {INT32_MIN, {0x00, 0x80, 0x00, 0x00}},
        {0x00010002, {0x01, 0x00, 0x02, 0x00}}, {-1, {0xFF, 0xFF, 0xFF, 0xFF}},
        {0x12345678, {0x34, 0x12, 0x78, 0x56}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(read_size(c.stored.data()), c.value);
        EXPECT_EQ(testing::size_field(c.value), c.stored);
    }
}

TEST(LumpKind, DecidedByTheLastThreeCharactersOfTheUpperCasedName) {
    const struct {
        const char* name;
        lump_kind kind;
    } cases[] = {
        {"PALETTE.MAS", lump_kind::master_palette},
        {"XMAS", lump_kind::master_palette},
        {"MAS", lump_kind::master_palette},
        {"HERO.MXS", lump_kind::colour_index},
        {"FLOOR.TIL", lump_kind::colour_index},
        {"PAL", lump_kind::palette_index},
        {"SKY.PAL", lump_kind::palette_index},
        {"MAS.TXT", lump_kind::other},
        {"TILE.MX", lump_kind::other},
        {"AS", lump_kind::other},
        {"", lump_kind::other},
        {"palette.mas", lump_kind::other},
    };
    for (const auto& c : cases) EXPECT_EQ(kind_of(c.name), c.kind) << '"' << c.name << '"';
}

struct header_read {
    status result;
    lump_header header;
    std::uint64_t read;  // bytes the header took from the pass
};

header_read read_header(const bytes& data) {
    const auto input = testing::memory_input(data);
    block_pass pass(input.get(), nullptr, pass_threads::none);
    header_read r{};
    r.result = read_lump_header(pass, r.header);
    r.read = pass.position();
    return r;
}

TEST(LumpHeader, UpperCasesTheNameAndKeepsTheBytesAsStored) {
    const header_read r =
        read_header(testing::archive_builder().lump("palette.mas", bytes(3)).build());
    EXPECT_EQ(r.result, status::ok);
    EXPECT_STREQ(r.header.name, "PALETTE.MAS");
    EXPECT_EQ(kind_of(r.header.name), lump_kind::master_palette);
    EXPECT_EQ(r.header.size, 3);
    EXPECT_STREQ(reinterpret_cast<const char*>(r.header.stored), "palette.mas");
    EXPECT_EQ(r.read, 16u);
}

TEST(LumpHeader, NamesUpToFortyNineCharacters) {
    const std::string longest(49, 'n');
    const header_read ok = read_header(testing::archive_builder().lump(longest, {}).build());
    EXPECT_EQ(ok.result, status::ok);
    EXPECT_EQ(std::string(ok.header.name), std::string(49, 'N'));

    // Fifty bytes without a NUL: the fault comes before a fifty-first is read.
    const header_read too_long = read_header(bytes(50, 'n'));
    EXPECT_EQ(too_long.result, status::name_too_long);
    EXPECT_EQ(too_long.read, 50u);
}

TEST(LumpHeader, TellsTheEndOfTheArchiveFromALumpCutShort) {
    EXPECT_EQ(read_header({}).result, status::archive_end);

    const header_read in_name = read_header({'a', 'b'});
    EXPECT_EQ(in_name.result, status::cut_short);
    EXPECT_STREQ(in_name.header.name, "AB");
    EXPECT_EQ(in_name.read, 2u);

    const header_read in_size = read_header({'a', 0, 0, 0, 1});
    EXPECT_EQ(in_size.result, status::cut_short);
    EXPECT_STREQ(in_size.header.name, "A");
    EXPECT_EQ(in_size.read, 5u);
}

}  // namespace
}  // namespace zuk
