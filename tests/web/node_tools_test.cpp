// The node builds of both tools against the native ones, as processes on the
// same files: the same console bytes, the same exit status, the same output
// bytes, over the archive tables of the native tests and the options and
// palette formats of zukpal.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <initializer_list>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "archive_cases.h"
#include "png_files.h"
#include "remap_scratch.h"
#include "scratch_dir.h"
#include "shell.h"
#include "test_fixtures.h"

namespace zuk {
namespace {

using testing::archive_builder;
using testing::bytes;

struct process_run {
    int status;
    std::string console;
    bytes output;  // the output file afterwards, if any
    bool output_exists;
};

std::string shell_word(const std::string& word) {
    std::string text = "'";
    for (const char c : word) {
        if (c == '\'') {
            text.append("'\\''");
        } else {
            text.push_back(c);
        }
    }
    text.push_back('\'');
    return text;
}

// Pieces of a shell command, one after the other.
std::string joined(std::initializer_list<std::string> pieces) {
    std::string text;
    for (const std::string& piece : pieces) text.append(piece);
    return text;
}

// Runs `program` (a command, already quoted) on `arguments`, standard output
// and standard error captured as one console, in the order they were
// written, then takes the output file and removes it for the next run.
process_run run(const std::string& program, const std::vector<std::string>& arguments,
                const std::string& output) {
    std::string line = program;
    for (const std::string& word : arguments) {
        line.push_back(' ');
        line.append(shell_word(word));
    }
    // A tool that waits for ever (on a FIFO, say) fails its case rather than
    // holding up the tests.
    const std::string command = joined({"timeout 300 sh -c ", shell_word("exec 2>&1; " + line)});
    process_run result{};
    std::FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return {-1, "popen failed", {}, false};
    char buffer[4096];
    for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        result.console.append(buffer, got);
    const int wait_status = pclose(pipe);
    result.status = WIFEXITED(wait_status) ? WEXITSTATUS(wait_status) : -1;
    result.output_exists = !output.empty() && testing::file_exists(output);
    if (result.output_exists) {
        result.output = testing::read_file(output);
        std::filesystem::remove(output);
    }
    return result;
}

std::string node_tool(const char* tool) {
    return shell_word(ZUK_NODE) + " " + shell_word(std::string(ZUK_NODE_TOOLS_DIR) + "/" + tool);
}

// Both builds of a tool on one command line, which writes `output` (or no file).
void expect_same(const char* native, const char* node, const std::vector<std::string>& arguments,
                 const std::string& output, const std::string& what) {
    const process_run expected = run(shell_word(native), arguments, output);
    const process_run got = run(node_tool(node), arguments, output);
    EXPECT_EQ(got.status, expected.status) << what;
    EXPECT_EQ(got.console, expected.console) << what;
    EXPECT_EQ(got.output_exists, expected.output_exists) << what;
    EXPECT_TRUE(got.output == expected.output) << what << ": the output files differ";
}

void expect_same_zukremap(const std::vector<std::string>& arguments, const std::string& output,
                          const std::string& what) {
    expect_same(ZUKREMAP_PATH, "zukremap.js", arguments, output, what);
}

void expect_same_zukpal(const std::vector<std::string>& arguments, const std::string& output,
                        const std::string& what) {
    expect_same(ZUKPAL_PATH, "zukpal.js", arguments, output, what);
}

class NodeTools : public testing::remap_scratch {
  protected:
    void SetUp() override { dir.write("new.mas", testing::reversed_palette_file()); }
};

TEST_F(NodeTools, ZukremapOnWholeAndDamagedArchives) {
    std::vector<testing::archive_case> archives = testing::damaged_archives();
    archives.push_back({"one lump of every kind", testing::every_kind_archive()});
    // A name whose bytes would steer a terminal: printed as stored into a pipe.
    archives.push_back(
        {"a name with control and high bytes", archive_builder()
                                                   .lump("\x1b[31m\xe9.txt", {1})
                                                   .lump("p.mas", testing::old_colours_block())
                                                   .build()});
    for (const testing::archive_case& c : archives) {
        dir.write("in.zuk", c.archive);
        expect_same_zukremap({in, mas, out}, out, c.what);
    }
}

// The cuts on each side of every lump's end, and some inside the lumps.
TEST_F(NodeTools, ZukremapOnTruncationsOfAValidArchive) {
    const bytes whole = testing::every_kind_archive();
    std::vector<std::size_t> cuts;
    for (std::size_t length = 0; length < whole.size(); length += 97) cuts.push_back(length);
    archive_builder lumps;
    for (const auto& [name, data] :
         std::vector<std::pair<std::string, bytes>>{{"readme.txt", {'h', 'i'}},
                                                    {"palette.mas", testing::old_colours_block()},
                                                    {"hero.mxs", {0, 1, 2, 3}},
                                                    {"floor.til", {200}}}) {
        const std::size_t end = lumps.lump(name, data).build().size();
        cuts.insert(cuts.end(), {end - 1, end, end + 1});
    }
    for (const std::size_t length : cuts) {
        dir.write("in.zuk", bytes(whole.begin(), whole.begin() + static_cast<long>(length)));
        expect_same_zukremap({in, mas, out}, out, "cut at " + std::to_string(length));
    }
}

TEST_F(NodeTools, ZukremapRefusalsAndMissingFiles) {
    dir.write("in.zuk", testing::every_kind_archive());
    dir.write("new.gpl", testing::text("GIMP Palette\n0 0 0\n"));
    std::filesystem::create_hard_link(in, dir.path("link.zuk"));
    ASSERT_EQ(mkfifo(dir.path("fifo").c_str(), 0600), 0);
    const struct {
        const char* what;
        std::vector<std::string> arguments;
    } cases[] = {
        {"a missing archive", {dir.path("missing.zuk"), mas, out}},
        {"a missing palette file", {in, dir.path("missing.mas"), out}},
        {"a GIMP palette in the MAS palette's place", {in, dir.path("new.gpl"), out}},
        {"an archive in the palette's place", {in, in, dir.path("other.zuk")}},
        {"the input under another name", {in, mas, dir.path("link.zuk")}},
        {"the palette file as output", {in, mas, mas}},
        {"a directory as input", {dir.path(""), mas, out}},
        {"a FIFO as input, refused without waiting for a writer", {dir.path("fifo"), mas, out}},
        {"a device as input", {"/dev/null", mas, out}},
        {"--version", {"--version"}},
    };
    for (const auto& c : cases) expect_same_zukremap(c.arguments, out, c.what);
    EXPECT_EQ(testing::read_file(mas), testing::reversed_palette_file());
    EXPECT_EQ(testing::read_file(in), testing::every_kind_archive());
}

// Standard output sent into the output archive by the shell: refused, and
// the refusal is what the file then holds.
TEST_F(NodeTools, ZukremapGuardsStandardOutput) {
    dir.write("in.zuk", testing::every_kind_archive());
    std::vector<process_run> runs;
    for (const std::string& program : {shell_word(ZUKREMAP_PATH), node_tool("zukremap.js")}) {
        runs.push_back(run(program + " " + shell_word(in) + " " + shell_word(mas) + " " +
                               shell_word(out) + " > " + shell_word(out),
                           {}, out));
    }
    EXPECT_EQ(runs[0].status, 255);
    EXPECT_EQ(runs[1].status, runs[0].status);
    EXPECT_EQ(runs[1].output, runs[0].output);
    const std::string refusal = "ERROR: output file " + out + " is also standard output\n";
    EXPECT_TRUE(std::string(runs[0].output.begin(), runs[0].output.end()).ends_with(refusal));
}

TEST_F(NodeTools, ZukpalCommandsAndOptions) {
    dir.write("in.zuk", testing::every_kind_archive());
    const bytes colours = [] {
        bytes rgb;
        for (int i = 0; i < 256; ++i)
            rgb.insert(rgb.end(), {std::uint8_t(i), std::uint8_t(255 - i), std::uint8_t(i * 7)});
        return rgb;
    }();
    std::string gimp = "GIMP Palette\nName: test\n#\n";
    std::string jasc = "JASC-PAL\n0100\n16\n";
    for (int i = 0; i < 16; ++i) {
        const std::string line =
            std::to_string(i * 16) + " " + std::to_string(255 - i) + " " + std::to_string(i) + "\n";
        gimp += line;
        jasc += line;
    }
    dir.write("test.gpl", testing::text(gimp));
    dir.write("test.pal", testing::text(jasc));
    dir.write("test.act", colours);  // 768 bytes: an Adobe colour table, or raw RGB
    dir.write("test.png", testing::indexed_png(bytes(colours.begin(), colours.begin() + 48)));
    dir.write("broken.gpl", testing::text("GIMP Palette\n1 2\n"));
    const std::string png = dir.path("out.png");
    const std::string made = dir.path("made.mas");
    const std::string gpl = dir.path("made.gpl");
    const struct {
        const char* what;
        std::vector<std::string> arguments;
        std::string output;
    } cases[] = {
        {"import GIMP", {"import", dir.path("test.gpl"), made}, made},
        {"import JASC-PAL", {"import", dir.path("test.pal"), made}, made},
        {"import ACT", {"import", dir.path("test.act"), made}, made},
        {"import PNG", {"import", dir.path("test.png"), made}, made},
        {"import MAS", {"import", mas, made}, made},
        {"import a malformed line", {"import", dir.path("broken.gpl"), made}, made},
        {"export a palette file", {"export", mas, gpl}, gpl},
        {"export an archive's palette", {"export", in, gpl}, gpl},
        {"list", {"list", in}, ""},
        {"report", {"report", in, dir.path("test.gpl")}, ""},
        {"report, kept and targets, a picture",
         {"report", in, mas, "--keep", "0-3,255", "--targets", "0-254", "--png", png},
         png},
        {"report, a bad list", {"report", in, mas, "--keep", "300"}, ""},
        {"preview", {"preview", in, dir.path("test.png"), "--png", png}, png},
        {"preview, one lump and a width",
         {"preview", in, mas, "--lump", "SKY.PAL", "--width", "2", "--png", png},
         png},
        {"preview, no such lump", {"preview", in, mas, "--lump", "nothing", "--png", png}, png},
        {"preview, shapes, a scale, a transparent index, OKLab",
         {"preview", in, mas, "--width", "sky.pal=2", "--width", "4", "--scale", "3",
          "--transparent", "0", "--distance", "oklab", "--png", png},
         png},
        {"report, OKLab", {"report", in, dir.path("test.gpl"), "--distance", "oklab"}, ""},
        {"extract", {"extract", in, "sky.pal", png}, png},
        {"extract, a width by name",
         {"extract", in, "hero.mxs", png, "--width", "HERO.MXS=2"},
         png},
        {"insert, dithered", {"insert", in, "new.mxs", dir.path("test.png"), out, "--dither"}, out},
        {"remap", {"remap", in, mas, out}, out},
        {"remap, kept and targets",
         {"remap", in, dir.path("test.pal"), out, "--keep", "1", "--targets", "2-9"},
         out},
        {"remap, no targets", {"remap", in, mas, out, "--targets", ""}, out},
        {"an unknown command", {"frobnicate"}, ""},
    };
    for (const auto& c : cases) expect_same_zukpal(c.arguments, c.output, c.what);
}

// The fill, CIEDE2000 and the dither compute in floating point: the same
// input gives the same palette and the same indices under node as natively.
TEST_F(NodeTools, TheSameFilledPaletteAndDitherOnEveryTarget) {
    palette old_colours{};
    for (std::size_t i = 0; i < old_colours.size(); ++i) {
        old_colours[i] = {static_cast<std::uint8_t>(i % 16 * 4),
                          static_cast<std::uint8_t>(i / 16 * 4),
                          static_cast<std::uint8_t>((i * 37) % 64)};
    }
    bytes art(64 * 48);
    for (std::size_t i = 0; i < art.size(); ++i)
        art[i] = static_cast<unsigned char>((i % 64 / 4) + 16 * (i / 64 / 3));
    in = dir.write("art.zuk", archive_builder()
                                  .lump("palette.mas", testing::palette_block_data(old_colours))
                                  .lump("sky.mxs", art)
                                  .lump("table.pal", bytes(40, 7))
                                  .lump("floor.til", bytes(art.begin(), art.begin() + 32 * 32))
                                  .build());
    std::string gimp = "GIMP Palette\n";
    for (int i = 0; i < 12; ++i)
        gimp += std::to_string(i * 20) + " " + std::to_string(240 - i * 20) + " 96\n";
    dir.write("twelve.gpl", testing::text(gimp));
    const std::string twelve = dir.path("twelve.gpl"), made = dir.path("made.mas");
    const std::string png = dir.path("out.png");
    testing::png_art picture;
    picture.width = 64;
    picture.height = 48;
    for (std::uint32_t y = 0; y < picture.height; ++y) {
        for (std::uint32_t x = 0; x < picture.width; ++x) {
            picture.samples.insert(
                picture.samples.end(),
                {static_cast<std::uint16_t>(x * 4), static_cast<std::uint16_t>(y * 5),
                 static_cast<std::uint16_t>(255 - x * 2)});
        }
    }
    dir.write("art.png", testing::png_file(picture));
    std::filesystem::create_directory(dir.path("pictures"));
    dir.write("pictures/sky.mxs.png", testing::png_file(picture));
    dir.write("pictures/new.til.png", testing::png_file(picture));
    const std::string in2 = dir.write(
        "light.zuk", archive_builder()
                         .lump("palette.mas", testing::palette_block_data(testing::grey_ramp()))
                         .lump("shade.pal", bytes(7 + 512, 9))
                         .lump("sky.til", art)
                         .build());
    const struct {
        const char* what;
        std::vector<std::string> arguments;
        std::string output;
    } cases[] = {
        {"import, filled by CIEDE2000",
         {"import", twelve, made, "--fill-for", in, "--distance", "ciede2000"},
         made},
        {"import, 20 entries filled by OKLab, a picture",
         {"import", twelve, made, "--fill-for", in, "--free", "12-31", "--distance", "oklab",
          "--fill-from", dir.path("art.png")},
         made},
        {"remap, filled and dithered",
         {"remap", in, twelve, out, "--fill", "--free", "12-19", "--dither"},
         out},
        {"remap, CIEDE2000, dithered at 60%",
         {"remap", in, twelve, out, "--distance", "ciede2000", "--dither=60", "--width", "64"},
         out},
        {"report, dithered in OKLab",
         {"report", in, twelve, "--distance", "oklab", "--dither", "--summary"},
         ""},
        {"preview, filled and dithered",
         {"preview", in, twelve, "--fill", "--dither", "--png", png},
         png},
        {"insert, CIEDE2000 and dithered",
         {"insert", in, "new.mxs", dir.path("art.png"), out, "--distance", "ciede2000", "--dither"},
         out},
        {"palette, 16 colours by CIEDE2000, a picture",
         {"palette", in, dir.path("made.gpl"), "--colours", "16", "--art", dir.path("art.png"),
          "--distance", "ciede2000"},
         dir.path("made.gpl")},
        {"palette, beside a base's entries",
         {"palette", in, made, "--base", twelve, "--free", "12-40"},
         made},
        {"palette, 6 of a larger base by OKLab",
         {"palette", in, dir.path("made.hex"), "--base", twelve, "--colours", "6", "--distance",
          "oklab"},
         dir.path("made.hex")},
        {"report of two archives, mapped and re-keyed",
         {"report", in, in2, twelve, "--map", "0-3=8-11", "--tables", "rekey"},
         ""},
        {"remap of two archives, filled once",
         {"remap", "--out-dir", dir.path("mods"), in, in2, twelve, "--fill", "--free", "12-19",
          "--force"},
         dir.path("mods/art.zuk")},
        {"insert --all, dithered",
         {"insert", in, "--all", dir.path("pictures"), out, "--dither"},
         out},
        {"remap, searched by CIEDE2000, the tile on a torus",
         {"remap", in, twelve, out, "--distance", "ciede2000", "--dither-method", "search",
          "--width", "32"},
         out},
        {"remap, searched by OKLab, the sky ordered",
         {"remap", in, twelve, out, "--distance", "oklab", "--dither-method", "search",
          "--dither-lumps", "sky.mxs=ordered,floor.til", "--width", "32"},
         out},
        {"report, searched",
         {"report", in, twelve, "--dither-method", "search", "--summary", "--width", "32"},
         ""},
        {"insert, searched",
         {"insert", in, "new.mxs", dir.path("art.png"), out, "--dither-method", "search"},
         out},
    };
    for (const auto& c : cases) expect_same_zukpal(c.arguments, c.output, c.what);
}

// What the shell does to a run: a file-size limit, a full disk, closed
// standard descriptors, a console that goes away.
TEST_F(NodeTools, ZukremapUnderTheShellsLimits) {
    dir.write("in.zuk", testing::every_kind_archive());
    const std::string words = joined({" ", shell_word(in), " ", shell_word(mas), " "});
    const struct {
        const char* what;
        std::string before;  // the shell's words before the program
        std::string after;   // and after it, the output's name included
    } cases[] = {
        {"a file-size limit", "ulimit -f 1; ", shell_word(out)},
        {"a full disk", "", "/dev/full"},
        {"closed standard descriptors", "",
         joined({shell_word(out), " <&- >&- 2>&-; echo closed"})},
        {"a console that goes away", "", joined({shell_word(out), " | head -c 20"})},
    };
    for (const auto& c : cases) {
        std::vector<process_run> runs;
        for (const std::string& program : {shell_word(ZUKREMAP_PATH), node_tool("zukremap.js")}) {
            runs.push_back(run(
                joined({"(", c.before, program, words, c.after, "); echo status $?"}), {}, out));
        }
        EXPECT_EQ(runs[1].console, runs[0].console) << c.what;
        EXPECT_EQ(runs[1].output_exists, runs[0].output_exists) << c.what;
        EXPECT_TRUE(runs[1].output == runs[0].output) << c.what << ": the output files differ";
    }
}

// emscripten starts with a umask of 0777; the node tools take the process's.
TEST_F(NodeTools, NewFilesGetTheUsualPermissions) {
    dir.write("in.zuk", testing::every_kind_archive());
    const std::string made = dir.path("made.mas");
    const struct {
        std::string native;
        std::string node;
        std::vector<std::string> arguments;
        std::string output;
    } cases[] = {
        {ZUKREMAP_PATH, node_tool("zukremap.js"), {in, mas, out}, out},
        {ZUKPAL_PATH, node_tool("zukpal.js"), {"import", mas, made}, made},
    };
    for (const auto& c : cases) {
        for (const char* mask : {"022", "077"}) {
            std::vector<std::filesystem::perms> modes;
            for (const std::string& program : {shell_word(c.native), c.node}) {
                run(std::string("umask ") + mask + "; " + program, c.arguments, "");
                modes.push_back(std::filesystem::status(c.output).permissions());
                std::filesystem::remove(c.output);
            }
            EXPECT_EQ(modes[1], modes[0]) << c.output << " umask " << mask;
        }
    }
}

// SIGINT, SIGTERM or SIGHUP in the middle of a remap: the node tool, as the
// native one, removes its temporary file, leaves the old archive as it was
// and ends by the signal. More console lines than a pipe holds, with nobody
// reading them, hold the run half-way until the signal comes.
TEST_F(NodeTools, ASignalDuringRemapLeavesTheOldArchive) {
    dir.write("in.zuk", testing::sprite_archive(8000, 10));
    const bytes old_archive = testing::every_kind_archive();
    const std::string script = std::string(ZUK_NODE_TOOLS_DIR) + "/zukpal.js";
    for (const int signal_number : {SIGINT, SIGTERM, SIGHUP}) {
        dir.write("out.zuk", old_archive);
        std::size_t temporaries = 0;
        const int status =
            testing::signal_when_temporary(ZUK_NODE, {"node", script, "remap", in, mas, out},
                                           dir.path(""), signal_number, false, temporaries);
        EXPECT_EQ(temporaries, 1u) << strsignal(signal_number);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal_number)
            << strsignal(signal_number);
        EXPECT_EQ(testing::read_file(out), old_archive) << strsignal(signal_number);
        EXPECT_EQ(testing::names_in(dir.path(""), true), std::vector<std::string>{})
            << strsignal(signal_number);
    }
}

// extract --all into a folder that holds links, a FIFO and a file already:
// the node tool numbers the same lumps with the same lines, writes through
// nothing, and refuses the file that is there without --force.
TEST_F(NodeTools, ExtractAllWritesOnlyIntoItsFolder) {
    dir.write("in.zuk", archive_builder()
                            .lump("palette.mas", testing::old_colours_block())
                            .lump("hero.mxs", {1, 2, 3, 4})
                            .lump("floor.til", {5, 6, 7, 8})
                            .lump("sky.til", {9, 9, 9, 9})
                            .build());
    const bytes outside = testing::text("a file outside the folder");
    for (const char* tool : {"native", "node"}) {
        const std::string art = dir.path(std::string("art-") + tool);
        std::filesystem::create_directory(art);
        dir.write("outside.txt", outside);
        std::filesystem::create_symlink("../outside.txt", art + "/hero.mxs.png");
        std::filesystem::create_symlink(dir.path("nowhere.png"), art + "/floor.til.png");
        ASSERT_EQ(mkfifo((art + "/sky.til.png").c_str(), 0600), 0);
    }
    const auto both = [&](const std::vector<std::string>& native_arguments,
                          const std::vector<std::string>& node_arguments) {
        const process_run native = run(shell_word(ZUKPAL_PATH), native_arguments, "");
        const process_run node = run(node_tool("zukpal.js"), node_arguments, "");
        EXPECT_EQ(node.status, native.status);
        std::string expected = native.console;
        for (std::size_t at; (at = expected.find("art-native")) != std::string::npos;)
            expected.replace(at, 10, "art-node");
        EXPECT_EQ(node.console, expected);
        return native;
    };
    const process_run first = both({"extract", in, "--all", dir.path("art-native")},
                                   {"extract", in, "--all", dir.path("art-node")});
    EXPECT_EQ(first.status, 0) << first.console;
    EXPECT_NE(first.console.find("hero.mxs is the file name of a symbolic link in "),
              std::string::npos)
        << first.console;
    EXPECT_EQ(testing::read_file(dir.path("outside.txt")), outside);
    EXPECT_FALSE(testing::file_exists(dir.path("nowhere.png")));
    const process_run again = both({"extract", in, "--all", dir.path("art-native")},
                                   {"extract", in, "--all", dir.path("art-node")});
    EXPECT_EQ(again.status, 1);
    for (const char* tool : {"native", "node"}) {
        std::set<std::string> names;
        for (const auto& entry :
             std::filesystem::directory_iterator(dir.path(std::string("art-") + tool))) {
            names.insert(entry.path().filename().string());
        }
        EXPECT_EQ(names, (std::set<std::string>{"floor.til.png", "hero.mxs.png", "lump-0001.png",
                                                "lump-0002.png", "lump-0003.png", "shapes.txt",
                                                "sky.til.png"}))
            << tool;
    }
}

}  // namespace
}  // namespace zuk
