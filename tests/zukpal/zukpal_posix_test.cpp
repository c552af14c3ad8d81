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
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "archive_builder.h"
#include "archive_cases.h"
#include "palette/palette_formats.h"
#include "png_files.h"
#include "scratch.h"
#include "shell.h"

namespace zuk {
namespace {

using testing::archive_builder;
using testing::bytes;

class ZukpalFiles : public ::testing::Test {
protected:
    int zukpal(const std::string& arguments, const std::string& before = "") const {
        // The console goes through a pipe, which no file-size limit holds.
        const std::string command = "bash -o pipefail -c '(" + before + " exec " + ZUKPAL_PATH + " " + arguments +
                                    ") 2>&1 | cat >" + dir.path("console.txt") + "'";
        return testing::shell_status(command);
    }

    std::string console() const {
        return testing::file_text(dir.path("console.txt"));
    }

    // A private character device like /dev/null (1, 3) or /dev/full (1, 7).
    bool device(const std::string& name, unsigned minor) const {
        return mknod(dir.path(name).c_str(), S_IFCHR | 0666, makedev(1, minor)) == 0;
    }

    // Runs a bash command line in which $P is zukpal, $Z zukremap and $D the
    // scratch directory: standard output to console.txt, standard error to
    // errors.txt. Returns the exit status.
    int shell(const std::string& line) const {
        std::string root = dir.path("");
        root.pop_back();  // the slash
        const std::string command = "P='" + std::string(ZUKPAL_PATH) + "' Z='" + std::string(ZUKREMAP_PATH) +
                                    "' D='" + root + "' bash -c '" + line + "' >" + dir.path("console.txt") + " 2>" +
                                    dir.path("errors.txt");
        return testing::shell_status(command);
    }

    std::string errors() const {
        return testing::file_text(dir.path("errors.txt"));
    }

    // The names in the directory that begin with a dot: temporary files left behind.
    std::vector<std::string> hidden_files(const std::string& folder = "") const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(dir.path(folder))) {
            const std::string name = entry.path().filename().string();
            if (name.front() == '.') names.push_back(name);
        }
        return names;
    }

    bool is_device(const std::string& name) const {
        struct stat info;
        return stat(dir.path(name).c_str(), &info) == 0 && S_ISCHR(info.st_mode);
    }

    testing::scratch_dir dir;
    std::string gpl = dir.write("new.gpl", testing::text("GIMP Palette\n10 20 30\n"));
};

TEST_F(ZukpalFiles, ADeviceIsWrittenInPlaceAndNeverRemoved) {
    if (!device("null", 3) || !device("full", 7)) GTEST_SKIP() << "no right to make device nodes here";
    EXPECT_EQ(zukpal("import " + gpl + " " + dir.path("null")), 0);
    EXPECT_TRUE(is_device("null"));
    EXPECT_EQ(zukpal("import " + gpl + " " + dir.path("full")), 255);
    EXPECT_TRUE(console().ends_with("ERROR: couldn't write output file " + dir.path("full") + "\n")) << console();
    EXPECT_TRUE(is_device("full"));
    const std::string archive =
        dir.write("game.zuk", archive_builder().lump("p.mas", testing::palette_block_bytes(testing::grey_ramp())).build());
    EXPECT_EQ(zukpal("report " + archive + " " + dir.path("null") + " --png " + dir.path("full")), 255);
    EXPECT_TRUE(is_device("full"));
}

TEST_F(ZukpalFiles, AWriteThatFailsHalfWayLeavesTheOldFileAndNoOther) {
    const std::string archive =
        dir.write("game.zuk", archive_builder().lump("p.mas", testing::palette_block_bytes(testing::grey_ramp())).build());
    const std::string mas = dir.write("new.mas", testing::palette_block_bytes(testing::distinct_palette()));
    const std::string picture = dir.write("report.png", testing::text("\x89PNG\r\n\x1a\nan older picture"));
    // A limit of 1 KiB on the files the tool writes: the picture is larger.
    EXPECT_EQ(zukpal("report " + archive + " " + mas + " --png " + picture, "ulimit -f 1;"), 255);
    EXPECT_TRUE(console().ends_with("ERROR: couldn't write output file " + picture + "\n")) << console();
    EXPECT_EQ(testing::read_file(picture), testing::text("\x89PNG\r\n\x1a\nan older picture"));
    std::size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path(""))) {
        EXPECT_NE(entry.path().filename().string().front(), '.') << entry.path();
        ++files;
    }
    EXPECT_EQ(files, 5u);  // new.gpl, game.zuk, new.mas, report.png, console.txt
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
        {"$P list $D/game.zuk >>$D/game.zuk", "ERROR: input file " + game + " is also standard output\n"},
        {"$P report $D/game.zuk $D/new.mas >>$D/game.zuk", "ERROR: input file " + game + " is also standard output\n"},
        {"$P remap $D/game.zuk $D/new.mas $D/out.zuk >>$D/new.mas", "ERROR: MAS file " + mas + " is also standard output\n"},
        {"$P preview $D/game.zuk $D/new.mas --png $D/p.png >>$D/new.mas",
         "ERROR: MAS file " + mas + " is also standard output\n"},
        {"$P import $D/new.gpl $D/out.mas >>$D/new.gpl", "ERROR: input file " + gpl + " is also standard output\n"},
        {"$P export $D/new.mas $D/out.gpl >>$D/new.mas", "ERROR: input file " + mas + " is also standard output\n"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(shell(c.line), 255) << c.line;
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
    for (const char* line : {"$P list $D/game.zuk >/dev/full", "$P report $D/game.zuk $D/new.mas >/dev/full"}) {
        EXPECT_EQ(shell(line), 255) << line;
        EXPECT_EQ(errors(), "ERROR: couldn't write standard output\n") << line;
    }
    // The other commands' lines only tell how they went: remap ends as zukremap does.
    EXPECT_EQ(shell("$P remap $D/game.zuk $D/new.mas $D/out.zuk >/dev/full"), 0);
    EXPECT_EQ(errors(), "");
}

// The new palette read once, from a pipe or a FIFO, by every command that
// takes one: the same lines and the same bytes as from the file.
TEST_F(ZukpalFiles, APaletteFromAPipeOrAFifo) {
    dir.write("game.zuk", testing::sprite_archive(2, 10));
    dir.write("new.mas", testing::reversed_palette_file());
    ASSERT_EQ(mkfifo(dir.path("fifo").c_str(), 0600), 0);
    const std::string zukremap_lines = "reading mas 1543\nreading old palette\nreading mas 1543\ntranslating mas 1543\n"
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
        EXPECT_EQ(console(), c.console) << c.line;
        EXPECT_TRUE(testing::file_exists(dir.path("out.zuk")) || c.line.find("report") != std::string::npos) << c.line;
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
    ASSERT_TRUE(zukremap_lines.ends_with("\nERROR: couldn't write output file " + out + "\n")) << zukremap_lines;
    dir.write("out.zuk", old_archive);
    EXPECT_EQ(shell("ulimit -f 100; $P remap $D/game.zuk $D/new.mas $D/out.zuk"), 255);
    EXPECT_EQ(console(), zukremap_lines);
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
    for (const int signal_number : {SIGINT, SIGTERM, SIGHUP}) {
        int console_pipe[2];
        ASSERT_EQ(pipe(console_pipe), 0);
        const pid_t child = fork();
        ASSERT_NE(child, -1);
        if (child == 0) {
            dup2(console_pipe[1], STDOUT_FILENO);
            close(console_pipe[0]);
            close(console_pipe[1]);
            const std::string game = dir.path("game.zuk");
            const std::string mas = dir.path("new.mas");
            execl(ZUKPAL_PATH, "zukpal", "remap", game.c_str(), mas.c_str(), out.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        close(console_pipe[1]);
        // Waits for the temporary file: no time is measured, the loop only
        // gives up after a minute so that a fault cannot hang the tests.
        for (int tries = 0; hidden_files().empty() && tries < 6000; ++tries) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        EXPECT_EQ(hidden_files().size(), 1u) << strsignal(signal_number);
        kill(child, signal_number);
        int status = 0;
        waitpid(child, &status, 0);
        close(console_pipe[0]);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal_number) << strsignal(signal_number);
        EXPECT_EQ(testing::read_file(out), old_archive) << strsignal(signal_number);
        EXPECT_EQ(hidden_files(), std::vector<std::string>{}) << strsignal(signal_number);
    }
}

// Two runs onto one output: each writes a file of its own, and the name
// ends up holding one of them, whole.
TEST_F(ZukpalFiles, TwoRunsOntoOneOutputLeaveOneWholeResult) {
    dir.write("game.zuk", testing::sprite_archive(200, 5000));
    dir.write("new.mas", testing::reversed_palette_file());
    dir.write("same.mas", testing::palette_block_bytes(testing::distinct_palette()));
    EXPECT_EQ(shell("$P remap $D/game.zuk $D/new.mas $D/out.zuk >/dev/null & first=$!; "
                    "$P remap $D/game.zuk $D/same.mas $D/out.zuk >/dev/null & second=$!; "
                    "wait $first && wait $second"),
              0);
    const bytes result = testing::read_file(dir.path("out.zuk"));
    EXPECT_TRUE(result == testing::sprite_archive_remapped(200, 5000) || result == testing::sprite_archive(200, 5000));
    EXPECT_EQ(hidden_files(), std::vector<std::string>{});
}

// A link stays a link: the file it leads to is replaced, its temporary file
// made beside it, in the target's folder.
TEST_F(ZukpalFiles, ASymbolicLinkedOutputReplacesItsTarget) {
    std::filesystem::create_directory(dir.path("real"));
    const std::string target = dir.write("real/old.mas", testing::palette_block_bytes(testing::grey_ramp()));
    std::filesystem::create_symlink("real/old.mas", dir.path("link.mas"));
    std::filesystem::create_symlink("link.mas", dir.path("chain.mas"));
    const auto run = testing::run_zukpal({"import", gpl, dir.path("chain.mas")});
    EXPECT_EQ(run.status, 0);
    EXPECT_TRUE(run.console.ends_with("\nwrote " + dir.path("chain.mas") + "\n")) << run.console;
    EXPECT_TRUE(std::filesystem::is_symlink(dir.path("chain.mas")));
    EXPECT_TRUE(std::filesystem::is_symlink(dir.path("link.mas")));
    palette colours{};
    colours[0] = {2, 5, 7};
    EXPECT_EQ(testing::read_file(target), testing::palette_block_bytes(colours));
    EXPECT_EQ(hidden_files(), std::vector<std::string>{});
    EXPECT_EQ(hidden_files("real"), std::vector<std::string>{});
}

// A replaced file keeps its mode and, where the process may give it, its owner.
TEST_F(ZukpalFiles, AReplacedFileKeepsItsModeAndOwner) {
    const std::string mas = dir.write("old.mas", testing::palette_block_bytes(testing::grey_ramp()));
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

// /dev/stdout is written in place: the picture or palette goes down the pipe.
TEST_F(ZukpalFiles, StandardOutputAsTheOutputIsWrittenInPlace) {
    const std::string mas = dir.write("colours.mas", testing::palette_block_bytes(testing::grey_ramp()));
    EXPECT_EQ(shell("$P export $D/colours.mas /dev/stdout | cat"), 0);
    EXPECT_EQ(console(), gimp_palette_text(testing::grey_ramp(), "colours") +
                             "exported the palette of " + mas + " to /dev/stdout\n");
}

}  // namespace
}  // namespace zuk
