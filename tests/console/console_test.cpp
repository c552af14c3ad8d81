// What a name looks like on the console: escaped on a terminal, each byte
// that could steer it as \xNN; byte for byte into a file or a pipe.
#include "console/console.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "tool_runs.h"

namespace zuk {
namespace {

// Every byte but NUL, alone and between two letters: the C0 controls
// (0x01-0x1F), DEL (0x7F) and the C1 controls (0x80-0x9F) escaped, each in
// two lower-case hex digits, and every other byte as it is (UTF-8's bytes
// from 0xA0 on among them).
TEST(Console, EveryByteThatSteersATerminalIsEscaped) {
    for (int b = 1; b < 256; ++b) {
        const std::string alone(1, static_cast<char>(b));
        const bool steers = b < 0x20 || (b >= 0x7F && b <= 0x9F);
        char hex[8];
        std::snprintf(hex, sizeof hex, "\\x%02x", b);
        const std::string expected = steers ? std::string(hex) : alone;
        EXPECT_EQ(escaped_text(alone.c_str()), expected) << b;
        EXPECT_EQ(escaped_text(("a" + alone + "z").c_str()), "a" + expected + "z") << b;
    }
    EXPECT_EQ(escaped_text("\x1b]0;PWNED\x07\x9b"
                           "2J"),
              "\\x1b]0;PWNED\\x07\\x9b2J");
}

// zukpal's console shows a backslash before an x as \x5c, so that a name
// holding the characters \x1b cannot pass for one holding the byte; any
// other backslash, as in a Windows path, stays as it is, and zukremap's
// console keeps them all.
TEST(Console, ABackslashBeforeAnXIsEscapedForZukpal) {
    const struct {
        const char* text;
        const char* zukpal;
        const char* zukremap;
    } cases[] = {
        {"a\x1b.zuk", "a\\x1b.zuk", "a\\x1b.zuk"},
        {"a\\x1b.zuk", "a\\x5cx1b.zuk", "a\\x1b.zuk"},
        {"C:\\art\\hero.png", "C:\\art\\hero.png", "C:\\art\\hero.png"},
        {"\\\\x\\", "\\\\x5cx\\", "\\\\x\\"},
        {"x\\X", "x\\X", "x\\X"},
    };
    for (const auto& c : cases) {
        set_backslash_x_escaped(true);
        EXPECT_EQ(escaped_text(c.text), c.zukpal) << c.text;
        set_backslash_x_escaped(false);
        EXPECT_EQ(escaped_text(c.text), c.zukremap) << c.text;
    }
}

TEST(Console, IntoAFileANameIsShownAsItIs) {
    const testing::console_capture capture;
    const std::string name = "\x1b[31m\x9f\xc3\xa9";
    EXPECT_EQ(shown_text(name.c_str()), name);
    std::string buffer;
    EXPECT_STREQ(shown_name(name.c_str(), buffer), name.c_str());
}

}  // namespace
}  // namespace zuk
