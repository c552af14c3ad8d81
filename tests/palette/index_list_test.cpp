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

}  // namespace
}  // namespace zuk
