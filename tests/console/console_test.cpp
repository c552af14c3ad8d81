// What a name looks like on the console: escaped on a terminal, each byte
// that could steer it as \xNN; byte for byte into a file or a pipe.
#include "console/console.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "console/progress_line.h"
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
    testing::console_capture capture;
    const std::string name = "\x1b[31m\x9f\xc3\xa9";
    write_message(message(message_kind::note, "%s\n", outside(name)));
    write_message(walk_line{"copying ", name.c_str(), 3, " bytes) "});
    console_release();
    EXPECT_EQ(capture.text(), name + "\ncopying " + name + " (3 bytes) \n");
}

// A message keeps where each text from outside stands in it, through a
// message made part of another, so that the writer escapes those alone; a
// quiet console leaves out every message but the faults and the answers.
TEST(Message, KeepsItsTextsFromOutsideAndIsLeftOutByAQuietConsoleButAFault) {
    message names(message_kind::fault);
    names.add("%s", outside("a\\x")).add(" and %s", outside(std::string("b")));
    const message said(message_kind::fault, "said: %d%% of %s in %s: %-4s|%.1f\n", 50, names,
                       outside("c"), "x", 2.25);
    EXPECT_EQ(said.text(), "said: 50% of a\\x and b in c: x   |2.2\n");
    const std::vector<message::part> parts = said.outside_parts();
    ASSERT_EQ(parts.size(), 3u);
    EXPECT_EQ(said.text().substr(parts[0].at, parts[0].size), "a\\x");
    EXPECT_EQ(said.text().substr(parts[1].at, parts[1].size), "b");
    EXPECT_EQ(said.text().substr(parts[2].at, parts[2].size), "c");

    testing::console_capture capture;
    set_console_quiet(true);
    for (const message_kind kind :
         {message_kind::note, message_kind::fault, message_kind::data, message_kind::answer}) {
        write_message(message(kind, "%d\n", static_cast<int>(kind)));
    }
    write_message(walk_line{"reading mas ", nullptr, 1543, {}});
    set_console_quiet(false);
    console_release();
    EXPECT_EQ(capture.text(), std::to_string(static_cast<int>(message_kind::fault)) + "\n" +
                                  std::to_string(static_cast<int>(message_kind::answer)) + "\n");
}

}  // namespace
}  // namespace zuk

namespace zuk {
namespace {

// The progress line: the lumps done (of how many, when known), the MiB of
// the archive, the share and the time left at the pace so far.
TEST(ProgressLine, SaysHowFarTheWalkHasGotAndTheTimeLeft) {
    constexpr std::uint64_t mib = 1024 * 1024;
    const struct {
        std::uint64_t done_lumps, lumps, done_bytes, bytes;
        double elapsed;
        const char* text;
    } cases[] = {
        {1234, 30000, 256 * mib, 1024 * mib, 3.0,
         "extracting: 1234 of 30000 lumps, 256.0 of 1024.0 MiB, 25%, 0:09 left"},
        {7, 0, 512 * mib, 1024 * mib, 61.0,
         "extracting: 7 lumps, 512.0 of 1024.0 MiB, 50%, 1:01 left"},
        {0, 0, 0, 10 * mib, 0.7, "extracting: 0 lumps, 0.0 of 10.0 MiB, 0%"},
        // Headers past the data, counted or not, never show more than the archive.
        {9, 9, 11 * mib, 10 * mib, 2.0,
         "extracting: 9 of 9 lumps, 10.0 of 10.0 MiB, 100%, 0:00 left"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(progress_line::text("extracting", c.done_lumps, c.lumps, c.done_bytes, c.bytes,
                                      c.elapsed),
                  c.text);
    }
}

// Off a terminal the line is never drawn: a console in a file holds the
// command's own lines alone.
TEST(ProgressLine, IsNeverDrawnOffATerminal) {
    testing::console_capture console;
    {
        progress_line line("remapping", true, 1000, 10);
        for (int i = 0; i < 1000; ++i) line.advance(1);
    }
    EXPECT_EQ(console.text(), "");
}

}  // namespace
}  // namespace zuk
