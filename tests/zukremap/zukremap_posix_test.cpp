// zukremap as a process among others: pipes, FIFOs, devices, closed standard
// descriptors, a console that goes away, a file-size limit, a terminal.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "archive_cases.h"
#include "palette/palette_formats.h"
#include "remap_scratch.h"
#include "scratch_dir.h"
#include "shell.h"
#include "terminal.h"
#include "test_fixtures.h"
#include "tool_runs.h"

namespace zuk {
namespace {

using testing::archive_builder;
using testing::bytes;

const bytes old_block = testing::palette_block_data(testing::distinct_palette());
const bytes new_file = testing::palette_block_data(testing::reversed(testing::distinct_palette()));

bytes archive_of(int lumps, std::size_t size) { return testing::sprite_archive(lumps, size); }
bytes remapped(int lumps, std::size_t size) {
    return testing::sprite_archive_remapped(lumps, size);
}

class ZukremapProcess : public testing::remap_scratch {
  protected:
    void SetUp() override { dir.write("new.mas", new_file); }

    // Runs a bash command line in which $Z is zukremap and $D the scratch
    // directory; returns its exit status.
    int shell(const std::string& line) const {
        return testing::shell_in(dir, "Z='" ZUKREMAP_PATH "'", line);
    }

    std::string console() const { return testing::file_text(dir.path("console.txt")); }
};

TEST_F(ZukremapProcess, AnInputThatCannotBeReadTwiceIsRefusedWithoutWaiting) {
    dir.write("in.zuk", archive_of(2, 10));
    ASSERT_EQ(mkfifo(dir.path("fifo").c_str(), 0600), 0);
    const struct {
        const char* what;
        std::string line;
        std::string input;
    } cases[] = {
        {"a pipe as standard input", "cat $D/in.zuk | $Z /dev/stdin $D/new.mas $D/out.zuk",
         "/dev/stdin"},
        // A FIFO without a writer: timeout ends a run that waits for one.
        {"a FIFO", "timeout 20 $Z $D/fifo $D/new.mas $D/out.zuk", dir.path("fifo")},
        {"a device", "$Z /dev/zero $D/new.mas $D/out.zuk", "/dev/zero"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(shell(c.line), 255) << c.what;
        EXPECT_EQ(console(),
                  "reading mas 1543\nERROR: input file " + c.input + " is not a regular file\n")
            << c.what;
        EXPECT_FALSE(testing::file_exists(out)) << c.what;
    }
    // A symbolic link to a regular file is a regular file.
    std::filesystem::create_symlink(in, dir.path("link.zuk"));
    EXPECT_EQ(shell("$Z $D/link.zuk $D/new.mas $D/out.zuk"), 0);
    EXPECT_EQ(testing::read_file(out), remapped(2, 10));
}

TEST_F(ZukremapProcess, ClosedStandardDescriptorsAreNeverLentToTheOutput) {
    dir.write("in.zuk", archive_of(3, 100));
    for (const char* closed : {">&-", "<&- >&- 2>&-", "2>&-"}) {
        std::filesystem::remove(out);
        EXPECT_EQ(shell("exec $Z $D/in.zuk $D/new.mas $D/out.zuk " + std::string(closed)), 0)
            << closed;
        EXPECT_EQ(testing::read_file(out), remapped(3, 100)) << closed;
    }
}

TEST_F(ZukremapProcess, AConsoleThatGoesAwayNeitherStopsTheRewriteNorChangesItsStatus) {
    // Thousands of lines, more than a pipe holds, on an archive of several blocks.
    dir.write("in.zuk", archive_of(8000, 200));
    EXPECT_EQ(shell("set -o pipefail; $Z $D/in.zuk $D/new.mas $D/out.zuk | head -c 10 >/dev/null"),
              0);
    EXPECT_EQ(testing::read_file(out), remapped(8000, 200));
}

TEST_F(ZukremapProcess, AFileSizeLimitIsAFailedWrite) {
    dir.write("in.zuk", archive_of(30, 20000));
    EXPECT_EQ(shell("ulimit -f 100; exec $Z $D/in.zuk $D/new.mas $D/out.zuk"), 255);
    const std::string text = console();
    EXPECT_TRUE(text.ends_with("\nERROR: couldn't write output file " + out + "\n"))
        << text.substr(text.size() - 200);
}

TEST_F(ZukremapProcess, AFullDeviceIsAFailedWriteForBothTools) {
    dir.write("in.zuk", archive_of(2, 10));
    const auto full = testing::run_zukremap({in, mas, "/dev/full"});
    EXPECT_EQ(full.status, -1);
    EXPECT_EQ(full.console,
              "reading mas 1543\nreading old palette\nreading mas 1543\ntranslating mas 1543\n"
              "translating mxs/til 10\ntranslating mxs/til 10\n"
              "ERROR: couldn't write output file /dev/full\n");
    const std::string gpl = dir.write("new.gpl", testing::text("GIMP Palette\n0 0 0\n"));
    const auto import = testing::run_zukpal({"import", gpl, "/dev/full"});
    EXPECT_EQ(import.status, 1);
    EXPECT_TRUE(import.console.ends_with("\nERROR: couldn't write output file /dev/full" +
                                         testing::because(ENOSPC) + "\n"))
        << import.console;
}

TEST_F(ZukremapProcess, StandardOutputMayNotBeTheOutput) {
    dir.write("in.zuk", archive_of(2, 10));
    dir.write("out.zuk", {'o', 'l', 'd'});
    EXPECT_EQ(shell("exec $Z $D/in.zuk $D/new.mas $D/out.zuk >>$D/out.zuk"), 255);
    const std::string expected =
        "oldreading mas 1543\nreading old palette\nreading mas 1543\nERROR: output file " + out +
        " is also standard output\n";
    const bytes written = testing::read_file(out);
    EXPECT_EQ(std::string(written.begin(), written.end()), expected);
    EXPECT_EQ(testing::read_file(in), archive_of(2, 10));
    // A pipe is one pipe, whichever name leads to it.
    EXPECT_EQ(shell("set -o pipefail; $Z $D/in.zuk $D/new.mas /dev/stdout | cat"), 255);
    EXPECT_EQ(console(),
              "reading mas 1543\nreading old palette\nreading mas 1543\n"
              "ERROR: output file /dev/stdout is also standard output\n");
}

// Standard output appended to an input would grow the file while it is
// read: the run ends before it reads or prints anything, saying so on
// standard error, and the file gets nothing.
TEST_F(ZukremapProcess, StandardOutputThatIsAnInputGetsNothing) {
    const bytes archive = archive_of(2, 10);
    dir.write("in.zuk", archive);
    const struct {
        const char* what;
        std::string line;
        std::string message;
    } cases[] = {
        {"the archive", "$Z $D/in.zuk $D/new.mas $D/out.zuk >>$D/in.zuk",
         "ERROR: input file " + in + " is also standard output\n"},
        {"a link to the archive",
         "ln -sf $D/in.zuk $D/link.zuk; $Z $D/link.zuk $D/new.mas $D/out.zuk >>$D/in.zuk",
         "ERROR: input file " + dir.path("link.zuk") + " is also standard output\n"},
        {"the palette file", "$Z $D/in.zuk $D/new.mas $D/out.zuk >>$D/new.mas",
         "ERROR: MAS file " + mas + " is also standard output\n"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(shell(c.line), 255) << c.what;
        EXPECT_EQ(console(), c.message) << c.what;
        EXPECT_EQ(testing::read_file(in), archive) << c.what;
        EXPECT_EQ(testing::read_file(mas), new_file) << c.what;
        EXPECT_FALSE(testing::file_exists(out)) << c.what;
    }
}

// A palette file read once: a pipe or a FIFO gives what the file gives.
TEST_F(ZukremapProcess, APaletteFromAPipeOrAFifo) {
    dir.write("in.zuk", archive_of(2, 10));
    ASSERT_EQ(mkfifo(dir.path("fifo").c_str(), 0600), 0);
    const std::string lines =
        "reading mas 1543\nreading old palette\nreading mas 1543\ntranslating mas 1543\n"
        "translating mxs/til 10\ntranslating mxs/til 10\n";
    for (const char* line : {"cat $D/new.mas | $Z $D/in.zuk /dev/stdin $D/out.zuk",
                             "$Z $D/in.zuk <(cat $D/new.mas) $D/out.zuk",
                             "cat $D/new.mas >$D/fifo & $Z $D/in.zuk $D/fifo $D/out.zuk"}) {
        std::filesystem::remove(out);
        EXPECT_EQ(shell(line), 0) << line;
        EXPECT_EQ(console(), lines) << line;
        EXPECT_EQ(testing::read_file(out), remapped(2, 10)) << line;
    }
}

// What a terminal receives from zukremap (or zukpal) run in this process, and the status.
std::string on_a_terminal(const std::vector<std::string>& arguments, bool zukremap = true) {
    const testing::terminal_run run = testing::run_on_terminal(zukremap, arguments);
    return run.received + "status " + std::to_string(run.status);
}

TEST_F(ZukremapProcess, LumpNamesCannotSteerATerminal) {
    const std::string name = "\x1b[2Jred\x7f\x9b\xe9.txt";
    dir.write("in.zuk", archive_builder().lump(name, {1}).lump("palette.mas", old_block).build());
    const std::string escaped = "\\x1b[2JRED\\x7f\\x9b\xe9.TXT";
    EXPECT_EQ(on_a_terminal({in, mas, out}),
              "reading mas 1543\nskipping " + escaped +
                  " (1 bytes)\nreading old palette\nreading mas 1543\n"
                  "copying " +
                  escaped + " (1 bytes) \ntranslating mas 1543\nstatus 0");
    // Elsewhere the name is shown byte for byte.
    const auto piped = testing::run_zukremap({in, mas, out});
    EXPECT_NE(piped.console.find("copying \x1b[2JRED\x7f\x9b\xe9.TXT (1 bytes) \n"),
              std::string::npos);
}

// Every text from outside that reaches a terminal is escaped as lump names
// are: file names; and a palette file's lines cannot hold such bytes, since
// a file that does is no text.
TEST_F(ZukremapProcess, FileNamesAndPaletteLinesCannotSteerATerminal) {
    const std::string steering = dir.path("\x1b]0;x\x07.mas");
    const std::string shown = dir.path("\\x1b]0;x\\x07.mas");
    EXPECT_EQ(on_a_terminal({in, steering, out}),
              "ERROR: couldn't open MAS file " + shown + "\nstatus -1");
    const std::string jasc = dir.write("count.pal", testing::text("JASC-PAL\n0100\n\x1b[31m9\n"));
    EXPECT_EQ(on_a_terminal({"import", jasc, out}, false),
              "ERROR: " + jasc + ": not a palette file of a known kind (" + usage_names() +
                  ")\nstatus 1");
    // A name that spells \x1b out is told from one that holds the byte on
    // zukpal's console; zukremap's lines keep it as it is.
    const std::string spelt = dir.path("\\x1b.mas");
    EXPECT_EQ(
        on_a_terminal({"import", steering, out}, false),
        "ERROR: couldn't open palette file " + shown + testing::because(ENOENT) + "\nstatus 1");
    EXPECT_EQ(on_a_terminal({"import", spelt, out}, false),
              "ERROR: couldn't open palette file " + dir.path("\\x5cx1b.mas") +
                  testing::because(ENOENT) + "\nstatus 1");
    EXPECT_EQ(on_a_terminal({in, spelt, out}),
              "ERROR: couldn't open MAS file " + spelt + "\nstatus -1");
}

// The real executable: the exit status as the shell sees it, and the same
// console as a run in this process.
TEST_F(ZukremapProcess, ExitStatusIsZeroOrMinusOne) {
    dir.write("in.zuk", testing::every_kind_archive());
    EXPECT_EQ(shell("$Z $D/in.zuk $D/new.mas $D/out.zuk"), 0);
    std::filesystem::remove(out);
    EXPECT_EQ(console(), testing::run_zukremap({in, mas, out}).console);
    EXPECT_EQ(shell("$Z $D/in.zuk"), 255);
    EXPECT_TRUE(console().starts_with("syntax: " + std::string(ZUKREMAP_PATH) + " <zukfile.zuk>"))
        << console();
}

}  // namespace
}  // namespace zuk
