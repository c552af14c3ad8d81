#include "web/json_text.h"

#include <gtest/gtest.h>

#include <cmath>

namespace zuk {
namespace {

TEST(JsonText, NestsObjectsAndArraysWithACommaBetweenValues) {
    json_text json;
    json.begin_object().key("a").number(std::int64_t{-3}).key("b").begin_array();
    json.begin_array().end_array().begin_object().end_object().boolean(true).number(2.5, 2);
    json.end_array().key("c").boolean(false).key("d").number(NAN, 1).end_object();
    EXPECT_EQ(json.text(), R"({"a":-3,"b":[[],{},true,2.50],"c":false,"d":null})");
}

TEST(JsonText, KeepsValidUtf8AndEscapesEveryOtherByte) {
    const struct {
        std::string bytes;
        std::string json;
    } cases[] = {
        {"HERO.MXS", R"("HERO.MXS")"},
        {"say \"hi\" \\ there", R"("say \"hi\" \\ there")"},
        {"tab\tnew\nline\x1b[0m\x7f", R"("tab\u0009new\u000aline\u001b[0m\u007f")"},
        // é in UTF-8 stays; é in Latin-1 (a lone 0xE9) becomes that character.
        {"caf\xc3\xa9 caf\xe9", "\"caf\xc3\xa9 caf\\u00e9\""},
        // A sequence cut short, an overlong form, a surrogate, past U+10FFFF.
        {"\xe2\x82 \xc0\xaf \xed\xa0\x80 \xf4\x90\x80\x80",
         R"("\u00e2\u0082 \u00c0\u00af \u00ed\u00a0\u0080 \u00f4\u0090\u0080\u0080")"},
        {"\xf0\x9f\x8e\xa8", "\"\xf0\x9f\x8e\xa8\""},
    };
    for (const auto& c : cases) {
        json_text json;
        json.string(c.bytes);
        EXPECT_EQ(json.text(), c.json) << c.bytes;
    }
}

}  // namespace
}  // namespace zuk
