#include "zukremap/zukremap.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "archive_cases.h"
#include "io/file_name.h"
#include "palette/palette_block.h"
#include "remap_scratch.h"
#include "scratch_dir.h"
#include "test_fixtures.h"
#include "tool_runs.h"

namespace zuk {
namespace {

using testing::archive_builder;
using testing::bytes;
using testing::run_zukremap;

const std::string usage_text =
    "syntax: zukremap <zukfile.zuk> <newpalette.mas> <outfile.zuk>\n\n"
    "input and output filenames must be different. if necessary, change the input file's "
    "extension to something like .old or .bak.";

const bytes old_block = testing::old_colours_block();
const bytes new_file = testing::reversed_palette_file();
const bytes new_block =
    testing::palette_block_data(testing::reversed(testing::distinct_palette()), 0x42);

// One lump of every kind; with the reversed palette, index i becomes 255 - i.
bytes every_kind() { return testing::every_kind_archive(); }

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

class Zukremap : public testing::remap_scratch {};

TEST_F(Zukremap, RemapsEveryKindOfLump) {
    dir.write("in.zuk", every_kind());
    dir.write("new.mas", new_file);
    const auto run = run_zukremap({in, mas, out});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.console, every_kind_console);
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
    dir.write("new.mas", old_block);
    EXPECT_EQ(run_zukremap({in, mas, out}).status, 0);
    EXPECT_EQ(testing::read_file(out), every_kind());
}

TEST_F(Zukremap, AOneLumpArchiveByteByByte) {
    // A MAS lump of 1544 bytes: name, size, header, 256 colours, one tail byte.
    bytes lump = {'P', '.', 'M', 'A', 'S', 0, /* size 1544 */ 0x00, 0x00, 0x08, 0x06};
    const bytes block = testing::palette_block_data(testing::grey_ramp(), 0x33, 0x01);
    lump.insert(lump.end(), block.begin(), block.end());
    lump.push_back(0xAB);  // the tail
    dir.write("in.zuk", lump);
    dir.write("new.mas", new_file);
    EXPECT_EQ(run_zukremap({in, mas, out}).status, 0);

    bytes expected = {'P',  '.',  'M',  'A',  'S',  0,    0x00, 0x00, 0x08,
                      0x06, 0x33, 0x33, 0x33, 0x33, 0x33, 0x33, 0x33};
    for (const colour& c : testing::reversed(testing::distinct_palette())) {
        expected.insert(expected.end(), {c.red, 0, c.green, 0, c.blue, 0});
    }
    expected.push_back(0xAB);
    EXPECT_EQ(testing::read_file(out), expected);
}

TEST_F(Zukremap, ReadsOnlyTheFirstBlockOfAPaletteFileAndIgnoresAFourthArgument) {
    bytes long_file = new_file;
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
    const struct {
        std::vector<std::string> arguments;
        int status;
    } cases[] = {
        {{}, -1},        {{in, mas}, -1}, {{in, mas, in}, -1},
        {{"--help"}, 0}, {{"-h"}, 0},     {{"-h", mas}, -1},
    };
    for (const auto& c : cases) {
        const auto run = run_zukremap(c.arguments);
        EXPECT_EQ(run.status, c.status) << ::testing::PrintToString(c.arguments);
        EXPECT_EQ(run.console, usage_text) << ::testing::PrintToString(c.arguments);
    }
    EXPECT_EQ(testing::read_file(in), every_kind());
    EXPECT_FALSE(testing::file_exists(out));
}

TEST_F(Zukremap, VersionIsTheProjectsAndAloneOnTheCommandLine) {
    const auto run = run_zukremap({"--version"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.console, "zukremap " ZUK_VERSION "\n");
    EXPECT_EQ(run_zukremap({"--version", mas}).console, usage_text);
}

TEST_F(Zukremap, FilesThatCannotBeOpenedOrReadAreNamed) {
    const std::string missing = dir.path("missing");
    const std::string directory = dir.path("");
    dir.write("in.zuk", every_kind());
    dir.write("new.mas", new_file);
    const struct {
        const char* what;
        std::vector<std::string> arguments;
        std::string console;
    } cases[] = {
        {"palette file and input both missing",
         {missing, missing + ".mas", out},
         "ERROR: couldn't open MAS file " + missing + ".mas\n"},
        {"input missing",
         {missing, mas, out},
         "reading mas 1543\nERROR: couldn't open input file " + missing + "\n"},
        {"output in a missing directory",
         {in, mas, missing + "/out.zuk"},
         "reading mas 1543\nskipping README.TXT (2 bytes)\nreading old palette\nreading mas 1543\n"
         "ERROR: couldn't open output file " +
             missing + "/out.zuk\n"},
#ifdef _WIN32
        // Windows will not open a directory as a file; POSIX fails its first read.
        {"palette file is a directory",
         {in, directory, out},
         "ERROR: couldn't open MAS file " + directory + "\n"},
#else
        {"palette file is a directory",
         {in, directory, out},
         "reading mas 1543\nERROR: couldn't read MAS file " + directory + "\n"},
#endif
        {"input is a directory",
         {directory, mas, out},
         "reading mas 1543\nERROR: input file " + directory + " is not a regular file\n"},
        {"output is a directory",
         {in, mas, directory},
         "reading mas 1543\nskipping README.TXT (2 bytes)\nreading old palette\nreading mas 1543\n"
         "ERROR: couldn't open output file " +
             directory + "\n"},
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
    std::vector<std::string> others{dir.path("hard.zuk"), dir.path("./in.zuk")};
#ifndef _WIN32
    // Windows lends symbolic links only to administrators.
    std::filesystem::create_symlink(in, dir.path("soft.zuk"));
    others.push_back(dir.path("soft.zuk"));
#endif
    const std::string lines =
        "reading mas 1543\nskipping README.TXT (2 bytes)\nreading old palette\nreading mas 1543\n";
    for (const std::string& other : others) {
        const auto run = run_zukremap({in, mas, other});
        EXPECT_EQ(run.status, -1) << other;
        EXPECT_EQ(run.console, lines + "ERROR: input file " + in + " and output file " + other +
                                   " are the same file\n")
            << other;
    }
    EXPECT_EQ(testing::read_file(in), every_kind());

    const auto palette_as_output = run_zukremap({in, mas, mas});
    EXPECT_EQ(palette_as_output.status, -1);
    EXPECT_EQ(palette_as_output.console, lines + "ERROR: MAS file " + mas + " and output file " +
                                             mas + " are the same file\n");
    EXPECT_EQ(testing::read_file(mas), new_file);
}

TEST_F(Zukremap, AShortPaletteFileIsAFailureBeforeTheArchiveIsOpened) {
    dir.write("new.mas", bytes(new_file.begin(), new_file.end() - 1));
    const auto run = run_zukremap({dir.path("missing"), mas, out});
    EXPECT_EQ(run.status, -1);
    EXPECT_EQ(run.console, "reading mas 1543\nERROR: MAS file " + mas + " is too short\n");
}

// The palette file must be a MAS palette: another program's palette, a
// short file and a value above 63 end the run before the archive is opened.
TEST_F(Zukremap, APaletteFileThatIsNoMasPaletteIsRefusedSayingWhatToDo) {
    const std::string gimp = "GIMP Palette\nName: new\n0 0 0\n";
    bytes above = new_file;
    above[7 + 6 * 200 + 4] = 64;   // blue of colour 200
    above[7 + 6 * 201 + 0] = 255;  // red of colour 201
    bytes high_bytes_only = new_file;
    high_bytes_only[7 + 6 * 3 + 1] = 0xFF;  // the high byte of a word is ignored
    bytes long_gimp(gimp.begin(), gimp.end());
    long_gimp.resize(4000, '\n');
    const std::string convert = ", not a MAS palette; convert it with zukpal import\n";
    const struct {
        const char* what;
        bytes file;
        std::string message;
    } cases[] = {
        {"a GIMP palette", bytes(gimp.begin(), gimp.end()), "is a GIMP palette" + convert},
        {"a long GIMP palette", long_gimp, "is a GIMP palette" + convert},
        {"a GIMP palette after a byte-order mark", testing::text("\xEF\xBB\xBFGIMP Palette\n"),
         "is a GIMP palette" + convert},
        {"a JASC-PAL palette", testing::text("JASC-PAL\r\n0100\r\n1\r\n0 0 0\r\n"),
         "is a JASC-PAL palette" + convert},
        {"a PNG image", testing::text("\x89PNG\r\n\x1a\n"), "is a PNG image" + convert},
        {"too short", bytes(1542, 0), "is too short\n"},
        {"a value above 63", above, "is not a MAS palette (colour 200 has a value above 63)\n"},
        {"an archive given as the palette", every_kind(),
         "is not a MAS palette (colour 0 has a value above 63)\n"},
    };
    for (const auto& c : cases) {
        dir.write("new.mas", c.file);
        const auto run = run_zukremap({dir.path("missing.zuk"), mas, out});
        EXPECT_EQ(run.status, -1) << c.what;
        EXPECT_EQ(run.console, "reading mas 1543\nERROR: MAS file " + mas + " " + c.message)
            << c.what;
    }
    dir.write("in.zuk", every_kind());
    dir.write("new.mas", high_bytes_only);
    EXPECT_EQ(run_zukremap({in, mas, out}).status, 0);
}

// The archive given as the palette file is refused as the same file, right
// after the reading line and before the palette file's own checks, whatever
// its bytes would pass for.
TEST_F(Zukremap, AnArchiveGivenAsItsOwnPaletteIsRefused) {
    // A first lump of exactly a palette block, all small values: the block's
    // own checks would find nothing wrong with these bytes.
    dir.write("in.zuk", archive_builder().lump("PAL.MAS", new_file).lump("a.mxs", {1}).build());
    std::filesystem::create_hard_link(in, dir.path("hard.zuk"));
    for (const std::string& palette_name : {in, dir.path("hard.zuk"), dir.path("./in.zuk")}) {
        const auto run = run_zukremap({in, palette_name, out});
        EXPECT_EQ(run.status, -1) << palette_name;
        EXPECT_EQ(run.console, "reading mas 1543\nERROR: MAS file " + palette_name +
                                   " and input file " + in + " are the same file\n")
            << palette_name;
        EXPECT_FALSE(testing::file_exists(out)) << palette_name;
    }
}

// Names are UTF-8 and opened as such on every system, whatever the code
// page: the console shows them in UTF-8 as given.
TEST_F(Zukremap, NamesOutsideAsciiAreOpenedAsGiven) {
    const std::string name = dir.path("\xe6\x97\xa5\xe6\x9c\xac");  // two CJK characters
    const auto put = [](const std::string& path, const bytes& data) {
        std::ofstream(file_path(path.c_str()), std::ios::binary)
            .write(reinterpret_cast<const char*>(data.data()),
                   static_cast<std::streamsize>(data.size()));
    };
    put(name + ".zuk", every_kind());
    put(name + ".mas", new_file);
    const auto run = run_zukremap({name + ".zuk", name + ".mas", name + "-new.zuk"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.console, every_kind_console);
    std::ifstream written(file_path((name + "-new.zuk").c_str()), std::ios::binary);
    EXPECT_EQ(
        bytes(std::istreambuf_iterator<char>(written), std::istreambuf_iterator<char>()).size(),
        every_kind().size());
    const auto missing = run_zukremap({name + "-missing.zuk", name + ".mas", out});
    EXPECT_EQ(missing.console,
              "reading mas 1543\nERROR: couldn't open input file " + name + "-missing.zuk\n");
    const auto imported = testing::run_zukpal({"import", name + ".mas", name + "-copy.mas"});
    EXPECT_EQ(imported.status, 0);
    EXPECT_EQ(imported.console, "imported 256 colours from " + name + ".mas (MAS palette)\nwrote " +
                                    name + "-copy.mas\n");
    EXPECT_TRUE(std::filesystem::exists(file_path((name + "-copy.mas").c_str())));
}

TEST_F(Zukremap, AnArchiveWithoutMasLumpIsAFailureAndLeavesTheOutputAlone) {
    dir.write("in.zuk", archive_builder().lump("a.mxs", {1}).build());
    dir.write("new.mas", new_file);
    dir.write("out.zuk", {'k', 'e', 'e', 'p'});
    const auto run = run_zukremap({in, mas, out});
    EXPECT_EQ(run.status, -1);
    EXPECT_EQ(run.console,
              "reading mas 1543\nskipping A.MXS (1 bytes)\nERROR: no MAS lump in input file " + in +
                  "\n");
    EXPECT_EQ(testing::read_file(out), (bytes{'k', 'e', 'e', 'p'}));
}

// One damaged archive per message: the whole console and the status. Damage
// that the palette search meets ends the run before the output is opened.
TEST_F(Zukremap, DamagedArchivesFailWithTheirMessage) {
    dir.write("new.mas", new_file);
    const std::string before_rewrite = "reading mas 1543\nreading old palette\nreading mas 1543\n";
    // The console of each of testing::damaged_archives(), in its order.
    const struct {
        std::string console;
        bool output_opened;
    } expected[] = {
        {"reading mas 1543\nERROR: bad ZUK file (lump name too long)\n", false},
        {before_rewrite + "translating mas 1543\nERROR: bad ZUK file (lump name too long)\n", true},
        {"reading mas 1543\nERROR: bad ZUK file (lump P.MAS is too small)\n", false},
        {before_rewrite + "translating mas 1543\nERROR: bad ZUK file (lump Q.MAS is too small)\n",
         true},
        {before_rewrite + "translating mas 1543\nERROR: bad ZUK file (lump Q.PAL is too small)\n",
         true},
        {"reading mas 1543\nreading old palette\nreading mas 1600\n"
         "ERROR: bad ZUK file (lump P.MAS is cut short)\n",
         false},
        {"reading mas 1543\nskipping A.TXT (5 bytes)\nERROR: bad ZUK file (lump A.TXT is cut "
         "short)\n",
         false},
        {before_rewrite + "translating mas 1543\ntranslating mxs/til 5\n"
                          "ERROR: bad ZUK file (lump Q.TIL is cut short)\n",
         true},
        {"reading mas 1543\nskipping A.TXT (1 bytes)\nERROR: no MAS lump in input file " + in +
             "\n",
         false},
    };
    const std::vector<testing::archive_case> archives = testing::damaged_archives();
    ASSERT_EQ(archives.size(), std::size(expected));
    for (std::size_t i = 0; i < archives.size(); ++i) {
        const std::string& what = archives[i].what;
        dir.write("in.zuk", archives[i].archive);
        const auto run = run_zukremap({in, mas, out});
        EXPECT_EQ(run.status, -1) << what;
        EXPECT_EQ(run.console, expected[i].console) << what;
        EXPECT_EQ(testing::file_exists(out), expected[i].output_opened) << what;
        std::filesystem::remove(out);
    }
}

// Lines of the walk by the thousand, past the size of any buffer that holds
// them, each of every kind and with sizes of every length and sign; the
// fault's message after them, in order.
TEST_F(Zukremap, ThousandsOfLinesComeInOrderWithTheFaultLast) {
    archive_builder archive;
    std::string console = "reading mas 1543\n";
    archive.lump("skip-me.wav", bytes(3));
    console += "skipping SKIP-ME.WAV (3 bytes)\nreading old palette\nreading mas 1543\n";
    archive.lump("palette.mas", old_block);
    std::string rewrite = "copying SKIP-ME.WAV (3 bytes) \ntranslating mas 1543\n";
    const std::int32_t sizes[] = {0, 7, 19, 300, 4096, -1, -2147483647 - 1};
    for (int n = 0; n < 6000; ++n) {
        const std::string number = std::to_string(n);
        std::int32_t size = sizes[static_cast<std::size_t>(n) % std::size(sizes)];
        if (n % 3 == 1) {
            size = 7 + n % 50;  // a PAL lump: its header and some indices
            archive.lump("l" + number + ".pal", bytes(static_cast<std::size_t>(size)));
            rewrite += "translating pal " + std::to_string(size) + "\n";
            continue;
        }
        const bytes data(static_cast<std::size_t>(std::max(size, 0)));
        const bool art = n % 3 == 0;
        archive.lump("l" + number + (art ? ".mxs" : ".bin"), size, data);
        rewrite += art ? "translating mxs/til " + std::to_string(size) + "\n"
                       : "copying L" + number + ".BIN (" + std::to_string(size) + " bytes) \n";
    }
    // A PAL lump too small for its header ends the walk.
    archive.lump("last.pal", bytes(3));
    rewrite += "ERROR: bad ZUK file (lump LAST.PAL is too small)\n";
    dir.write("in.zuk", archive.build());
    dir.write("new.mas", old_block);
    const auto run = run_zukremap({in, mas, out});
    EXPECT_EQ(run.status, -1);
    EXPECT_EQ(run.console, console + rewrite);
    EXPECT_GT(run.console.size(), 64u * 1024);
}

// Every cut of a valid archive fails, except at the ends of the lumps after
// the MAS lump, where it is a shorter valid archive. Cuts before the end of
// the MAS lump fail in the palette search, before the output is opened.
TEST_F(Zukremap, EveryTruncationOfAValidArchive) {
    const bytes whole = every_kind();
    dir.write("new.mas", old_block);  // the same colours: the output is a copy
    const std::size_t readme_end = archive_builder().lump("readme.txt", {'h', 'i'}).build().size();
    const std::size_t mas_end =
        readme_end + archive_builder().lump("palette.mas", old_block).build().size();
    // hero.mxs: 9 name bytes, 4 size bytes, 4 data bytes; floor.til 10 + 4 + 1; sky.pal 8 + 4 + 9.
    const std::size_t lump_ends[] = {mas_end, mas_end + 17, mas_end + 32, mas_end + 53};
    ASSERT_EQ(lump_ends[3], whole.size());
    for (std::size_t length = 0; length < whole.size(); ++length) {
        const bytes cut(whole.begin(), whole.begin() + static_cast<long>(length));
        dir.write("in.zuk", cut);
        std::filesystem::remove(out);
        const auto run = run_zukremap({in, mas, out});
        if (std::find(std::begin(lump_ends), std::end(lump_ends), length) != std::end(lump_ends)) {
            EXPECT_EQ(run.status, 0) << length;
            EXPECT_EQ(testing::read_file(out), cut) << length;
            continue;
        }
        EXPECT_EQ(run.status, -1) << length;
        const std::string last =
            run.console.substr(run.console.rfind('\n', run.console.size() - 2) + 1);
        if (length == 0 || length == readme_end) {
            EXPECT_EQ(last, "ERROR: no MAS lump in input file " + in + "\n") << length;
        } else {
            EXPECT_EQ(last.rfind("ERROR: bad ZUK file (lump ", 0), 0u) << length << ": " << last;
            EXPECT_TRUE(last.ends_with(" is cut short)\n")) << length << ": " << last;
        }
        if (length < mas_end) {
            EXPECT_FALSE(testing::file_exists(out)) << length;
        } else {
            EXPECT_EQ(testing::read_file(out), cut) << length;
        }
    }
}

}  // namespace
}  // namespace zuk
