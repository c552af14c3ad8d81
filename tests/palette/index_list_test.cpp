#include "palette/index_list.h"

#include <gtest/gtest.h>

namespace zuk {
namespace {

index_set of(std::initializer_list<std::pair<int, int>> ranges) {
    index_set set;
    for (const auto& [low, high] : ranges) {
        for (int i = low; i <= high; ++i) set.set(static_cast<std::size_t>(i));
    }
    return set;
}

TEST(IndexList, ReadsNumbersAndRanges) {
    const struct {
        const char* text;
        index_set indices;
    } cases[] = {
        {"0", of({{0, 0}})},           {"0,247", of({{0, 0}, {247, 247}})},
        {"224-255", of({{224, 255}})}, {"0-191,255", of({{0, 191}, {255, 255}})},
        {"5-5,3,4", of({{3, 5}})},     {"007", of({{7, 7}})},
        {"0-255", index_set().set()},
    };
    for (const auto& c : cases) {
        const list_result result = parse_index_list(c.text);
        EXPECT_EQ(result.fault, list_fault::none) << c.text;
        EXPECT_EQ(result.indices, c.indices) << c.text;
    }
}

TEST(IndexList, NamesTheBadPart) {
    const struct {
        const char* text;
        list_fault fault;
        const char* part;
    } cases[] = {
        {"", list_fault::empty, ""},
        {"256", list_fault::out_of_range, "256"},
        {"0,1-300", list_fault::out_of_range, "1-300"},
        {"99999999999999", list_fault::out_of_range, "99999999999999"},
        {"1,,2", list_fault::malformed, ""},
        {"1,", list_fault::malformed, ""},
        {"a", list_fault::malformed, "a"},
        {"10-5", list_fault::malformed, "10-5"},
        {"-5", list_fault::malformed, "-5"},
        {"5-", list_fault::malformed, "5-"},
        {"1-2-3", list_fault::malformed, "1-2-3"},
        {" 5", list_fault::malformed, " 5"},
        {"+5", list_fault::malformed, "+5"},
        {"x-300", list_fault::malformed, "x-300"},
    };
    for (const auto& c : cases) {
        const list_result result = parse_index_list(c.text);
        EXPECT_EQ(result.fault, c.fault) << c.text;
        EXPECT_EQ(result.bad_part, c.part) << c.text;
    }
}

TEST(IndexList, WritesTheShortestList) {
    EXPECT_EQ(index_list_text(of({{0, 199}})), "0-199");
    EXPECT_EQ(index_list_text(of({{0, 0}, {2, 3}, {255, 255}})), "0,2-3,255");
    EXPECT_EQ(index_list_text(index_set()), "");
}

// --map's pairs: in the order written, a range down as well as up, one new
// entry for many old ones; and the part at fault.
TEST(IndexList, ReadsAMapOfOldEntriesToNewOnes) {
    using pairs = std::vector<std::pair<int, int>>;
    const struct {
        const char* text;
        pairs mapped;
    } maps[] = {
        {"37=12", {{37, 12}}},
        {"112-115=176-179", {{112, 176}, {113, 177}, {114, 178}, {115, 179}}},
        {"112-114=179-177", {{112, 179}, {113, 178}, {114, 177}}},
        {"5,9,2=0-2", {{5, 0}, {9, 1}, {2, 2}}},
        {"1-3=200", {{1, 200}, {2, 200}, {3, 200}}},
    };
    for (const auto& c : maps) {
        const map_result result = parse_index_map(c.text);
        EXPECT_EQ(result.fault, map_fault::none) << c.text;
        EXPECT_EQ(result.pairs, c.mapped) << c.text;
    }
    const struct {
        const char* text;
        map_fault fault;
        const char* part;
    } faults[] = {
        {"37", map_fault::malformed, "37"},
        {"1=2=3", map_fault::malformed, "1=2=3"},
        {"=12", map_fault::malformed, "=12"},
        {"37=", map_fault::malformed, "37="},
        {"a=1", map_fault::malformed, "a"},
        {"1=2,,3", map_fault::malformed, "1=2,,3"},
        {"1-300=5", map_fault::out_of_range, "1-300"},
        {"1=256", map_fault::out_of_range, "256"},
        {"1-4=5-6", map_fault::lengths_differ, "1-4=5-6"},
    };
    for (const auto& c : faults) {
        const map_result result = parse_index_map(c.text);
        EXPECT_EQ(result.fault, c.fault) << c.text;
        EXPECT_EQ(result.bad_part, c.part) << c.text;
    }
    const map_result uneven = parse_index_map("1-4=5-6");
    EXPECT_EQ(uneven.old_count, 4u);
    EXPECT_EQ(uneven.new_count, 2u);
}

}  // namespace
}  // namespace zuk
