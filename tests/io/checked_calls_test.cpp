// The seam every call that can fail goes through: which calls a plan
// counts and fails, that a write it failed is not forgotten by the stream's
// next flush, and that no file outside src/io/ writes but through it.
#include "io/checked_calls.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "memory_files.h"
#include "scratch_dir.h"

namespace zuk {
namespace {

// Whether each call of `calls`, in turn, failed under `plan`.
std::vector<bool> failures(io_fault_plan& plan, const std::vector<io_call>& calls) {
    set_io_fault_plan(&plan);
    std::vector<bool> failed;
    for (const io_call call : calls) failed.push_back(call_fails(call));
    set_io_fault_plan(nullptr);
    return failed;
}

TEST(CheckedCalls, APlanFailsItsCallAloneOrEveryOneFromIt) {
    using enum io_call;
    const std::vector<io_call> calls = {open, console, read, write, console, close, rename};
    const struct {
        const char* what;
        std::uint64_t fail_at;
        bool persistent, console;
        std::vector<bool> failed;
    } cases[] = {
        {"the third file call", 3, false, false, {0, 0, 0, 1, 0, 0, 0}},
        {"every file call from the third", 3, true, false, {0, 0, 0, 1, 0, 1, 1}},
        {"the second console write", 2, false, true, {0, 0, 0, 0, 1, 0, 0}},
        {"every console write from the first", 1, true, true, {0, 1, 0, 0, 1, 0, 0}},
        {"none", 0, true, false, {0, 0, 0, 0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        io_fault_plan plan;
        plan.fail_at = c.fail_at;
        plan.error = ENOSPC;
        plan.persistent = c.persistent;
        plan.console = c.console;
        errno = 0;
        EXPECT_EQ(failures(plan, calls), c.failed) << c.what;
        EXPECT_EQ(plan.counted.load(), c.console ? 2u : 5u) << c.what;
        if (c.fail_at > 0) {
            EXPECT_EQ(plan.failed, c.console ? console : write) << c.what;
            EXPECT_EQ(errno, ENOSPC) << c.what;
        }
    }
}

// The plan keeps the file of the call that failed, as the caller named it
// or as the system knows the stream's.
TEST(CheckedCalls, APlanKnowsTheFileOfTheCallThatFailed) {
    io_fault_plan plan;
    plan.fail_at = 2;
    plan.error = EIO;
    set_io_fault_plan(&plan);
    EXPECT_FALSE(call_fails(io_call::open, "game.zuk"));
    EXPECT_TRUE(call_fails(io_call::open, "new.mas"));
    set_io_fault_plan(nullptr);
    EXPECT_EQ(plan.failed_file, "new.mas");
#ifdef __linux__
    testing::scratch_dir dir;
    const std::string path = dir.write("out.bin", {});
    std::FILE* stream = std::fopen(path.c_str(), "wb");
    ASSERT_NE(stream, nullptr);
    io_fault_plan on_stream;
    on_stream.fail_at = 1;
    on_stream.error = ENOSPC;
    set_io_fault_plan(&on_stream);
    EXPECT_FALSE(write_bytes(stream, "abc", 3));
    set_io_fault_plan(nullptr);
    std::fclose(stream);
    EXPECT_EQ(std::filesystem::path(on_stream.failed_file), std::filesystem::canonical(path));
#endif
}

TEST(CheckedCalls, AWriteTheSeamFailedFailsTheStreamsNextFlush) {
    for (const bool console : {false, true}) {
        const testing::file_ptr stream = testing::memory_output();
        io_fault_plan plan;
        plan.fail_at = 1;
        plan.error = EIO;
        plan.console = console;
        set_io_fault_plan(&plan);
        const bool written = console ? print_text(stream.get(), "%d colours\n", 256)
                                     : write_bytes(stream.get(), "abc", 3);
        const bool flushed = console ? flush_text(stream.get()) : flush_stream(stream.get());
        set_io_fault_plan(nullptr);
        EXPECT_FALSE(written) << console;
        EXPECT_FALSE(flushed) << "a flush after a failed write succeeded, console " << console;
        // A plan set again starts afresh.
        EXPECT_TRUE(console ? flush_text(stream.get()) : flush_stream(stream.get())) << console;
        EXPECT_TRUE(testing::contents(stream.get()).empty()) << console;
    }
}

TEST(CheckedCalls, ALongTextIsPrintedWhole) {
    const testing::file_ptr stream = testing::memory_output();
    const std::string name(5000, 'n');
    ASSERT_TRUE(print_text(stream.get(), "wrote %s\n", name.c_str()));
    ASSERT_TRUE(flush_text(stream.get()));
    const testing::bytes written = testing::contents(stream.get());
    EXPECT_EQ(std::string(written.begin(), written.end()), "wrote " + name + "\n");
}

// The text of a C++ file with its comments, string literals and character
// literals blanked out, so that only code is searched.
std::string code_of(const std::string& text) {
    std::string code = text;
    const auto blank = [&](std::size_t from, std::size_t end) {
        end = std::min(end, code.size());
        for (std::size_t i = from; i < end; ++i)
            if (code[i] != '\n') code[i] = ' ';
        return end;
    };
    for (std::size_t i = 0; i < code.size();) {
        if (code.compare(i, 2, "//") == 0) {
            i = blank(i, code.find('\n', i));
        } else if (code.compare(i, 2, "/*") == 0) {
            i = blank(i, code.find("*/", i) + 2);
        } else if (code.compare(i, 3, "R\"(") == 0) {
            i = blank(i, code.find(")\"", i) + 2);
        } else if (code[i] == '"' || code[i] == '\'') {
            std::size_t end = i + 1;
            while (end < code.size() && code[end] != code[i]) end += code[end] == '\\' ? 2 : 1;
            i = blank(i, end + 1);
        } else {
            ++i;
        }
    }
    return code;
}

bool is_word_byte(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// Each call of one of `names` in `code` (a function called, or a stream
// named), not a member's of the same name: "line N: NAME".
std::vector<std::string> calls_in(const std::string& code, const std::vector<std::string>& names) {
    std::vector<std::string> found;
    for (const std::string& name : names) {
        for (std::size_t at = code.find(name); at != std::string::npos;
             at = code.find(name, at + 1)) {
            const std::size_t end = at + name.size();
            if ((at > 0 && is_word_byte(code[at - 1])) ||
                (end < code.size() && is_word_byte(code[end]))) {
                continue;
            }
            std::size_t before = at;
            while (before > 0 && code[before - 1] == ' ') --before;
            if (before > 0 && (code[before - 1] == '.' || code[before - 1] == '>')) continue;
            std::size_t after = end;
            while (after < code.size() && code[after] == ' ') ++after;
            const bool stream = name.starts_with("std::");
            if (!stream && (after == code.size() || code[after] != '(')) continue;
            const auto line = std::count(code.begin(), code.begin() + static_cast<long>(at), '\n');
            found.push_back("line " + std::to_string(line + 1) + ": " + name);
        }
    }
    return found;
}

TEST(CheckedCalls, NoFileOutsideTheIoLayerWritesButThroughThem) {
    const std::vector<std::string> writes = {
        "fwrite",    "fputs",     "fprintf",   "vfprintf",   "printf",        "vprintf",
        "puts",      "putc",      "putchar",   "fputc",      "fflush",        "write",
        "pwrite",    "writev",    "dprintf",   "vdprintf",   "fputws",        "fwprintf",
        "putwc",     "fputwc",    "_write",    "WriteFile",  "WriteConsoleA", "WriteConsoleW",
        "std::cout", "std::cerr", "std::clog", "std::wcout", "std::wcerr"};
    // What the search finds, so that it can find the calls that matter.
    EXPECT_EQ(calls_in(code_of("a.write(x); b->write(x); // fputs(x)\n\"fwrite(\"; fflush (f);\n"
                               "std::fprintf(stderr, \"x\"); std::cerr << 1; write_text(f, x);"),
                       writes),
              (std::vector<std::string>{"line 3: fprintf", "line 2: fflush", "line 3: std::cerr"}));
    const std::filesystem::path source = std::filesystem::path(ZUK_SOURCE_DIR) / "src";
    std::vector<std::string> direct;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(source)) {
        const std::filesystem::path relative = std::filesystem::relative(entry.path(), source);
        if (!entry.is_regular_file() || *relative.begin() == "io") continue;
        const std::string extension = entry.path().extension().string();
        if (extension != ".cpp" && extension != ".h") continue;
        std::ifstream file(entry.path(), std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(file)),
                               std::istreambuf_iterator<char>());
        for (const std::string& call : calls_in(code_of(text), writes))
            direct.push_back("src/" + relative.generic_string() + " " + call);
    }
    EXPECT_TRUE(direct.empty()) << "writes that go around io/checked_calls:\n"
                                << ::testing::PrintToString(direct);
}

}  // namespace
}  // namespace zuk
