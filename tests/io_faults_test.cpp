// Every command of both tools with its Nth call to the system failing, for
// every N up to the number of calls the command makes: opening, reading,
// writing, renaming and closing a file, and reserving room for one, with EIO
// and with ENOSPC, that call alone and (persistent) every call from it on.
// A run that fails ends with an ERROR: line that names the file of the call
// that failed, and -1 for zukremap, 1 for zukpal (zukpal's with the reason
// injected, zukremap's as it always was), and leaves every input and every
// old output as they were, and no temporary file; zukremap keeps what it
// wrote, as documented, and extract --all the files it wrote whole before
// the failure. A run that the fault does not stop (a failed close of a file
// only read, a reservation that is not taken) does exactly what it does
// without it. Then each of the console's writes fails alone: the files are
// written all the same, and for report and list, whose console is the
// product, the run ends with 1.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "archive_cases.h"
#include "io/checked_calls.h"
#include "png_files.h"
#include "scratch_dir.h"
#include "test_fixtures.h"
#include "tool_runs.h"

namespace zuk {
namespace {

using testing::archive_builder;
using testing::bytes;

// Every file of the folder, below it too, by its path relative to it.
std::map<std::string, bytes> files_in(const std::filesystem::path& root) {
    // Keys use forward slashes on every platform, so that they match names such as
    // "art/hero.mxs.png" in the fixture's map. Folders are left out: an empty one makes no
    // difference to a comparison.
    std::map<std::string, bytes> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        if (entry.is_regular_file()) {
            files[std::filesystem::relative(entry.path(), root).generic_string()] =
                testing::read_file(entry.path().string());
        }
    }
    return files;
}

// A leading dot is the mark of a temporary file here, which works because no input or output in
// these tests has a name that begins with one.
bool is_temporary(const std::string& relative) {
    return std::filesystem::path(relative).filename().string().front() == '.';
}

// The plan is in force only while the tool runs. The test's own laying out and reading of files
// happens outside it, and so is neither counted nor made to fail. It is taken away again before
// returning because the plan belongs to the caller and may end soon after.
testing::run_result run(bool zukremap, const std::vector<std::string>& arguments,
                        io_fault_plan* plan) {
    set_io_fault_plan(plan);
    testing::run_result result =
        zukremap ? testing::run_zukremap(arguments) : testing::run_zukpal(arguments);
    set_io_fault_plan(nullptr);
    return result;
}

const char* call_name(io_call call) {
    switch (call) {
        case io_call::open:
            return "open";
        case io_call::read:
            return "read";
        case io_call::write:
            return "write";
        case io_call::rename:
            return "rename";
        case io_call::close:
            return "close";
        case io_call::reserve:
            return "reserve";
        case io_call::console:
            return "console";
    }
    return "";
}

// Drops one closing newline first, or the last line would be empty: "a\nERROR: b\n" gives "ERROR:
// b". Text without a newline is returned whole, and empty text stays empty.
std::string last_line(const std::string& console) {
    std::string text = console;
    if (!text.empty() && text.back() == '\n') text.pop_back();
    return text.substr(text.rfind('\n') == std::string::npos ? 0 : text.rfind('\n') + 1);
}

class IoFaults : public ::testing::Test {
  protected:
    // The files before every run: the inputs, and an old file at each output.
    void lay_out() {
        // Starting from an empty folder keeps anything a previous run left, a temporary file or a
        // new output, from being blamed on the next one.
        std::filesystem::remove_all(dir.path("work"));
        std::filesystem::create_directory(dir.path("work"));
        for (const auto& [name, data] : before) {
            std::filesystem::create_directories(
                std::filesystem::path(dir.path("work/" + name)).parent_path());
            dir.write("work/" + name, data);
        }
    }

    std::string at(const std::string& name) const { return dir.path("work/" + name); }

    testing::scratch_dir dir;
    std::map<std::string, bytes> before = [] {
        testing::png_art art{3, 2, 8, 2, false, {}, {}, {}};
        for (int i = 0; i < 6; ++i)
            art.samples.insert(art.samples.end(), {std::uint16_t(40 * i), 90, 200});
        return std::map<std::string, bytes>{
            {"game.zuk", archive_builder()
                             .lump("readme.txt", {'h', 'i'})
                             .lump("palette.mas", testing::old_colours_block())
                             .lump("hero.mxs", bytes(16, 3))
                             .lump("floor.til", bytes(64, 200))
                             .lump("sky.pal", {9, 9, 9, 9, 9, 9, 9, 1, 2, 3, 4})
                             .build()},
            {"new.mas", testing::reversed_palette_file()},
            {"new.gpl", testing::text("GIMP Palette\n0 0 0\n255 255 255\n200 10 10\n")},
            {"art.png", testing::png_file(art)},
            {"shapes.txt", testing::text("HERO.MXS 4\n")},
            {"old.zuk", testing::every_kind_archive()},
            {"old.mas", testing::palette_block_data(testing::grey_ramp())},
            {"old.gpl", testing::text("GIMP Palette\n1 2 3\n")},
            {"old.png", testing::text("\x89PNG\r\n\x1a\nan older picture")},
            {"art/hero.mxs.png", testing::text("\x89PNG\r\n\x1a\nan edited hero")},
            {"mods/game.zuk", testing::every_kind_archive()},
            {"pictures/hero.mxs.png", testing::png_file(art)},
            {"pictures/new.til.png", testing::png_file(art)},
            {"pictures/shapes.txt", testing::text("HERO.MXS 3\n#= tail 2 0102 hero.mxs\n")},
        };
    }();
};

// The name a message gives the file of a call: a temporary file's, "."
// and the first bytes of its final name and ".XXXXXX", is that name's.
std::string named_file(const std::string& path) {
    std::string name = std::filesystem::path(path).filename().string();
    if (name.starts_with('.') && name.size() > 8) name = name.substr(1, name.size() - 8);
    return name;
}

// The console as it would be had one write of it been left out: what the
// clean run printed, with one piece cut out (or none, for a failed flush).
bool is_with_a_piece_cut_out(const std::string& console, const std::string& clean) {
    if (console.size() > clean.size()) return false;
    std::size_t same_start = 0;
    while (same_start < console.size() && console[same_start] == clean[same_start]) ++same_start;
    const std::size_t rest = console.size() - same_start;
    return clean.compare(clean.size() - rest, rest, console, same_start, rest) == 0;
}

struct fault_counts {
    int runs = 0;
    int failed = 0;
    std::map<std::string, int> went_on;  // by the call that failed and its error

    std::string calls_gone_on() const {
        std::string text;
        for (const auto& [call, count] : went_on)
            text += (text.empty() ? "" : ", ") + std::to_string(count) + " " + call;
        return text.empty() ? "none" : text;
    }
};

TEST_F(IoFaults, EveryCommandFailsCleanlyAtEveryCall) {
    const struct {
        const char* what;
        bool zukremap;
        std::vector<std::string> arguments;  // names of files in work/
        bool several_outputs = false;  // each whole, the first ones kept when a later one fails
        bool console_is_the_product = false;
    } commands[] = {
        {"zukremap", true, {"game.zuk", "new.mas", "old.zuk"}},
        {"import", false, {"import", "new.gpl", "old.mas"}},
        {"export, a palette file", false, {"export", "new.mas", "old.gpl"}},
        {"export, an archive", false, {"export", "game.zuk", "old.gpl"}},
        {"report", false, {"report", "game.zuk", "new.gpl"}, false, true},
        // The table's lines are the row above's: the picture with the summary alone.
        {"report --summary --png",
         false,
         {"report", "game.zuk", "new.mas", "--summary", "--png", "old.png"},
         false,
         true},
        {"preview",
         false,
         {"preview", "game.zuk", "new.gpl", "--png", "old.png", "--shapes", "shapes.txt"}},
        {"remap", false, {"remap", "game.zuk", "new.gpl", "old.zuk", "--keep", "0"}},
        {"remap --fill --dither",
         false,
         {"remap", "game.zuk", "new.gpl", "old.zuk", "--fill", "--dither"}},
        {"import --fill-for", false, {"import", "new.gpl", "old.mas", "--fill-for", "game.zuk"}},
        {"remap --out-dir",
         false,
         {"remap", "--out-dir", "mods", "game.zuk", "old.zuk", "new.gpl"},
         true},
        {"palette",
         false,
         {"palette", "game.zuk", "old.gpl", "--art", "art.png", "--colours", "16"}},
        {"palette --base", false, {"palette", "game.zuk", "old.gpl", "--base", "new.gpl"}},
        {"extract", false, {"extract", "game.zuk", "hero.mxs", "old.png", "--force"}},
        {"extract --all", false, {"extract", "game.zuk", "--all", "art", "--force"}, true},
        {"insert", false, {"insert", "game.zuk", "hero.mxs", "art.png", "old.zuk"}},
        {"insert, a PAL lump", false, {"insert", "game.zuk", "sky.pal", "art.png", "old.zuk"}},
        {"insert, a new lump", false, {"insert", "game.zuk", "new.mxs", "art.png", "old.zuk"}},
        {"insert --all", false, {"insert", "game.zuk", "--all", "pictures", "old.zuk"}},
        {"list", false, {"list", "game.zuk"}, false, true},
    };
    // Both lines begin with "command", as CI takes the table from there.
    std::printf("%-38s | %-15s | %-15s | %-21s |\n", "command", "each call alone", "and each after",
                "each console write");
    std::printf("%-24s %6s %6s | %6s %8s | %6s %8s | %6s %6s %7s | %s\n", "command", "calls",
                "runs", "failed", "went on", "failed", "went on", "writes", "failed", "went on",
                "the calls that it went on after, alone and persistent");
    for (const auto& c : commands) {
        std::vector<std::string> arguments;
        for (const std::string& word : c.arguments) {
            arguments.push_back(before.count(word) > 0 || word == "art" || word == "mods" ||
                                        word == "pictures"
                                    ? at(word)
                                    : word);
        }
        lay_out();
        io_fault_plan counting;
        const testing::run_result clean = run(c.zukremap, arguments, &counting);
        ASSERT_EQ(clean.status, 0) << c.what << ": " << clean.console;
        const std::map<std::string, bytes> done = files_in(dir.path("work"));
        const std::uint64_t calls = counting.counted.load();
        EXPECT_GT(calls, 0u) << c.what;
        fault_counts modes[2];
        for (const bool persistent : {false, true}) {
            fault_counts& counts = modes[persistent];
            for (std::uint64_t n = 1; n <= calls; ++n) {
                for (const int error : {EIO, ENOSPC}) {
                    lay_out();
                    io_fault_plan plan;
                    plan.fail_at = n;
                    plan.error = error;
                    plan.persistent = persistent;
                    const testing::run_result faulty = run(c.zukremap, arguments, &plan);
                    ++counts.runs;
                    const std::string where = std::string(c.what) + ", call " + std::to_string(n) +
                                              (persistent ? " and every one after it" : "") +
                                              " failing with " + (error == EIO ? "EIO" : "ENOSPC");
                    const std::map<std::string, bytes> after = files_in(dir.path("work"));
                    if (faulty.status == 0) {
                        ++counts.went_on[std::string(call_name(plan.failed)) +
                                         (error == EIO ? " (EIO)" : " (ENOSPC)")];
                        EXPECT_EQ(faulty.console, clean.console) << where;
                        EXPECT_TRUE(after == done)
                            << where << ": a run that went on wrote something else";
                        continue;
                    }
                    ++counts.failed;
                    EXPECT_EQ(faulty.status, c.zukremap ? -1 : 1) << where;
                    const std::string line = last_line(faulty.console);
                    EXPECT_TRUE(line.starts_with("ERROR: ")) << where << ":\n" << faulty.console;
                    // zukpal says the reason injected; zukremap's lines are as they always were.
                    const std::string reason = std::strerror(error);
                    if (c.zukremap) {
                        EXPECT_EQ(line.find(reason), std::string::npos) << where << ": " << line;
                    } else {
                        EXPECT_NE(line.find(reason), std::string::npos) << where << ": " << line;
                    }
                    // And it names the file of the call that failed, where the
                    // system tells it; else, or when more calls failed after it,
                    // one of the command's files.
                    const std::string file = named_file(plan.failed_file);
                    if (!persistent && !file.empty()) {
                        EXPECT_NE(line.find(file), std::string::npos)
                            << where << ", on " << plan.failed_file << ": " << line;
                    } else {
                        EXPECT_NE(line.find(dir.path("work/")), std::string::npos)
                            << where << ": " << line;
                    }
                    for (const auto& [name, data] : after) {
                        EXPECT_FALSE(is_temporary(name)) << where << ": " << name;
                        const bool old = before.count(name) == 1 && before.at(name) == data;
                        const bool whole =
                            c.several_outputs && done.count(name) == 1 && done.at(name) == data;
                        EXPECT_TRUE(old || whole || (c.zukremap && name == "old.zuk"))
                            << where << ": " << name;
                    }
                    for (const auto& [name, data] : before)
                        EXPECT_EQ(after.count(name), 1u) << where << ": " << name;
                }
            }
        }
        // The console's writes, each failing alone.
        lay_out();
        io_fault_plan counting_console;
        counting_console.console = true;
        run(c.zukremap, arguments, &counting_console);
        const std::uint64_t writes = counting_console.counted.load();
        EXPECT_GT(writes, 0u) << c.what;
        std::uint64_t console_failed = 0;
        for (std::uint64_t n = 1; n <= writes; ++n) {
            lay_out();
            io_fault_plan plan;
            plan.fail_at = n;
            plan.error = EIO;
            plan.console = true;
            const testing::run_result faulty = run(c.zukremap, arguments, &plan);
            const std::string where = std::string(c.what) + ", console write " + std::to_string(n);
            // Where the console is the product, the run says it was not delivered.
            std::string shown = faulty.console;
            if (c.console_is_the_product) {
                const std::string said =
                    "ERROR: couldn't write standard output: " + std::string(std::strerror(EIO)) +
                    "\n";
                EXPECT_TRUE(shown.ends_with(said)) << where << ":\n" << shown;
                if (shown.ends_with(said)) shown.resize(shown.size() - said.size());
            }
            EXPECT_TRUE(is_with_a_piece_cut_out(shown, clean.console)) << where << ":\n" << shown;
            EXPECT_TRUE(files_in(dir.path("work")) == done) << where;
            EXPECT_EQ(faulty.status, c.console_is_the_product ? 1 : 0) << where;
            if (faulty.status != 0) ++console_failed;
        }
        std::printf("%-24s %6llu %6d | %6d %8d | %6d %8d | %6llu %6llu %7llu | %s; %s\n", c.what,
                    static_cast<unsigned long long>(calls), modes[0].runs, modes[0].failed,
                    modes[0].runs - modes[0].failed, modes[1].failed,
                    modes[1].runs - modes[1].failed, static_cast<unsigned long long>(writes),
                    static_cast<unsigned long long>(console_failed),
                    static_cast<unsigned long long>(writes - console_failed),
                    modes[0].calls_gone_on().c_str(), modes[1].calls_gone_on().c_str());
    }
}

#ifndef _WIN32
// The archive replaced under its name by another program once the run has
// begun reading, with a shorter archive and with one of the same length:
// every input is read through what was opened, so the run is the run on
// the archive it opened.
TEST_F(IoFaults, AnArchiveReplacedUnderItsNameMeanwhileChangesNothing) {
    const bytes& original = before.at("game.zuk");
    const bytes shorter = testing::every_kind_archive();
    bytes same_length = original;
    for (std::size_t i = original.size() - 20; i < original.size(); ++i) same_length[i] ^= 0x55;
    const struct {
        const char* what;
        bool zukremap;
        std::vector<std::string> arguments;
    } commands[] = {
        {"zukremap", true, {"game.zuk", "new.mas", "out.zuk"}},
        {"remap", false, {"remap", "game.zuk", "new.gpl", "out.zuk"}},
        {"remap --fill --dither",
         false,
         {"remap", "game.zuk", "new.gpl", "out.zuk", "--fill", "--dither"}},
        {"report", false, {"report", "game.zuk", "new.mas", "--png", "out.png"}},
        {"report --fill --dither", false, {"report", "game.zuk", "new.gpl", "--fill", "--dither"}},
        {"preview", false, {"preview", "game.zuk", "new.mas", "--png", "out.png"}},
        {"extract", false, {"extract", "game.zuk", "floor.til", "out.png"}},
        {"extract --all", false, {"extract", "game.zuk", "--all", "out"}},
        {"export", false, {"export", "game.zuk", "out.gpl"}},
        {"list", false, {"list", "game.zuk"}},
    };
    for (const auto& c : commands) {
        std::vector<std::string> arguments;
        for (const std::string& word : c.arguments)
            arguments.push_back(word.find('.') != std::string::npos || word == "out" ? at(word)
                                                                                     : word);
        lay_out();
        const testing::run_result clean = run(c.zukremap, arguments, nullptr);
        const std::map<std::string, bytes> done = files_in(dir.path("work"));
        for (const bytes* replacement : {&shorter, static_cast<const bytes*>(&same_length)}) {
            lay_out();
            io_fault_plan plan;
            bool replaced = false;
            plan.before = [&](std::uint64_t, io_call call) {
                if (call != io_call::read || replaced) return;
                replaced = true;
                dir.write("work/replacement.zuk", *replacement);
                std::filesystem::rename(at("replacement.zuk"), at("game.zuk"));
            };
            const testing::run_result swapped = run(c.zukremap, arguments, &plan);
            const std::string what =
                std::string(c.what) + (replacement == &shorter ? ", shorter" : ", same length");
            EXPECT_TRUE(replaced) << what;
            EXPECT_EQ(swapped.status, clean.status) << what;
            EXPECT_EQ(swapped.console, clean.console) << what;
            std::map<std::string, bytes> after = files_in(dir.path("work"));
            after["game.zuk"] = original;
            EXPECT_TRUE(after == done)
                << what << ": the outputs are not those of the archive opened";
        }
    }
}

#endif  // Windows replaces no file that is open, as the archive is here.

}  // namespace
}  // namespace zuk
