// Every message of both tools that shows a name from outside (a file name, a
// lump name, an option's text, a line of a file), run with a terminal as the
// console and that name made of the bytes that steer a terminal: 0x01-0x1F,
// then 0x7F-0x9F. The terminal receives each byte escaped as \xNN, and no
// such byte raw but the line ends.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "archive_cases.h"
#include "png_files.h"
#include "scratch_dir.h"
#include "shell.h"
#include "terminal.h"
#include "test_fixtures.h"

namespace zuk {
namespace {

using testing::archive_builder;
using testing::bytes;

std::string bytes_from(int first, int last) {
    std::string text;
    for (int b = first; b <= last; ++b) text.push_back(static_cast<char>(b));
    return text;
}

std::string escaped(const std::string& text) {
    std::string shown;
    for (const char c : text) {
        char hex[8];
        std::snprintf(hex, sizeof hex, "\\x%02x", static_cast<unsigned char>(c));
        shown += hex;
    }
    return shown;
}

// The raw bytes that reach the terminal and would steer it.
std::string steering_bytes(const std::string& received) {
    std::string found;
    for (const char c : received) {
        const auto b = static_cast<unsigned char>(c);
        if ((b < 0x20 && b != '\n') || (b >= 0x7F && b <= 0x9F))
            found += escaped(std::string(1, c));
    }
    return found;
}

struct name_case {
    std::vector<std::string> shows;  // parts of the messages the run must print
    // Makes the files for a run whose name from outside is `e` (as a file
    // name, `e` is the last part of the path) and gives the command line.
    std::function<std::vector<std::string>(const std::string& e)> command;
    bool zukremap = false;
    int status = -1;  // a failure's, or 2 for zukpal's command line
    std::function<std::string(const std::string& e)> standard_output = nullptr;  // a file, or none
    bool in_a_line =
        false;  // the name is read from a line of a file: it holds no line end or blank
    bool as_program = false;  // the name is argument 0
};

class ShownNames : public ::testing::Test {
  protected:
    std::string at(const std::string& name) const { return dir.path(name); }
    std::string file(const std::string& name, const bytes& data) const {
        return dir.write(name, data);
    }
    std::string archive_with(const std::string& lump, const bytes& data,
                             const std::string& name = "game.zuk") const {
        return file(name, archive_builder()
                              .lump("palette.mas", testing::old_colours_block())
                              .lump(lump, data)
                              .build());
    }
    std::string link(const std::string& target, const std::string& name) const {
        std::filesystem::create_symlink(target, at(name));
        return at(name);
    }

    testing::scratch_dir dir;
    std::string game = file("game.zuk", testing::every_kind_archive());
    std::string mas = file("new.mas", testing::reversed_palette_file());
    std::string out = at("out.zuk");
    // White around one black pixel, which the remap's search takes to index 0.
    bytes ring = [] {
        testing::png_art art{3, 3, 8, 2, false, {}, {}, {}};
        for (int i = 0; i < 9; ++i) {
            const std::uint16_t v = i == 4 ? 0 : 255;
            art.samples.insert(art.samples.end(), {v, v, v});
        }
        return testing::png_file(art);
    }();
    bytes picture = [] {
        testing::png_art art{3, 2, 8, 6, false, {}, {}, {}};
        for (int i = 0; i < 6; ++i)
            art.samples.insert(art.samples.end(), {40, 90, 200, std::uint16_t(i == 4 ? 0 : 255)});
        return testing::png_file(art);
    }();
};

TEST_F(ShownNames, NoByteThatSteersATerminalReachesIt) {
    const bytes gpl = testing::text("GIMP Palette\n0 0 0\n255 255 255\n");
    const name_case cases[] = {
        // zukremap: its files, its archive's lumps, the console as an input.
        {{"syntax: "},
         [&](const std::string&) { return std::vector<std::string>{}; },
         true,
         -1,
         nullptr,
         false,
         true},
        {{"ERROR: couldn't open MAS file "},
         [&](const std::string& e) {
             return std::vector{game, at(e), out};
         },
         true},
        {{"ERROR: couldn't read MAS file "},
         [&](const std::string& e) {
             std::filesystem::create_directory(at(e));
             return std::vector{game, at(e), out};
         },
         true},
        {{"is a GIMP palette, not a MAS palette"},
         [&](const std::string& e) {
             return std::vector{game, file(e, gpl), out};
         },
         true},
        {{"is too short"},
         [&](const std::string& e) {
             return std::vector{game, file(e, bytes(100, 1)), out};
         },
         true},
        {{"is not a MAS palette (colour 0"},
         [&](const std::string& e) {
             return std::vector{game, file(e, bytes(1543, 64)), out};
         },
         true},
        {{"ERROR: couldn't open input file "},
         [&](const std::string& e) {
             return std::vector{at(e), mas, out};
         },
         true},
        {{"is not a regular file"},
         [&](const std::string& e) {
             mkfifo(at(e).c_str(), 0600);
             return std::vector{at(e), mas, out};
         },
         true},
        {{"ERROR: no MAS lump in input file "},
         [&](const std::string& e) {
             return std::vector{file(e, archive_builder().lump("a.txt", {1}).build()), mas, out};
         },
         true},
        {{"and output file ", "are the same file"},
         [&](const std::string& e) {
             std::filesystem::create_hard_link(game, at(e));
             return std::vector{game, mas, at(e)};
         },
         true},
        {{"ERROR: MAS file ", "and output file "},
         [&](const std::string& e) {
             std::filesystem::create_hard_link(mas, at(e));
             return std::vector{game, mas, at(e)};
         },
         true},
        {{"and input file ", "are the same file"},
         [&](const std::string& e) {
             return std::vector{file(e, testing::every_kind_archive()), at(e), out};
         },
         true},
        {{"ERROR: couldn't open output file "},
         [&](const std::string& e) {
             return std::vector{game, mas, at(e + "/out.zuk")};
         },
         true},
        {{"ERROR: couldn't write output file "},
         [&](const std::string& e) {
             return std::vector{game, mas, link("/dev/full", e)};
         },
         true},
        {{"ERROR: input file ", "is also standard output"},
         [&](const std::string& e) {
             return std::vector{file(e, testing::every_kind_archive()), mas, out};
         },
         true,
         -1,
         [&](const std::string& e) { return at(e); }},
        {{"ERROR: MAS file ", "is also standard output"},
         [&](const std::string& e) {
             return std::vector{game, file(e, testing::reversed_palette_file()), out};
         },
         true,
         -1,
         [&](const std::string& e) { return at(e); }},
        {{"skipping ", "copying "},
         [&](const std::string& e) {
             const bytes archive = archive_builder()
                                       .lump(e + ".txt", {1})
                                       .lump("palette.mas", testing::old_colours_block())
                                       .build();
             return std::vector{file("lumps.zuk", archive), mas, out};
         },
         true,
         0},
        {{"is cut short)"},
         [&](const std::string& e) {
             return std::vector{file("cut.zuk", archive_builder()
                                                    .lump("p.mas", testing::old_colours_block())
                                                    .lump(e + ".til", 9, {1})
                                                    .build()),
                                mas, out};
         },
         true},
        {{"is too small)"},
         [&](const std::string& e) {
             return std::vector{archive_with(e + ".pal", {1, 2}), mas, out};
         },
         true},

        // zukpal's command line and options.
        {{"ERROR: unknown command "},
         [&](const std::string& e) { return std::vector{e}; },
         false,
         2},
        {{"ERROR: unknown option --"},
         [&](const std::string& e) {
             return std::vector<std::string>{"list", game, "--" + e};
         },
         false,
         2},
        {{"ERROR: extra operand "},
         [&](const std::string& e) {
             return std::vector<std::string>{"list", game, e};
         },
         false,
         2},
        {{"ERROR: --keep: '"},
         [&](const std::string& e) {
             return std::vector<std::string>{"report", game, mas, "--keep", e};
         }},
        {{"ERROR: --width: '"},
         [&](const std::string& e) {
             return std::vector<std::string>{"preview",   game,      mas, "--png",
                                             at("p.png"), "--width", e};
         }},
        {{"ERROR: --scale: '"},
         [&](const std::string& e) {
             return std::vector<std::string>{"preview",   game,      mas, "--png",
                                             at("p.png"), "--scale", e};
         }},
        {{"ERROR: --transparent: '"},
         [&](const std::string& e) {
             return std::vector<std::string>{"preview",       game, mas, "--png", at("p.png"),
                                             "--transparent", e};
         }},
        {{"ERROR: --from: '"},
         [&](const std::string& e) {
             return std::vector<std::string>{"preview",   game,     mas, "--png",
                                             at("p.png"), "--from", e};
         }},
        {{"ERROR: --rows: '"},
         [&](const std::string& e) {
             return std::vector<std::string>{"preview", game, mas,      "--png", at("p.png"),
                                             "--lump",  "x",  "--rows", e};
         }},
        {{"ERROR: --distance: '"},
         [&](const std::string& e) {
             return std::vector<std::string>{"report", game, mas, "--distance", e};
         }},
        {{"ERROR: couldn't open shapes file "},
         [&](const std::string& e) {
             return std::vector<std::string>{"extract",   game,       "hero.mxs",
                                             at("x.png"), "--shapes", at(e)};
         }},
        {{"is not a width in pixels from 1 to 4096"},
         [&](const std::string& e) {
             return std::vector<std::string>{
                 "extract",   game,       "hero.mxs",
                 at("x.png"), "--shapes", file(e, testing::text("HERO.MXS " + e + "\n"))};
         },
         false,
         -1,
         nullptr,
         true},
        {{"expected a lump name and its width"},
         [&](const std::string& e) {
             return std::vector<std::string>{"extract",  game,
                                             "hero.mxs", at("x.png"),
                                             "--shapes", file(e, testing::text("32\n"))};
         }},

        // Palette files.
        {{"imported 2 colours from ", "wrote "},
         [&](const std::string& e) {
             return std::vector<std::string>{"import", file(e + ".gpl", gpl), at(e)};
         },
         false,
         0},
        // Such bytes in a palette's lines make it no text, of no text kind.
        {{"not a palette file of a known kind"},
         [&](const std::string& e) {
             return std::vector<std::string>{
                 "import", file(e, testing::text("JASC-PAL\n0100\n" + e + "\n")), out};
         },
         false,
         -1,
         nullptr,
         true},
        {{"ERROR: couldn't open palette file "},
         [&](const std::string& e) {
             return std::vector<std::string>{"import", at(e), out};
         }},
        {{"not a palette file of a known kind"},
         [&](const std::string& e) {
             return std::vector<std::string>{"report", game, file(e, bytes(10, 1))};
         }},
        {{"exists and is not a MAS palette file"},
         [&](const std::string& e) {
             return std::vector<std::string>{"import", file("a.gpl", gpl),
                                             file(e, testing::text("notes"))};
         }},
        {{"is write-protected"},
         [&](const std::string& e) {
             const std::string protected_file =
                 file(e, testing::palette_block_data(testing::grey_ramp()));
             chmod(protected_file.c_str(), 0444);
             return std::vector<std::string>{"import", file("a.gpl", gpl), protected_file};
         }},
        {{"exported the palette of "},
         [&](const std::string& e) {
             return std::vector<std::string>{"export", file(e, testing::reversed_palette_file()),
                                             at(e + ".gpl")};
         },
         false,
         0},

        // Filling the palette and dithering.
        {{"filled entries ", "'s art"},
         [&](const std::string& e) {
             return std::vector<std::string>{"remap", file(e, testing::every_kind_archive()),
                                             file("a.gpl", gpl), out, "--fill"};
         },
         false,
         0},
        {{"ERROR: --fill: ", "has no free entry among the targets"},
         [&](const std::string& e) {
             return std::vector<std::string>{"report", game,
                                             file(e, testing::reversed_palette_file()), "--fill"};
         }},
        {{"ERROR: --free: entries 0 hold pixels of input file "},
         [&](const std::string& e) {
             return std::vector<std::string>{"insert",
                                             file(e, testing::every_kind_archive()),
                                             "hero.mxs",
                                             file("a.png", picture),
                                             out,
                                             "--fill",
                                             "--free",
                                             "0",
                                             "--transparent",
                                             "9"};
         }},
        {{"ERROR: --dither: '"},
         [&](const std::string& e) {
             return std::vector<std::string>{"remap", game, mas, out, "--dither=" + e};
         }},
        {{"ERROR: --dither-lumps: '"},
         [&](const std::string& e) {
             return std::vector<std::string>{"remap",          game,    mas, out, "--dither",
                                             "--dither-lumps", e + ",,"};
         }},

        // The archive's lumps, and the files made of them.
        {{"colour-index"},
         [&](const std::string& e) {
             return std::vector<std::string>{"list", archive_with(e + ".mxs", {1})};
         },
         false,
         0},
        {{"ERROR: no colour-index lump named ", "in input file "},
         [&](const std::string& e) {
             return std::vector<std::string>{"preview",
                                             file(e, testing::every_kind_archive()),
                                             mas,
                                             "--png",
                                             at("p.png"),
                                             "--lump",
                                             e};
         }},
        {{"ERROR: no colour-index lump in input file "},
         [&](const std::string& e) {
             const bytes palette_alone =
                 archive_builder().lump("p.mas", testing::old_colours_block()).build();
             return std::vector<std::string>{"extract", file(e, palette_alone), "--all", at("art")};
         }},
        {{"ERROR: --from 9: input file "},
         [&](const std::string& e) {
             return std::vector<std::string>{"preview",   file(e, testing::every_kind_archive()),
                                             mas,         "--png",
                                             at("p.png"), "--from",
                                             "9"};
         }},
        {{": 2 x 2, width guessed", "wrote "},
         [&](const std::string& e) {
             return std::vector<std::string>{"extract", archive_with(e + ".mxs", {1, 2, 3, 4}),
                                             e + ".mxs", at(e)};
         },
         false,
         0},
        {{"left out the last byte"},
         [&](const std::string& e) {
             return std::vector<std::string>{"extract",  archive_with(e + ".mxs", {1, 2, 3, 4}),
                                             e + ".mxs", at("x.png"),
                                             "--width",  "3"};
         },
         false,
         0},
        {{"holds 4 bytes, less than one row of 9"},
         [&](const std::string& e) {
             return std::vector<std::string>{"extract",  archive_with(e + ".mxs", {1, 2, 3, 4}),
                                             e + ".mxs", at("x.png"),
                                             "--width",  "9"};
         }},
        {{"already exists; not overwriting it"},
         [&](const std::string& e) {
             return std::vector<std::string>{"extract", game, "hero.mxs",
                                             file(e, testing::text("art"))};
         }},
        {{"exists and is not a PNG image"},
         [&](const std::string& e) {
             return std::vector<std::string>{"report", game, mas, "--png",
                                             file(e, testing::text("notes"))};
         }},
        {{"ERROR: couldn't make directory "},
         [&](const std::string& e) {
             return std::vector<std::string>{"extract", game, "--all",
                                             file(e, testing::text("a file"))};
         }},
        {{"is not a safe file name; writing it as lump-0001.png"},
         [&](const std::string& e) {
             return std::vector<std::string>{"extract", archive_with(e + ".mxs", {1, 2, 3, 4}),
                                             "--all", at("art")};
         },
         false,
         0},
        {{"0 bytes, less than one row of 1; not written"},
         [&](const std::string& e) {
             return std::vector<std::string>{"extract", archive_with(e + ".til", {}), "--all",
                                             at("art")};
         },
         false,
         0},
        {{"hero.mxs is the file name of a symbolic link in ", "wrote "},
         [&](const std::string& e) {
             std::filesystem::create_directory(at(e));
             link("nowhere", e + "/hero.mxs.png");
             return std::vector<std::string>{"extract", game, "--all", at(e)};
         },
         false,
         0},

        // Art brought in.
        {{"is not a lump name of 1 to 49 characters"},
         [&](const std::string& e) {
             return std::vector<std::string>{"insert", game, e + e, file("a.png", picture), out};
         }},
        {{"is not a colour-index lump (MXS, TIL or PAL)"},
         [&](const std::string& e) {
             return std::vector<std::string>{"insert", archive_with(e + ".txt", {1}, e), e + ".txt",
                                             file("a.png", picture), out};
         }},
        {{"a new lump's name must end in MXS or TIL"},
         [&](const std::string& e) {
             return std::vector<std::string>{"insert", file(e, testing::every_kind_archive()),
                                             e + ".abc", file("a.png", picture), out};
         }},
        {{": 3 x 2 from ", ": a new lump of 6 bytes", "wrote "},
         [&](const std::string& e) {
             return std::vector<std::string>{
                 "insert", game, e + ".mxs", file(e, picture), out, "--transparent", "0"};
         },
         false,
         0},
        {{": 6 bytes, was 4", "wrote "},
         [&](const std::string& e) {
             return std::vector<std::string>{"insert",   archive_with(e + ".mxs", {1, 2, 3, 4}),
                                             e + ".mxs", file("a.png", picture),
                                             out,        "--transparent",
                                             "0"};
         },
         false,
         0},
        {{": 1 pixel inside ", "which --keep lists"},
         [&](const std::string& e) {
             return std::vector<std::string>{"insert", game,     e + ".mxs", file(e, ring),
                                             out,      "--keep", "0"};
         },
         false,
         0},
        {{"has transparent pixels (the first at 1, 1)"},
         [&](const std::string& e) {
             return std::vector<std::string>{"insert", game, "hero.mxs", file(e, picture), out};
         }},
        {{"ERROR: couldn't open PNG file "},
         [&](const std::string& e) {
             return std::vector<std::string>{"insert", game, "hero.mxs", at(e), out};
         }},
        {{"ERROR: couldn't read PNG file "},
         [&](const std::string& e) {
             std::filesystem::create_directory(at(e));
             return std::vector<std::string>{"insert", game, "hero.mxs", at(e), out};
         }},
        {{"is not a readable PNG image"},
         [&](const std::string& e) {
             return std::vector<std::string>{"insert", game, "hero.mxs",
                                             file(e, testing::text("\x89PNG junk")), out};
         }},
    };
    // 0x01-0x1F, then 0x7F-0x9F: each fits a lump name, with room for an extension.
    for (const std::string& steering : {bytes_from(0x01, 0x1F), bytes_from(0x7F, 0x9F)}) {
        for (const name_case& c : cases) {
            std::string e = steering;
            if (c.in_a_line)
                std::erase_if(e, [](char b) {
                    return b == '\n' || b == '\r' || b == '\t' || b == '\v' || b == '\f';
                });
            const std::vector<std::string> arguments = c.command(e);
            const testing::terminal_run run = testing::run_on_terminal(
                c.zukremap, arguments, c.standard_output ? c.standard_output(e) : "",
                c.as_program ? e : "");
            const std::string what =
                c.shows.front() + (steering[0] == 1 ? " (0x01-0x1F)" : " (0x7F-0x9F)");
            // A failure is zukremap's -1 and zukpal's 1.
            const int status = c.status == -1 && !c.zukremap ? 1 : c.status;
            EXPECT_EQ(run.status, status) << what << "\n" << run.received;
            EXPECT_EQ(steering_bytes(run.received), "") << what << "\n" << run.received;
            for (const std::string& part : c.shows)
                EXPECT_NE(run.received.find(part), std::string::npos) << what << "\n"
                                                                      << run.received;
            EXPECT_NE(run.received.find(escaped(e)), std::string::npos) << what << "\n"
                                                                        << run.received;
            std::filesystem::remove_all(at(""));
            std::filesystem::create_directory(at(""));
            file("game.zuk", testing::every_kind_archive());
            file("new.mas", testing::reversed_palette_file());
        }
    }
}

// report's data lines that name an archive or a light table go to standard
// output: with that a terminal and standard error a file, they are escaped
// as the terminal they reach needs.
TEST_F(ShownNames, ReportsDataLinesAreEscapedForTheTerminalTheyReach) {
    bytes table(7, 0);  // a light table: its header, then two rows of 256 indices
    for (int row = 0; row < 2; ++row)
        for (int i = 0; i < 256; ++i) table.push_back(static_cast<unsigned char>(i));
    for (const std::string& steering : {bytes_from(0x01, 0x1F), bytes_from(0x7F, 0x9F)}) {
        const std::string first = archive_with(steering + ".pal", table, steering + "1.zuk");
        const std::string second = archive_with(steering + ".pal", table, steering + "2.zuk");
        const std::string errors = file("errors.txt", {});
        const std::string what = steering[0] == 1 ? "0x01-0x1F" : "0x7F-0x9F";
        const std::string e = escaped(steering);
        // Each archive's heading and its light tables; with --summary, each
        // archive's line.
        for (const auto& [summary, shows] :
             {std::pair<bool, std::vector<std::string>>{
                  false, {e + "1.zuk:\n", e + "2.zuk:\n", "  " + e + ".PAL: 2 rows"}},
              {true, {e + "1.zuk: ", e + "2.zuk: "}}}) {
            std::vector<std::string> arguments{"report", first, second, mas};
            if (summary) arguments.push_back("--summary");
            const testing::terminal_run run =
                testing::run_on_terminal(false, arguments, "", "", errors);
            EXPECT_EQ(run.status, 0) << what << "\n" << testing::file_text(errors);
            EXPECT_EQ(steering_bytes(run.received), "") << what << "\n" << run.received;
            for (const std::string& shown : shows)
                EXPECT_NE(run.received.find(shown), std::string::npos)
                    << what << ": " << shown << "\n"
                    << run.received;
        }
    }
}

}  // namespace
}  // namespace zuk
