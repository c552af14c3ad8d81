// zukpal's files among those of a real system: device nodes, links, pipes
// and FIFOs, a write that fails half-way, a run ended by a signal, and a
// console that cannot take the lines.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <thread>

#include "archive_cases.h"
#include "palette/palette_formats.h"
#include "png_files.h"
#include "scratch_dir.h"
#include "shell.h"
#include "test_fixtures.h"
#include "tool_runs.h"

namespace zuk {
namespace {

using testing::archive_builder;
using testing::bytes;

class ZukpalFiles : public ::testing::Test {
  protected:
    int zukpal(const std::string& arguments, const std::string& before = "") const {
        // The console goes through a pipe, which no file-size limit holds.
        const std::string command = "bash -o pipefail -c '(" + before + " exec " + ZUKPAL_PATH +
                                    " " + arguments + ") 2>&1 | cat >" + dir.path("console.txt") +
                                    "'";
        return testing::shell_status(command);
    }

    std::string console() const { return testing::file_text(dir.path("console.txt")); }

    // A private character device like /dev/null (1, 3) or /dev/full (1, 7).
    bool device(const std::string& name, unsigned minor) const {
        return mknod(dir.path(name).c_str(), S_IFCHR | 0666, makedev(1, minor)) == 0;
    }

    // Runs a bash command line in which $P is zukpal, $Z zukremap and $D the
    // scratch directory: standard output to console.txt, standard error to
    // errors.txt. Returns the exit status.
    int shell(const std::string& line) const {
        return testing::shell_in(dir, "P='" ZUKPAL_PATH "' Z='" ZUKREMAP_PATH "'", line,
                                 "errors.txt");
    }

    std::string errors() const { return testing::file_text(dir.path("errors.txt")); }

    // The names in the directory that begin with a dot: temporary files left behind.
    std::vector<std::string> hidden_files(const std::string& folder = "") const {
        return testing::names_in(dir.path(folder), true);
    }

    bool is_device(const std::string& name) const {
        struct stat info;
        return stat(dir.path(name).c_str(), &info) == 0 && S_ISCHR(info.st_mode);
    }

    testing::scratch_dir dir;
    std::string gpl = dir.write("new.gpl", testing::text("GIMP Palette\n10 20 30\n"));
};

TEST_F(ZukpalFiles, ADeviceIsWrittenInPlaceAndNeverRemoved) {
    if (!device("null", 3) || !device("full", 7))
        GTEST_SKIP() << "no right to make device nodes here";
    EXPECT_EQ(zukpal("import " + gpl + " " + dir.path("null")), 0);
    EXPECT_TRUE(is_device("null"));
    EXPECT_EQ(zukpal("import " + gpl + " " + dir.path("full")), 1);
    EXPECT_TRUE(console().ends_with("ERROR: couldn't write output file " + dir.path("full") +
                                    testing::because(ENOSPC) + "\n"))
        << console();
    EXPECT_TRUE(is_device("full"));
    const std::string archive = dir.write(
        "game.zuk",
        archive_builder().lump("p.mas", testing::palette_block_data(testing::grey_ramp())).build());
    EXPECT_EQ(zukpal("report " + archive + " " + dir.path("null") + " --png " + dir.path("full")),
              1);
    EXPECT_TRUE(is_device("full"));
}

TEST_F(ZukpalFiles, AWriteThatFailsHalfWayLeavesTheOldFileAndNoOther) {
    const std::string archive = dir.write(
        "game.zuk",
        archive_builder().lump("p.mas", testing::palette_block_data(testing::grey_ramp())).build());
    const std::string mas =
        dir.write("new.mas", testing::palette_block_data(testing::distinct_palette()));
    // A limit of 1 KiB on the files the tool writes. The picture is larger,
    // and fails as it is written; the palette file of 1543 bytes waits in
    // the stream's buffer and fails only when it is flushed, at the commit.
    const struct {
        std::string command;
        std::string output;
        bytes old;
    } cases[] = {
        {"report " + archive + " " + mas + " --png", "report.png",
         testing::text("\x89PNG\r\n\x1a\nan older picture")},
        {"import " + gpl, "old.mas", testing::palette_block_data(testing::grey_ramp())},
    };
    for (const auto& c : cases) {
        const std::string output = dir.write(c.output, c.old);
        EXPECT_EQ(zukpal(c.command + " " + output, "ulimit -f 1;"), 1) << c.output;
        EXPECT_TRUE(console().ends_with("ERROR: couldn't write output file " + output +
                                        testing::because(EFBIG) + "\n"))
            << console();
        EXPECT_EQ(testing::read_file(output), c.old) << c.output;
        EXPECT_EQ(hidden_files(), std::vector<std::string>{}) << c.output;
        std::filesystem::remove(output);
    }
}

// Standard output appended to an input: nothing is read or printed, the
// refusal goes to standard error, and the file is as it was.
TEST_F(ZukpalFiles, StandardOutputThatIsAnInputGetsNothing) {
    const bytes archive = testing::every_kind_archive();
    const std::string game = dir.write("game.zuk", archive);
    const std::string mas = dir.write("new.mas", testing::reversed_palette_file());
    const struct {
        std::string line;
        std::string message;
    } cases[] = {
        {"$P list $D/game.zuk >>$D/game.zuk",
         "ERROR: input file " + game + " is also standard output\n"},
        {"$P report $D/game.zuk $D/new.mas >>$D/game.zuk",
         "ERROR: input file " + game + " is also standard output\n"},
        {"$P remap $D/game.zuk $D/new.mas $D/out.zuk >>$D/new.mas",
         "ERROR: MAS file " + mas + " is also standard output\n"},
        {"$P preview $D/game.zuk $D/new.mas --png $D/p.png >>$D/new.mas",
         "ERROR: MAS file " + mas + " is also standard output\n"},
        {"$P import $D/new.gpl $D/out.mas >>$D/new.gpl",
         "ERROR: input file " + gpl + " is also standard output\n"},
        {"$P export $D/new.mas $D/out.gpl >>$D/new.mas",
         "ERROR: input file " + mas + " is also standard output\n"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(shell(c.line), 1) << c.line;
        EXPECT_EQ(errors(), c.message) << c.line;
        EXPECT_EQ(testing::read_file(game), archive) << c.line;
        EXPECT_EQ(testing::read_file(mas), testing::reversed_palette_file()) << c.line;
        EXPECT_EQ(testing::read_file(gpl), testing::text("GIMP Palette\n10 20 30\n")) << c.line;
        for (const char* output : {"out.zuk", "p.png", "out.mas", "out.gpl"}) {
            EXPECT_FALSE(testing::file_exists(dir.path(output))) << c.line;
        }
    }
}

// For report and list the console is the product: a console that cannot
// take it ends the command with -1.
TEST_F(ZukpalFiles, ReportAndListFailWhenTheConsoleFails) {
    dir.write("game.zuk", testing::every_kind_archive());
    dir.write("new.mas", testing::reversed_palette_file());
    for (const char* line :
         {"$P list $D/game.zuk >/dev/full", "$P report $D/game.zuk $D/new.mas >/dev/full"}) {
        EXPECT_EQ(shell(line), 1) << line;
        EXPECT_EQ(errors(),
                  "ERROR: couldn't write standard output" + testing::because(ENOSPC) + "\n")
            << line;
    }
    // The other lines only tell how a command went: a remap whose standard
    // error is full ends as it would.
    EXPECT_EQ(shell("$P remap $D/game.zuk $D/new.mas $D/out.zuk 2>/dev/full"), 0);
    EXPECT_EQ(console(), "");
}

// The new palette read once, from a pipe or a FIFO, by every command that
// takes one: the same lines and the same bytes as from the file.
TEST_F(ZukpalFiles, APaletteFromAPipeOrAFifo) {
    dir.write("game.zuk", testing::sprite_archive(2, 10));
    dir.write("new.mas", testing::reversed_palette_file());
    ASSERT_EQ(mkfifo(dir.path("fifo").c_str(), 0600), 0);
    const std::string zukremap_lines =
        "reading mas 1543\nreading old palette\nreading mas 1543\ntranslating mas 1543\n"
        "translating mxs/til 10\ntranslating mxs/til 10\n";
    ASSERT_EQ(shell("$P report $D/game.zuk $D/new.mas"), 0);
    const std::string report_lines = console();
    const struct {
        std::string line;
        std::string console;
    } cases[] = {
        {"cat $D/new.mas | $P remap $D/game.zuk /dev/stdin $D/out.zuk", zukremap_lines},
        {"$P remap $D/game.zuk <(cat $D/new.mas) $D/out.zuk", zukremap_lines},
        {"cat $D/new.mas >$D/fifo & $P remap $D/game.zuk $D/fifo $D/out.zuk", zukremap_lines},
        {"cat $D/new.mas >$D/fifo & $P report $D/game.zuk $D/fifo", report_lines},
        {"cat $D/new.mas | $P report $D/game.zuk /dev/stdin", report_lines},
        {"cat $D/new.gpl >$D/fifo & $P import $D/fifo $D/out.zuk",
         "imported 1 colour from " + dir.path("fifo") +
             " (GIMP palette)\npadded entries 1-255 with black (--fill-for "
             "ARCHIVE gives them colours for an archive's art)\nwrote " +
             dir.path("out.zuk") + "\n"},
        {"cat $D/new.mas | $P preview $D/game.zuk /dev/stdin --png $D/out.zuk",
         "SPRITE0.MXS: 5 x 2, width guessed\n"
         "SPRITE1.MXS: 5 x 2, width guessed\nwrote " +
             dir.path("out.zuk") + "\n"},
    };
    for (const auto& c : cases) {
        std::filesystem::remove(dir.path("out.zuk"));
        EXPECT_EQ(shell(c.line), 0) << c.line << ": " << errors();
        // The report's lines on standard output, the others' on standard error.
        EXPECT_EQ(console() + errors(), c.console) << c.line;
        EXPECT_TRUE(testing::file_exists(dir.path("out.zuk")) ||
                    c.line.find("report") != std::string::npos)
            << c.line;
    }
    std::filesystem::remove(dir.path("out.zuk"));
    EXPECT_EQ(shell("cat $D/new.mas | $P remap $D/game.zuk /dev/stdin $D/out.zuk"), 0);
    EXPECT_EQ(testing::read_file(dir.path("out.zuk")), testing::sprite_archive_remapped(2, 10));
}

// insert reads the archive only through the descriptor it opened first: an
// archive put in its place by name while the run waits for its art (a FIFO)
// changes nothing of what is written.
TEST_F(ZukpalFiles, InsertReadsTheArchiveItOpenedEvenWhenItsNameIsReplaced) {
    const bytes first = testing::sprite_archive(3, 12);
    bytes replacement = testing::sprite_archive(3, 12);
    std::reverse(replacement.end() - 30, replacement.end());  // the same length, other lumps' bytes
    ASSERT_NE(first, replacement);
    dir.write("game.zuk", first);
    dir.write("other.zuk", replacement);
    dir.write("art.png", testing::png_file({2, 2, 8, 0, false, {0, 80, 160, 255}, {}, {}}));
    ASSERT_EQ(shell("$P insert $D/game.zuk sprite1.mxs $D/art.png $D/expected.zuk"), 0) << errors();
    ASSERT_EQ(mkfifo(dir.path("art.fifo").c_str(), 0600), 0);
    // The writer's open waits for insert's; then the name is given to the
    // other archive, and only then does the art arrive.
    EXPECT_EQ(shell("(exec 3>$D/art.fifo; mv $D/other.zuk $D/game.zuk; cat $D/art.png >&3) & "
                    "$P insert $D/game.zuk sprite1.mxs $D/art.fifo $D/out.zuk; status=$?; wait; "
                    "exit $status"),
              0)
        << errors();
    EXPECT_EQ(testing::read_file(dir.path("game.zuk")), replacement);
    EXPECT_EQ(testing::read_file(dir.path("out.zuk")),
              testing::read_file(dir.path("expected.zuk")));
}

// A file-size limit or a signal in the middle of remap onto an existing
// archive: the old archive stays as it was, and nothing else is left.
TEST_F(ZukpalFiles, ARemapCutShortLeavesTheOldArchive) {
    dir.write("game.zuk", testing::sprite_archive(30, 20000));
    dir.write("new.mas", testing::reversed_palette_file());
    const bytes old_archive = testing::every_kind_archive();
    const std::string out = dir.write("out.zuk", old_archive);
    // zukremap, writing in place, stops at the same point with the same lines.
    EXPECT_EQ(shell("ulimit -f 100; $Z $D/game.zuk $D/new.mas $D/out.zuk"), 255);
    const std::string zukremap_lines = console();
    ASSERT_TRUE(zukremap_lines.ends_with("\nERROR: couldn't write output file " + out + "\n"))
        << zukremap_lines;
    dir.write("out.zuk", old_archive);
    EXPECT_EQ(shell("ulimit -f 100; $P remap $D/game.zuk $D/new.mas $D/out.zuk"), 1);
    // The same lines, on standard error, zukpal's last with the system's reason.
    EXPECT_EQ(errors(),
              zukremap_lines.substr(0, zukremap_lines.size() - 1) + testing::because(EFBIG) + "\n");
    EXPECT_EQ(testing::read_file(out), old_archive);
    EXPECT_EQ(hidden_files(), std::vector<std::string>{});
}

TEST_F(ZukpalFiles, ASignalDuringRemapLeavesTheOldArchive) {
    // More console lines than a pipe holds: with nobody reading them, the
    // run waits on its console half-way through the rewrite, its temporary
    // file open, until the signal comes.
    dir.write("game.zuk", testing::sprite_archive(8000, 10));
    dir.write("new.mas", testing::reversed_palette_file());
    const bytes old_archive = testing::every_kind_archive();
    const std::string out = dir.write("out.zuk", old_archive);
    const struct {
        int signal_number;
        bool ignored;  // by the parent, as nohup does: the run then goes on to its end
    } cases[] = {{SIGINT, false}, {SIGTERM, false}, {SIGHUP, false}, {SIGHUP, true}};
    for (const auto& c : cases) {
        const std::string what =
            std::string(strsignal(c.signal_number)) + (c.ignored ? ", ignored" : "");
        dir.write("out.zuk", old_archive);
        std::size_t temporaries = 0;
        const int status = testing::signal_when_temporary(
            ZUKPAL_PATH, {"zukpal", "remap", dir.path("game.zuk"), dir.path("new.mas"), out},
            dir.path(""), c.signal_number, c.ignored, temporaries);
        EXPECT_EQ(temporaries, 1u) << what;
        if (c.ignored) {
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << what;
            EXPECT_EQ(testing::read_file(out), testing::sprite_archive_remapped(8000, 10)) << what;
        } else {
            EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.signal_number) << what;
            EXPECT_EQ(testing::read_file(out), old_archive) << what;
        }
        EXPECT_EQ(hidden_files(), std::vector<std::string>{}) << what;
    }
}

// Two runs onto one output: each writes a file of its own, and the name
// ends up holding one of them, whole.
TEST_F(ZukpalFiles, TwoRunsOntoOneOutputLeaveOneWholeResult) {
    dir.write("game.zuk", testing::sprite_archive(200, 5000));
    dir.write("new.mas", testing::reversed_palette_file());
    dir.write("same.mas", testing::palette_block_data(testing::distinct_palette()));
    EXPECT_EQ(shell("$P remap $D/game.zuk $D/new.mas $D/out.zuk >/dev/null & first=$!; "
                    "$P remap $D/game.zuk $D/same.mas $D/out.zuk >/dev/null & second=$!; "
                    "wait $first && wait $second"),
              0);
    const bytes result = testing::read_file(dir.path("out.zuk"));
    EXPECT_TRUE(result == testing::sprite_archive_remapped(200, 5000) ||
                result == testing::sprite_archive(200, 5000));
    EXPECT_EQ(hidden_files(), std::vector<std::string>{});
}

// A link stays a link: the file it leads to is replaced, its temporary file
// made beside it, in the target's folder.
TEST_F(ZukpalFiles, ASymbolicLinkedOutputReplacesItsTarget) {
    std::filesystem::create_directory(dir.path("real"));
    const std::string target =
        dir.write("real/old.mas", testing::palette_block_data(testing::grey_ramp()));
    std::filesystem::create_symlink("real/old.mas", dir.path("link.mas"));
    std::filesystem::create_symlink("link.mas", dir.path("chain.mas"));
    const auto run = testing::run_zukpal({"import", gpl, dir.path("chain.mas")});
    EXPECT_EQ(run.status, 0);
    EXPECT_TRUE(run.console.ends_with("\nwrote " + dir.path("chain.mas") + "\n")) << run.console;
    EXPECT_TRUE(std::filesystem::is_symlink(dir.path("chain.mas")));
    EXPECT_TRUE(std::filesystem::is_symlink(dir.path("link.mas")));
    palette colours{};
    colours[0] = {2, 5, 7};
    EXPECT_EQ(testing::read_file(target), testing::palette_block_data(colours));
    EXPECT_EQ(hidden_files(), std::vector<std::string>{});
    EXPECT_EQ(hidden_files("real"), std::vector<std::string>{});
}

// A replaced file keeps its mode and, where the process may give it, its owner.
TEST_F(ZukpalFiles, AReplacedFileKeepsItsModeAndOwner) {
    const std::string mas = dir.write("old.mas", testing::palette_block_data(testing::grey_ramp()));
    std::filesystem::permissions(mas, std::filesystem::perms(0640));
    const bool may_give = geteuid() == 0;
    if (may_give) {
        ASSERT_EQ(chown(mas.c_str(), 4321, 4322), 0);
    }
    EXPECT_EQ(testing::run_zukpal({"import", gpl, mas}).status, 0);
    struct stat info;
    ASSERT_EQ(stat(mas.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    if (may_give) {
        EXPECT_EQ(info.st_uid, 4321u);
        EXPECT_EQ(info.st_gid, 4322u);
    }
}

// The temporary name is at most 255 bytes, whatever the length of the final one.
TEST_F(ZukpalFiles, NamesOfAnyLengthCanBeWritten) {
    for (const std::size_t length : {1u, 247u, 248u, 254u, 255u}) {
        const std::string output = dir.path(std::string(length, 'n'));
        const auto run = testing::run_zukpal({"import", gpl, output});
        EXPECT_EQ(run.status, 0) << length;
        EXPECT_TRUE(run.console.ends_with("\nwrote " + output + "\n")) << length;
        EXPECT_EQ(testing::read_file(output).size(), 1543u) << length;
        std::filesystem::remove(output);
    }
    EXPECT_EQ(hidden_files(), std::vector<std::string>{});
}

// `-` is standard input for an input read once (a palette, an archive that
// one walk reads, a picture) and standard output for one output: the same
// bytes as through files, the lines on standard error.
TEST_F(ZukpalFiles, DashIsStandardInputOrStandardOutput) {
    dir.write("game.zuk", testing::every_kind_archive());
    dir.write("new.mas", testing::reversed_palette_file());
    dir.write("art.png", testing::png_file({2, 2, 8, 0, false, {0, 80, 160, 255}, {}, {}}));
    const struct {
        std::string through_files;
        std::string through_dash;
        std::string output;  // what both write, to compare
    } cases[] = {
        {"$P import $D/new.gpl $D/a", "cat $D/new.gpl | $P import - $D/b", ""},
        {"$P import $D/new.gpl $D/a", "$P import $D/new.gpl - >$D/b", ""},
        {"$P export $D/new.mas $D/a", "$P export $D/new.mas - | cat >$D/b", ""},
        {"$Z $D/game.zuk $D/new.mas $D/a", "$P remap $D/game.zuk $D/new.mas - >$D/b", ""},
        {"$P remap $D/game.zuk $D/new.mas $D/a", "$P remap - $D/new.mas $D/b <$D/game.zuk", ""},
        {"$P remap $D/game.zuk $D/new.mas $D/a", "cat $D/new.mas | $P remap $D/game.zuk - $D/b",
         ""},
        {"$P report $D/game.zuk $D/new.mas --png $D/a",
         "$P report $D/game.zuk $D/new.mas --png - >$D/b", ""},
        {"$P preview $D/game.zuk $D/new.mas --png $D/a",
         "$P preview $D/game.zuk $D/new.mas --png - | cat >$D/b", ""},
        {"$P extract $D/game.zuk hero.mxs $D/a", "$P extract $D/game.zuk hero.mxs - >$D/b", ""},
        {"$P insert $D/game.zuk hero.mxs $D/art.png $D/a",
         "cat $D/art.png | $P insert $D/game.zuk hero.mxs - - >$D/b", ""},
        {"$P list $D/game.zuk >$D/a", "cat $D/game.zuk | $P list - >$D/b", ""},
    };
    for (const auto& c : cases) {
        std::filesystem::remove(dir.path("a"));
        std::filesystem::remove(dir.path("b"));
        EXPECT_EQ(shell(c.through_files), 0) << c.through_files << ": " << errors();
        EXPECT_EQ(shell(c.through_dash), 0) << c.through_dash << ": " << errors();
        EXPECT_TRUE(testing::file_exists(dir.path("b"))) << c.through_dash;
        EXPECT_EQ(testing::read_file(dir.path("b")), testing::read_file(dir.path("a")))
            << c.through_dash;
    }
    // With the picture on standard output, the report's table goes to standard error.
    EXPECT_EQ(shell("$P report $D/game.zuk $D/new.mas --png - >$D/b"), 0);
    EXPECT_TRUE(errors().starts_with("old   R  G  B")) << errors();
    EXPECT_TRUE(errors().ends_with("wrote standard output\n")) << errors();

    const std::string pipe_refusal =
        "ERROR: remap reads the archive more than once, and standard input is a pipe; give the "
        "archive as a file, or redirect it from one (< game.zuk)\n";
    const struct {
        std::string line;
        std::string message;
    } refused[] = {
        {"cat $D/game.zuk | $P remap - $D/new.mas $D/out.zuk", pipe_refusal},
        {"$P report - - <$D/new.mas",
         "ERROR: - stands for standard input, which can be only one of the inputs; give the "
         "others as files\n"},
        {"$P extract $D/game.zuk --all -",
         "ERROR: --all writes a file for each lump into a folder, which - (standard output) is "
         "not\n"},
    };
    for (const auto& c : refused) {
        EXPECT_EQ(shell(c.line), 1) << c.line;
        EXPECT_EQ(errors(), c.message) << c.line;
        EXPECT_EQ(console(), "") << c.line;
        EXPECT_FALSE(testing::file_exists(dir.path("out.zuk"))) << c.line;
    }
}

// A reader of standard output that goes away (`| head`) ends the command
// quietly, with its file outputs written and status 0; any other failure of
// standard output stays one.
TEST_F(ZukpalFiles, AReaderThatGoesAwayEndsTheCommandQuietly) {
    dir.write("game.zuk", testing::sprite_archive(3000, 10));
    dir.write("new.mas", testing::reversed_palette_file());
    // A reader that closes the pipe at once: every write that comes after fails with EPIPE.
    for (const std::string line :
         {"set -o pipefail; $P list $D/game.zuk | (exec 0<&-)",
          "set -o pipefail; $P report $D/game.zuk $D/new.mas --png $D/r.png | (exec 0<&-)",
          "set -o pipefail; $P remap $D/game.zuk $D/new.mas - | (exec 0<&-)",
          "set -o pipefail; $P export $D/new.mas - | (exec 0<&-)"}) {
        EXPECT_EQ(shell(line), 0) << line << ": " << errors();
        EXPECT_EQ(errors().find("ERROR"), std::string::npos) << line << ": " << errors();
    }
    EXPECT_TRUE(testing::file_exists(dir.path("r.png")));
    EXPECT_EQ(shell("$P remap $D/game.zuk $D/new.mas - >/dev/full"), 1);
    EXPECT_TRUE(errors().ends_with("ERROR: couldn't write output file standard output" +
                                   testing::because(ENOSPC) + "\n"))
        << errors();
}

// /dev/stdout is written in place: the picture or palette goes down the pipe.
TEST_F(ZukpalFiles, StandardOutputAsTheOutputIsWrittenInPlace) {
    const std::string mas =
        dir.write("colours.mas", testing::palette_block_data(testing::grey_ramp()));
    EXPECT_EQ(shell("$P export $D/colours.mas /dev/stdout | cat"), 0);
    EXPECT_EQ(console(), gimp_palette_text(testing::grey_ramp(), "colours"));
    EXPECT_EQ(errors(), "exported the palette of " + mas + " to /dev/stdout\n");
}

// What a folder already holds under a lump's file name is never written
// through, whatever --force says: a link (to a file outside, to nowhere, to
// a device), a device, a FIFO, a folder. The lump is numbered instead, and
// the line says why; the run never waits on the FIFO.
TEST_F(ZukpalFiles, ExtractAllWritesNothingThroughWhatItsFolderHolds) {
    const bytes four = {1, 2, 3, 4};
    dir.write("game.zuk",
              archive_builder()
                  .lump("palette.mas", testing::palette_block_data(testing::grey_ramp()))
                  .lump("hero.mxs", four)
                  .lump("floor.til", four)
                  .lump("sky.pal", {0, 0, 0, 0, 0, 0, 0, 1, 2, 3, 4})
                  .lump("cube.mxs", four)
                  .lump("tile.til", four)
                  .build());
    const std::string art = dir.path("art");
    std::filesystem::create_directory(art);
    const bytes outside = testing::text("\x89PNG\r\n\x1a\na picture outside the folder");
    dir.write("outside.png", outside);
    std::filesystem::create_symlink("../outside.png", art + "/hero.mxs.png");
    std::filesystem::create_symlink(dir.path("created.png"), art + "/floor.til.png");
    std::filesystem::create_directory(art + "/lump-0002.png");
    std::filesystem::create_symlink("/dev/null", art + "/sky.pal.png");
    ASSERT_EQ(mkfifo((art + "/cube.mxs.png").c_str(), 0600), 0);
    const bool with_device = device("art/tile.til.png", 3);
    // A run that waited on the FIFO would end here, by the timeout.
    EXPECT_EQ(shell("timeout 60 $P extract $D/game.zuk --all $D/art --force -v"), 0) << errors();
    const auto lump = [&](const std::string& stored, const std::string& what,
                          const std::string& file) {
        std::string upper = stored;
        for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        const std::string why = what.empty() ? ""
                                             : stored + " is the file name of " + what + " in " +
                                                   art + "; writing it as " + file + "\n";
        return why + upper + ": 2 x 2, width guessed\nwrote " + art + "/" + file + "\n";
    };
    EXPECT_EQ(errors(), "reading old palette\nreading mas 1543\n" +
                            lump("hero.mxs", "a symbolic link", "lump-0001.png") +
                            lump("floor.til", "a symbolic link", "lump-0002-2.png") +
                            lump("sky.pal", "a symbolic link", "lump-0003.png") +
                            lump("cube.mxs", "a FIFO", "lump-0004.png") +
                            (with_device ? lump("tile.til", "a device", "lump-0005.png")
                                         : lump("tile.til", "", "tile.til.png")) +
                            "wrote " + art + "/shapes.txt\n");
    EXPECT_EQ(testing::read_file(dir.path("outside.png")), outside);
    EXPECT_FALSE(testing::file_exists(dir.path("created.png")));
    EXPECT_TRUE(std::filesystem::is_symlink(art + "/hero.mxs.png"));
    EXPECT_TRUE(std::filesystem::is_symlink(art + "/sky.pal.png"));
    EXPECT_TRUE(std::filesystem::is_fifo(art + "/cube.mxs.png"));
    EXPECT_TRUE(std::filesystem::is_directory(art + "/lump-0002.png"));
    EXPECT_TRUE(!with_device || is_device("art/tile.til.png"));
    EXPECT_EQ(hidden_files("art"), std::vector<std::string>{});
}

// The folder is the one named, spelled as given: on Linux `art\` is a folder
// of that name, and nothing is written beside it.
TEST_F(ZukpalFiles, ExtractAllTakesTheFolderAsSpelled) {
    dir.write("game.zuk",
              archive_builder()
                  .lump("palette.mas", testing::palette_block_data(testing::grey_ramp()))
                  .lump("hero.mxs", {1, 2, 3, 4})
                  .build());
    const auto run =
        testing::run_zukpal({"extract", dir.path("game.zuk"), "--all", dir.path("art\\")});
    EXPECT_EQ(run.status, 0) << run.console;
    EXPECT_EQ(run.console, "wrote 2 files into " + dir.path("art\\") + " (-v names each)\n");
    std::set<std::string> everything;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir.path(""))) {
        everything.insert(std::filesystem::relative(entry.path(), dir.path("")).string());
    }
    EXPECT_EQ(everything, (std::set<std::string>{"new.gpl", "game.zuk", "art\\",
                                                 "art\\/hero.mxs.png", "art\\/shapes.txt"}));
}

// Every command that reads a new palette recognises it as import does: a
// file of no kind that import knows, such as a MAS palette file with bytes
// after its block, or one larger than any palette file, such as /dev/zero,
// is refused with import's words.
TEST_F(ZukpalFiles, PalettesAreRecognisedAsImportRecognisesThem) {
    const std::string game = dir.write("game.zuk", testing::every_kind_archive());
    bytes long_mas = testing::reversed_palette_file();
    long_mas.push_back(0);
    const std::string longer = dir.write("long.mas", long_mas);
    const std::string png = dir.path("out.png");
    const std::string out = dir.path("out.zuk");
    for (const std::string& palette : {longer, std::string("/dev/zero")}) {
        const std::string refusal =
            "ERROR: " + palette +
            (palette == longer ? ": not a palette file of a known kind (" + usage_names() + ")\n"
                               : " holds more than 64 MiB; a palette file is at most 64 MiB\n");
        for (const std::vector<std::string>& arguments :
             {std::vector<std::string>{"import", palette, dir.path("out.mas")},
              std::vector<std::string>{"remap", game, palette, out},
              std::vector<std::string>{"report", game, palette},
              std::vector<std::string>{"preview", game, palette, "--png", png}}) {
            const auto run = testing::run_zukpal(arguments);
            EXPECT_EQ(run.status, 1) << arguments[0] << " " << palette;
            EXPECT_EQ(run.console, refusal) << arguments[0] << " " << palette;
        }
    }
    EXPECT_FALSE(testing::file_exists(out) || testing::file_exists(png) ||
                 testing::file_exists(dir.path("out.mas")));
    // zukremap reads its palette file's first block, as it always has.
    EXPECT_EQ(testing::run_zukremap({game, longer, out}).status, 0);
}

// A symbolic link to an input, given as the output: the guard looks at the
// file the link leads to, which is the input, and refuses.
TEST_F(ZukpalFiles, ALinkToAnInputGivenAsTheOutputIsRefused) {
    const bytes archive = testing::every_kind_archive();
    const std::string game = dir.write("game.zuk", archive);
    const std::string mas = dir.write("new.mas", testing::reversed_palette_file());
    const std::string png =
        dir.write("art.png", testing::png_file({1, 1, 8, 2, false, {10, 20, 30}, {}, {}}));
    const std::string to_game = dir.path("to-game");
    const std::string to_mas = dir.path("to-mas");
    const std::string to_png = dir.path("to-png");
    std::filesystem::create_symlink("game.zuk", to_game);
    std::filesystem::create_symlink(mas, to_mas);
    std::filesystem::create_symlink("art.png", to_png);
    const std::string game_is = "ERROR: input file " + game + " and output file ";
    const struct {
        bool zukremap;
        std::vector<std::string> arguments;
        std::string refusal;
    } cases[] = {
        {true, {game, mas, to_game}, game_is + to_game + " are the same file\n"},
        {true,
         {game, mas, to_mas},
         "ERROR: MAS file " + mas + " and output file " + to_mas + " are the same file\n"},
        {false, {"remap", game, mas, to_game}, game_is + to_game + " are the same file\n"},
        {false,
         {"remap", game, mas, to_mas},
         "ERROR: MAS file " + mas + " and output file " + to_mas + " are the same file\n"},
        {false,
         {"insert", game, "hero.mxs", png, to_game},
         game_is + to_game + " are the same file\n"},
        {false,
         {"insert", game, "hero.mxs", png, to_png},
         "ERROR: input file " + png + " and output file " + to_png + " are the same file\n"},
        {false,
         {"extract", game, "hero.mxs", to_game, "--force"},
         game_is + to_game + " are the same file\n"},
        {false,
         {"report", game, mas, "--png", to_game, "--force"},
         game_is + to_game + " are the same file\n"},
        {false,
         {"preview", game, mas, "--png", to_mas, "--force"},
         "ERROR: input file " + mas + " and output file " + to_mas + " are the same file\n"},
        {false,
         {"import", mas, to_mas, "--force"},
         "ERROR: input file " + mas + " and output file " + to_mas + " are the same file\n"},
        {false, {"export", game, to_game, "--force"}, game_is + to_game + " are the same file\n"},
    };
    for (const auto& c : cases) {
        const auto run =
            c.zukremap ? testing::run_zukremap(c.arguments) : testing::run_zukpal(c.arguments);
        const std::string what = ::testing::PrintToString(c.arguments);
        EXPECT_EQ(run.status, c.zukremap ? -1 : 1) << what;
        EXPECT_TRUE(run.console.ends_with(c.refusal)) << what << "\n" << run.console;
        EXPECT_EQ(testing::read_file(game), archive) << what;
        EXPECT_EQ(testing::read_file(mas), testing::reversed_palette_file()) << what;
        EXPECT_TRUE(std::filesystem::is_symlink(to_game) && std::filesystem::is_symlink(to_mas))
            << what;
    }
    EXPECT_EQ(hidden_files(), std::vector<std::string>{});
}

}  // namespace
}  // namespace zuk

namespace zuk {
namespace {

// bash's completion function, as the shipped script defines it, on a few lines.
TEST(CompletionProcess, BashCompletesCommandsOptionsValuesAndFiles) {
    testing::scratch_dir dir;
    dir.write("game.zuk", {});
    dir.write("notes.txt", {});
    dir.write("art.png", {});
    const struct {
        std::string words;  // the line so far, the last word the one completed
        std::string offered;
    } cases[] = {
        {"zukpal re", "report remap"},
        {"zukpal remap --di", "--distance --dither= --dither --dither-method --dither-lumps"},
        {"zukpal report game.zuk new.mas --distance ", "weighted oklab ciede2000"},
        {"zukpal extract game.zuk hero.mxs out.png --png-level 7", "7"},
        {"zukpal list --f", ""},
        {"zukpal list ", "game.zuk"},
        {"zukpal report --keep 255 ", "game.zuk"},
        {"zukpal insert game.zuk HERO.MXS ", "art.png"},
        {"zukpal report game.zuk new.mas --png ", "art.png"},
    };
    for (const auto& c : cases) {
        const std::string script =
            "cd '" + dir.path("") +
            "' && source '" ZUK_SOURCE_DIR "/completion/zukpal.bash' && COMP_WORDS=(" + c.words +
            (c.words.ends_with(" ") ? "''" : "") +
            ") && COMP_CWORD=$((${#COMP_WORDS[@]} - 1)) && { _zukpal; true; } && "
            "echo \"${COMPREPLY[*]}\" > '" +
            dir.path("offered.txt") + "'";
        const std::string file = dir.write("complete.sh", testing::text(script));
        ASSERT_EQ(testing::shell_status("bash " + file + " 2>" + dir.path("errors.txt")), 0)
            << c.words << ": " << testing::file_text(dir.path("errors.txt"));
        EXPECT_EQ(testing::file_text(dir.path("offered.txt")), c.offered + "\n") << c.words;
    }
}

// zsh's completion, run as a user's tab runs it: in an interactive zsh on a
// terminal of its own, whose compadd also notes each word it offers.
TEST(CompletionProcess, ZshCompletesCommandsOptionsValuesAndOperandsInTheirPlaces) {
    testing::scratch_dir dir;
    dir.write("game.zuk", {});
    dir.write("art.png", {});
    const std::string offered = dir.path("offered.txt");
    const std::string script =
        "zmodload zsh/zpty\n"
        "zpty z zsh -f -i\n"
        "zpty -w z 'PROMPT=; fpath=(" ZUK_SOURCE_DIR
        "/completion $fpath); autoload -Uz compinit; compinit -u -D'\n"
        "zpty -w z 'compadd () { local -a hits; builtin compadd -O hits \"$@\"; "
        "(( $#hits )) && print -r -- \"${(j: :)hits}\" >> " +
        offered +
        "; builtin compadd \"$@\" }'\n"
        "zpty -w z 'comppostfuncs=(ended); ended() { print -r -- ended >> " +
        offered +
        "; }'\n"
        "zpty -w -n z \"$1\"$'\\t'\n"
        "for i in {1..600}; do grep -qx ended " +
        offered +
        " 2>/dev/null && break; sleep 0.1; done\n"
        "zpty -d z\n";
    const std::string file = dir.write("complete.zsh", testing::text(script));
    const struct {
        std::string words;
        std::string offered;  // the words offered, in order and once each
    } cases[] = {
        {"zukpal re", "remap report"},
        {"zukpal remap --dis", "--distance"},
        {"zukpal report game.zuk new.mas --distance ", "ciede2000 oklab weighted"},
        {"zukpal extract game.zuk hero.mxs out.png --png-level ", "0 1 2 3 4 5 6 7 8 9"},
        {"zukpal list ", "game.zuk"},
        {"zukpal insert game.zuk HERO.MXS ", "art.png"},
    };
    for (const auto& c : cases) {
        std::remove(offered.c_str());
        ASSERT_EQ(testing::shell_status("cd '" + dir.path("") + "' && zsh -f " + file + " '" +
                                        c.words + "' > /dev/null 2>&1"),
                  0)
            << c.words;
        std::istringstream lines(testing::file_text(offered));
        std::set<std::string> words;
        bool ended = false;
        for (std::string word; lines >> word;) {
            if (word == "ended")
                ended = true;
            else
                words.insert(word);
        }
        std::string seen;
        for (const std::string& word : words) seen.append(seen.empty() ? "" : " ").append(word);
        EXPECT_TRUE(ended) << c.words << ": the completion never ended";
        EXPECT_EQ(seen, c.offered) << c.words;
    }
}

// fish's completion, by its own complete -C: each word offered, before its tab
// and description.
TEST(CompletionProcess, FishCompletesCommandsOptionsAndValues) {
    testing::scratch_dir dir;
    testing::scratch_dir state;  // where fish keeps its variables
    dir.write("game.zuk", {});
    const struct {
        std::string words;
        std::string offered;
    } cases[] = {
        {"zukpal re", "remap\nreport\n"},
        {"zukpal remap --di", "--distance\n--dither\n--dither-lumps\n--dither-method\n"},
        {"zukpal report game.zuk new.mas --distance ", "ciede2000\noklab\nweighted\n"},
        {"zukpal list ", "game.zuk\n"},
    };
    for (const auto& c : cases) {
        const std::string line = "cd '" + dir.path("") + "' && XDG_CONFIG_HOME='" + state.path("") +
                                 "' XDG_DATA_HOME='" + state.path("") +
                                 "' fish -c \"source '" ZUK_SOURCE_DIR
                                 "/completion/zukpal.fish'; complete -C '" +
                                 c.words + "'\" | cut -f 1 > '" + state.path("offered.txt") + "'";
        ASSERT_EQ(testing::shell_status(line), 0) << c.words;
        EXPECT_EQ(testing::file_text(state.path("offered.txt")), c.offered) << c.words;
    }
}

}  // namespace
}  // namespace zuk
