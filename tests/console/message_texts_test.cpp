// Every ERROR: text that the tests expect stands on one line of the
// sources, so that grep finds a message a user saw: each test's text is
// matched by the fixed parts of a format on one line of src/, its
// conversions (%s, %d, ...) standing for any file name or number.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace zuk {
namespace {

// A string literal's text, its escapes read, and the line it starts on.
struct literal {
    std::string text;
    int line = 0;
};

int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The string literals of C++ source, comments and character literals left
// out. Literals that follow each other are one, as the compiler makes them,
// where `across_lines`; otherwise only those on one line.
std::vector<literal> literals_of(const std::string& code, bool across_lines) {
    std::vector<literal> found;
    int line = 1;
    bool joinable = false;  // only blanks since the last literal ended
    for (std::size_t i = 0; i < code.size(); ++i) {
        const char c = code[i];
        if (c == '\n') {
            ++line;
            if (!across_lines) joinable = false;
            continue;
        }
        if (c == ' ' || c == '\t' || c == '\r') continue;
        if (c == '/' && i + 1 < code.size() && code[i + 1] == '/') {
            while (i < code.size() && code[i] != '\n') ++i;
            --i;
            continue;
        }
        if (c == '/' && i + 1 < code.size() && code[i + 1] == '*') {
            const std::size_t end = code.find("*/", i + 2);
            for (std::size_t j = i; j < end && j < code.size(); ++j) line += code[j] == '\n';
            i = end == std::string::npos ? code.size() : end + 1;
            continue;
        }
        // A character literal, but not a digit separator (1'000).
        if (c == '\'' && !(i > 0 && std::isalnum(static_cast<unsigned char>(code[i - 1])))) {
            for (++i; i < code.size() && code[i] != '\''; ++i) i += code[i] == '\\';
            joinable = false;
            continue;
        }
        if (c != '"') {
            joinable = false;
            continue;
        }
        std::string text;
        const int start = line;
        if (i > 0 && code[i - 1] == 'R') {
            const std::size_t open = code.find('(', i);
            std::string end(1, ')');
            end.append(code, i + 1, open - i - 1).push_back('"');
            const std::size_t close = code.find(end, open);
            text = code.substr(open + 1, close - open - 1);
            for (const char t : text) line += t == '\n';
            i = close + end.size() - 1;
        } else {
            for (++i; i < code.size() && code[i] != '"'; ++i) {
                if (code[i] != '\\') {
                    text += code[i];
                    continue;
                }
                const char e = code[++i];
                switch (e) {
                    case 'n':
                        text += '\n';
                        break;
                    case 't':
                        text += '\t';
                        break;
                    case 'r':
                        text += '\r';
                        break;
                    case 'x': {
                        int value = 0;
                        while (i + 1 < code.size() && hex_digit(code[i + 1]) >= 0)
                            value = value * 16 + hex_digit(code[++i]);
                        text += static_cast<char>(value);
                        break;
                    }
                    default:
                        if (e >= '0' && e <= '7') {
                            int value = e - '0';
                            for (int d = 0; d < 2 && code[i + 1] >= '0' && code[i + 1] <= '7'; ++d)
                                value = value * 8 + (code[++i] - '0');
                            text += static_cast<char>(value);
                        } else {
                            text += e;
                        }
                }
            }
        }
        if (joinable && !found.empty()) {
            found.back().text += text;
        } else {
            found.push_back({text, start});
        }
        joinable = true;
    }
    return found;
}

// The texts from "ERROR: " to the end of the literal: the message, and the
// lines that the test expects after it.
std::vector<std::string> error_texts_in(const std::string& text) {
    std::vector<std::string> found;
    for (std::size_t at = text.find("ERROR: "); at != std::string::npos;
         at = text.find("ERROR: ", at + 1))
        found.push_back(text.substr(at));
    return found;
}

// A format's fixed parts and its conversions, each of which stands for any text.
struct format_part {
    std::string fixed;
    bool conversion = false;
};
using format_parts = std::vector<format_part>;

format_parts parts_of(const std::string& format) {
    format_parts parts(1);
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format[i] != '%') {
            parts.back().fixed += format[i];
        } else if (i + 1 < format.size() && format[i + 1] == '%') {
            parts.back().fixed += '%';
            ++i;
        } else {
            while (i + 1 < format.size() &&
                   std::string_view("-+ #0123456789.lzh").find(format[i + 1]) !=
                       std::string_view::npos)
                ++i;
            ++i;
            parts.push_back({"", true});
            parts.push_back({});
        }
    }
    return parts;
}

// Whether the format's parts from `part` on may all make nothing: its
// conversions and line ends, which a text that a test ends early leaves out.
bool may_end_at(const format_parts& format, std::size_t part) {
    for (; part < format.size(); ++part) {
        if (format[part].fixed.find_first_not_of('\n') != std::string::npos) return false;
    }
    return true;
}

// Whether the expected text, from `at`, could be what the format makes
// from `part` on: all of it, its start (where a test adds a path after its
// text), or all of it and the lines after it. A conversion stands for any
// text, but never for all that is left of a text while fixed words follow.
bool fits(const std::string& text, std::size_t at, const format_parts& format, std::size_t part) {
    if (part == format.size()) {
        const std::string& last = format.back().fixed;
        return at == text.size() || (!last.empty() && last.back() == '\n');
    }
    const format_part& here = format[part];
    if (here.conversion) {
        for (std::size_t end = at; end <= text.size(); ++end) {
            if (fits(text, end, format, part + 1)) return true;
        }
        return false;
    }
    if (at == text.size()) return may_end_at(format, part);
    for (std::size_t i = 0; i < here.fixed.size(); ++i) {
        if (at + i == text.size()) return true;
        if (text[at + i] != here.fixed[i]) return false;
    }
    // The text ends with these words, and the test adds what follows.
    if (at + here.fixed.size() == text.size()) return true;
    return fits(text, at + here.fixed.size(), format, part + 1);
}

bool found_among(const std::string& expected, const std::vector<format_parts>& formats) {
    for (const format_parts& format : formats) {
        if (fits(expected, 0, format, 0)) return true;
    }
    return false;
}

std::string contents(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

std::vector<std::filesystem::path> sources_under(const std::filesystem::path& root) {
    std::vector<std::filesystem::path> found;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        const std::string extension = entry.path().extension().string();
        if (entry.is_regular_file() && (extension == ".cpp" || extension == ".h"))
            found.push_back(entry.path());
    }
    return found;
}

// The formats of the ERROR: texts of source code, each as it stands on one line.
std::vector<format_parts> formats_in(const std::string& code) {
    std::vector<format_parts> formats;
    for (const literal& l : literals_of(code, false)) {
        for (const std::string& text : error_texts_in(l.text)) formats.push_back(parts_of(text));
    }
    return formats;
}

TEST(MessageTexts, EveryErrorTheTestsExpectStandsOnOneLineOfTheSource) {
    // What the search finds, so that it finds what matters: a text split
    // across two lines is found only by the tests' side, which joins them.
    const std::string code =
        "say(\"ERROR: couldn't open %s%s\\n\", // \"ERROR: no\"\n"
        "    \"ERROR: split \" \"here\", 'x', 1'000);\n"
        "f(\"ERROR: cut \"\n  \"across\");\n";
    const std::vector<literal> one_line = literals_of(code, false);
    ASSERT_EQ(one_line.size(), 4u);
    EXPECT_EQ(one_line[0].text, "ERROR: couldn't open %s%s\n");
    EXPECT_EQ(one_line[1].text, "ERROR: split here");
    EXPECT_EQ(one_line[2].text, "ERROR: cut ");
    EXPECT_EQ(literals_of(code, true).back().text, "ERROR: cut across");
    const std::vector<format_parts> formats = formats_in(code);
    EXPECT_TRUE(found_among("ERROR: couldn't open /tmp/a\nb: No such file\nusage: x\n", formats));
    EXPECT_TRUE(found_among("ERROR: couldn't open ", formats));
    EXPECT_TRUE(found_among("ERROR: split here", formats));
    EXPECT_FALSE(found_among("ERROR: cut across", formats));
    EXPECT_FALSE(found_among("ERROR: couldn't read x\n", formats));
    EXPECT_FALSE(found_among("ERROR: split there", formats));

    const std::filesystem::path root = ZUK_SOURCE_DIR;
    std::vector<format_parts> sources;
    for (const std::filesystem::path& path : sources_under(root / "src")) {
        const std::vector<format_parts> more = formats_in(contents(path));
        sources.insert(sources.end(), more.begin(), more.end());
    }
    std::set<std::string> missing;
    std::size_t expected = 0;
    for (const std::filesystem::path& path : sources_under(root / "tests")) {
        if (path.filename() == "message_texts_test.cpp") continue;
        for (const literal& l : literals_of(contents(path), true)) {
            for (const std::string& text : error_texts_in(l.text)) {
                ++expected;
                if (!found_among(text, sources)) {
                    missing.insert(std::filesystem::relative(path, root).generic_string() +
                                   " line " + std::to_string(l.line) + ": " + text);
                }
            }
        }
    }
    EXPECT_GT(expected, 0u);
    EXPECT_TRUE(missing.empty()) << "texts that no line of src/ makes:\n"
                                 << ::testing::PrintToString(missing);
}

}  // namespace
}  // namespace zuk
