/*
 * Runs the palette remapper on small archives built in memory and checks its exit status, its
 * console text and the bytes it writes. Most tests write an archive and a palette file into a
 * scratch directory, call run_zukremap, then compare the results with values worked out by hand.
 * The expected console text fixes the order of work: the new palette is read first, then the
 * archive is scanned for its MAS lump, and only then is the output opened and every lump
 * rewritten. The last test starts the real executable through the shell instead.
 */
#include "zukremap.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "archive_builder.h"
#include "palette/palette_block.h"
#include "scratch.h"

namespace zuk {
namespace {

using testing::archive_builder;
using testing::bytes;
using testing::run_zukremap;

const std::string usage_text =
    "syntax: zukremap <zukfile.zuk> <newpalette.mas> <outfile.zuk>\n\n"
    "input and output filenames must be different. if necessary, change the input file's "
    "extension to something like .old or .bak.";

const bytes old_block = testing::palette_block_bytes(testing::distinct_palette(), 0x42);
// The headers differ (0x77 here, 0x42 in the archive) so that a header taken from the wrong file
// shows up. The expected block below pairs the new colours with the archive's own 0x42 header.
const bytes new_file = testing::palette_block_bytes(testing::reversed(testing::distinct_palette()), 0x77);
const bytes new_block = testing::palette_block_bytes(testing::reversed(testing::distinct_palette()), 0x42);

// One lump of every kind; with the reversed palette, index i becomes 255 - i.
bytes every_kind() {
    return archive_builder()
        .lump("readme.txt", {'h', 'i'})
        .lump("palette.mas", old_block)
        .lump("hero.mxs", {0, 1, 2, 3})
        .lump("floor.til", {200})
        .lump("sky.pal", {9, 9, 9, 9, 9, 9, 9, 9, 10})
        .build();
}

// The first four lines come from the scan, which ends at the MAS lump; the rest come from the
// rewriting pass, which starts again at the first lump. That is why README.TXT appears twice. The
// blank after "(2 bytes)" in the copying line is part of the expected text.
const std::string every_kind_console =
    "reading mas 1543\n"
    "skipping README.TXT (2 bytes)\n"
    "reading old palette\n"
    "reading mas 1543\n"
    "copying README.TXT (2 bytes) \n"
    "translating mas 1543\n"
    "translating mxs/til 4\n"
    "translating mxs/til 1\n"
    "translating pal 9\n";

class Zukremap : public ::testing::Test {
protected:
    // Must stay the first member: members are initialised in declaration order, and the three
    // paths below are built from it.
    testing::scratch_dir dir;
    std::string in = dir.path("in.zuk");
    std::string mas = dir.path("new.mas");
    std::string out = dir.path("out.zuk");
};

TEST_F(Zukremap, RemapsEveryKindOfLump) {
    dir.write("in.zuk", every_kind());
    dir.write("new.mas", new_file);
    const auto run = run_zukremap({in, mas, out});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.console, every_kind_console);
    // Pixels map from i to 255 - i, so 200 in floor.til becomes 55. In sky.pal the first seven
    // bytes are carried over unchanged and only the bytes after them are remapped: 9 becomes 246
    // and 10 becomes 245. The text lump is copied as it is.
    const bytes expected = archive_builder()
                               .lump("readme.txt", {'h', 'i'})
                               .lump("palette.mas", new_block)
                               .lump("hero.mxs", {255, 254, 253, 252})
                               .lump("floor.til", {55})
                               .lump("sky.pal", {9, 9, 9, 9, 9, 9, 9, 246, 245})
                               .build();
    EXPECT_EQ(testing::read_file(out), expected);
}

TEST_F(Zukremap, AnIdenticalPaletteGivesAByteIdenticalArchive) {
    dir.write("in.zuk", every_kind());
    // With the archive's own palette as the new one, every index has to map to itself, so any
    // changed byte is an error in the rewriting.
    dir.write("new.mas", old_block);
    EXPECT_EQ(run_zukremap({in, mas, out}).status, 0);
    EXPECT_EQ(testing::read_file(out), every_kind());
}

// Spells the lump out by hand, so the layout is checked without archive_builder. The size is
// stored as two little-endian 16-bit words, high word first: 1544 is 0x00000608, giving 00 00 and
// then 08 06.
TEST_F(Zukremap, AOneLumpArchiveByteByByte) {
    // A MAS lump of 1544 bytes: name, size, header, 256 colours, one tail byte.
    bytes lump = {'P', '.', 'M', 'A', 'S', 0, /* size 1544 */ 0x00, 0x00, 0x08, 0x06};
    const bytes block = testing::palette_block_bytes(testing::grey_ramp(), 0x33, 0x01);
    lump.insert(lump.end(), block.begin(), block.end());
    lump.push_back(0xAB);  // the tail
    dir.write("in.zuk", lump);
    dir.write("new.mas", new_file);
    EXPECT_EQ(run_zukremap({in, mas, out}).status, 0);

    // The name, the size and the seven 0x33 header bytes stay as they were in the archive; only
    // the 256 colours of six bytes each are replaced. 7 + 256 * 6 = 1543, which leaves one tail
    // byte of the 1544.
    bytes expected = {'P', '.', 'M', 'A', 'S', 0, 0x00, 0x00, 0x08, 0x06, 0x33, 0x33, 0x33,
                      0x33, 0x33, 0x33, 0x33};
    for (const colour& c : testing::reversed(testing::distinct_palette())) {
        expected.insert(expected.end(), {c.red, 0, c.green, 0, c.blue, 0});
    }
    expected.push_back(0xAB);
    EXPECT_EQ(testing::read_file(out), expected);
}

TEST_F(Zukremap, ReadsOnlyTheFirstBlockOfAPaletteFileAndIgnoresAFourthArgument) {
    bytes long_file = new_file;
    // The file grows to 1643 bytes, yet the console must still report 1543.
    long_file.insert(long_file.end(), 100, 0xEE);
    dir.write("in.zuk", every_kind());
    dir.write("new.mas", long_file);
    const auto run = run_zukremap({in, mas, out, "extra"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.console, every_kind_console);
    EXPECT_EQ(testing::read_file(out).size(), every_kind().size());
}

TEST_F(Zukremap, UsageErrorsPrintTheUsageAndOpenNothing) {
    dir.write("in.zuk", every_kind());
    // Help gives status 0 only when it is the sole argument; with a second argument it counts as a
    // usage error. Passing the input path again as the output is caught here too, by its spelling.
    // new.mas is never written, so an attempt to open it would print something other than the
    // usage.
    const struct {
        std::vector<std::string> arguments;
        int status;
    } cases[] = {
        {{}, -1},
        {{in, mas}, -1},
        {{in, mas, in}, -1},
        {{"--help"}, 0},
        {{"-h"}, 0},
        {{"-h", mas}, -1},
    };
    for (const auto& c : cases) {
        const auto run = run_zukremap(c.arguments);
        EXPECT_EQ(run.status, c.status) << ::testing::PrintToString(c.arguments);
        EXPECT_EQ(run.console, usage_text) << ::testing::PrintToString(c.arguments);
    }
    EXPECT_EQ(testing::read_file(in), every_kind());
    EXPECT_FALSE(testing::file_exists(out));
}

TEST_F(Zukremap, FilesThatCannotBeOpenedOrReadAreNamed) {
    const std::string missing = dir.path("missing");
    // An empty name gives the scratch directory itself. On Linux a directory can be opened for
    // reading but not read, and cannot be opened for writing, hence "couldn't read" for the two
    // inputs and "couldn't open" for the output.
    const std::string directory = dir.path("");
    dir.write("in.zuk", every_kind());
    dir.write("new.mas", new_file);
    // The console text before each error shows how far the run got. With both inputs missing, the
    // palette file is the one named, because it is opened first. /dev/full opens normally but
    // refuses the data written to it, so that case gets through all the translating lines before
    // it fails.
    const struct {
        const char* what;
        std::vector<std::string> arguments;
        std::string console;
    } cases[] = {
        {"palette file and input both missing", {missing, missing + ".mas", out},
         "ERROR: couldn't open MAS file " + missing + ".mas\n"},
        {"input missing", {missing, mas, out}, "reading mas 1543\nERROR: couldn't open input file " + missing + "\n"},
        {"output in a missing directory", {in, mas, missing + "/out.zuk"},
         "reading mas 1543\nskipping README.TXT (2 bytes)\nreading old palette\nreading mas 1543\n"
         "ERROR: couldn't open output file " + missing + "/out.zuk\n"},
        {"palette file is a directory", {in, directory, out},
         "reading mas 1543\nERROR: couldn't read MAS file " + directory + "\n"},
        {"input is a directory", {directory, mas, out},
         "reading mas 1543\nERROR: couldn't read input file " + directory + "\n"},
        {"output is a directory", {in, mas, directory},
         "reading mas 1543\nskipping README.TXT (2 bytes)\nreading old palette\nreading mas 1543\n"
         "ERROR: couldn't open output file " + directory + "\n"},
        {"output device full", {in, mas, "/dev/full"},
         every_kind_console + "ERROR: couldn't write output file /dev/full\n"},
    };
    for (const auto& c : cases) {
        const auto run = run_zukremap(c.arguments);
        EXPECT_EQ(run.status, -1) << c.what;
        EXPECT_EQ(run.console, c.console) << c.what;
    }
    EXPECT_FALSE(testing::file_exists(out));
}

TEST_F(Zukremap, RefusesTheSameFileUnderAnotherName) {
    dir.write("in.zuk", every_kind());
    dir.write("new.mas", new_file);
    std::filesystem::create_hard_link(in, dir.path("hard.zuk"));
    std::filesystem::create_symlink(in, dir.path("soft.zuk"));
    // All three names differ from the input as strings, so they pass the usage check and must be
    // recognised as the same file later, after the scan. This has to happen before the output is
    // opened for writing, since that would empty the input.
    const std::string through_dot = dir.path("./in.zuk");
    const std::string lines =
        "reading mas 1543\nskipping README.TXT (2 bytes)\nreading old palette\nreading mas 1543\n";
    for (const std::string& other : {dir.path("hard.zuk"), dir.path("soft.zuk"), through_dot}) {
        const auto run = run_zukremap({in, mas, other});
        EXPECT_EQ(run.status, -1) << other;
        EXPECT_EQ(run.console, lines + "ERROR: input file " + in + " and output file " + other +
                                   " are the same file\n")
            << other;
    }
    EXPECT_EQ(testing::read_file(in), every_kind());
}

TEST_F(Zukremap, AShortPaletteFileIsAFailureBeforeTheArchiveIsOpened) {
    // One byte less than a full block, 1542 instead of 1543. The archive named below doesn't
    // exist, so an error about the palette file proves that it is checked first.
    dir.write("new.mas", bytes(new_file.begin(), new_file.end() - 1));
    const auto run = run_zukremap({dir.path("missing"), mas, out});
    EXPECT_EQ(run.status, -1);
    EXPECT_EQ(run.console, "reading mas 1543\nERROR: MAS file " + mas + " is too short\n");
}

TEST_F(Zukremap, AnArchiveWithoutMasLumpIsAFailureAndLeavesTheOutputAlone) {
    dir.write("in.zuk", archive_builder().lump("a.mxs", {1}).build());
    dir.write("new.mas", new_file);
    // Existing content makes it visible if the output is opened, and so emptied, before a MAS lump
    // has been found.
    dir.write("out.zuk", {'k', 'e', 'e', 'p'});
    const auto run = run_zukremap({in, mas, out});
    EXPECT_EQ(run.status, -1);
    EXPECT_EQ(run.console, "reading mas 1543\nskipping A.MXS (1 bytes)\nERROR: no MAS lump in input file " + in + "\n");
    EXPECT_EQ(testing::read_file(out), (bytes{'k', 'e', 'e', 'p'}));
}

// Every cut of a valid archive fails with the cut-short line, except at the
// boundaries between lumps after the MAS lump, where it is a shorter valid archive.
TEST_F(Zukremap, EveryTruncationOfAValidArchive) {
    const bytes whole = every_kind();
    dir.write("new.mas", old_block);
    std::vector<std::size_t> boundaries;
    {
        archive_builder built;
        const bytes lumps[] = {archive_builder().lump("readme.txt", {'h', 'i'}).build(),
                               archive_builder().lump("palette.mas", old_block).build(),
                               archive_builder().lump("hero.mxs", {0, 1, 2, 3}).build(),
                               archive_builder().lump("floor.til", {200}).build(),
                               archive_builder().lump("sky.pal", {9, 9, 9, 9, 9, 9, 9, 9, 10}).build()};
        std::size_t at = 0;
        // Stores the end offset of each lump. The text lump takes 11 bytes of name, 4 of size and
        // 2 of data, so boundaries[0] is 17; boundaries[1] is the end of the MAS lump.
        for (const bytes& lump : lumps) boundaries.push_back(at += lump.size());
    }
    for (std::size_t length = 0; length < whole.size(); ++length) {
        const bytes cut(whole.begin(), whole.begin() + static_cast<long>(length));
        dir.write("in.zuk", cut);
        const auto run = run_zukremap({in, mas, out});
        // The cut at boundaries[0] is excluded: it falls between lumps, but no MAS lump has been
        // seen by then.
        const bool boundary =
            length >= boundaries[1] && std::count(boundaries.begin(), boundaries.end(), length) > 0;
        if (boundary) {
            EXPECT_EQ(run.status, 0) << length;
            EXPECT_EQ(testing::read_file(out), cut) << length;
            continue;
        }
        EXPECT_EQ(run.status, -1) << length;
        // Takes the last line with its newline. The search starts at size - 2 to step over the
        // final newline: in "a\nb\n" it finds index 1 and yields "b\n". With a single line it
        // finds nothing, and npos + 1 wraps to 0, which keeps the whole text.
        const std::string last = run.console.substr(run.console.rfind('\n', run.console.size() - 2) + 1);
        if (length < boundaries[0] || (length > boundaries[0] && length < boundaries[1]) ||
            length == boundaries[0]) {
            // Before the palette is read, the output is never opened.
            EXPECT_FALSE(testing::file_exists(out)) << length;
            if (length == 0 || length == boundaries[0]) {
                EXPECT_EQ(last, "ERROR: no MAS lump in input file " + in + "\n") << length;
                continue;
            }
        }
        EXPECT_EQ(last.rfind("ERROR: bad ZUK file (lump ", 0), 0u) << length << ": " << last;
        EXPECT_NE(last.find(" is cut short)\n"), std::string::npos) << length << ": " << last;
        // Past the MAS lump the scan succeeds and the cut is only met while rewriting, so the
        // output already exists and holds everything up to the cut.
        if (testing::file_exists(out)) {
            const bytes written = testing::read_file(out);
            EXPECT_EQ(written, cut) << length;  // an identical palette: a prefix of the input
        }
        // Clears the output so that the next length can't be judged by a leftover file. It does
        // nothing when no file was written.
        std::filesystem::remove(out);
    }
}

// The real executable: the exit status as the shell sees it.
TEST(ZukremapExecutable, ExitStatusIsZeroOrMinusOne) {
    testing::scratch_dir dir;
    dir.write("in.zuk", every_kind());
    dir.write("new.mas", new_file);
    const std::string capture = dir.path("console.txt");
    // Each call overwrites the capture file, so console() returns the output of the latest run.
    // Only standard output is redirected, so the messages are expected there.
    auto run = [&](const std::string& arguments) {
        const std::string command = std::string(ZUKREMAP_PATH) + " " + arguments + " > " + capture;
        const int raw = std::system(command.c_str());
        // A run that didn't exit normally gives -1, which matches neither 0 nor 255.
        return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    };
    auto console = [&] {
        const bytes text = testing::read_file(capture);
        return std::string(text.begin(), text.end());
    };
    EXPECT_EQ(run(dir.path("in.zuk") + " " + dir.path("new.mas") + " " + dir.path("out.zuk")), 0);
    EXPECT_EQ(console(), every_kind_console);
    // Only the low eight bits of an exit status reach the parent, so -1 arrives as 255.
    EXPECT_EQ(run(dir.path("in.zuk")), 255);
    // The usage line names the program as it was invoked, here by its full path; the text from
    // "input and" onwards is the same as in usage_text.
    EXPECT_EQ(console(), "syntax: " + std::string(ZUKREMAP_PATH) +
                             " <zukfile.zuk> <newpalette.mas> <outfile.zuk>\n\n" + usage_text.substr(usage_text.find("input and")));
}

}  // namespace
}  // namespace zuk
