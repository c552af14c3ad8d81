// What extract --all leaves in its folder beside the pictures, for insert
// --all to put the art back: DIR/shapes.txt. It is a shapes file (each
// lump's width, "NAME WIDTH"), whose lines that begin "#=" (comments to a
// shapes reader) name the lump of each numbered file and the bytes after
// each lump's last whole row, which no picture holds:
//
//   HERO.MXS 32
//   #= file lump-0004.png 4 CON .MXS
//   #= tail 2 0a0b0c HERO.MXS
//
// A lump is named by its place among all the archive's lumps, from 0, and
// by its name as stored, the bytes that a line cannot hold written as \xNN.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zuk {

inline constexpr std::string_view folder_shapes_file = "shapes.txt";

// One lump as extract --all wrote it.
struct folder_lump {
    std::size_t position = 0;
    std::string stored;               // the name as stored
    std::string file;                 // its picture's file name; empty when none was written
    bool numbered = false;            // the file is lump-NNNN.png
    std::size_t width = 0;            // of its picture, when one was written
    std::vector<unsigned char> tail;  // the bytes after its last whole row
};

// The file's text, for the lumps of `archive` in archive order.
std::string folder_shapes_text(const std::string& archive, const std::vector<folder_lump>& lumps);

// What a DIR/shapes.txt says for insert --all: the lumps of numbered files
// and the tails, each with its line. `fault_line` is the first line that is
// "#=" and no such line, or 0.
struct folder_notes {
    struct file_note {
        std::string file;
        std::size_t position;
        std::string stored;
        int line;
    };
    struct tail_note {
        std::size_t position;
        std::vector<unsigned char> bytes;
        std::string stored;
        int line;
    };
    std::vector<file_note> files;
    std::vector<tail_note> tails;
    int fault_line = 0;
};
folder_notes parse_folder_notes(std::string_view text);

// A name with the bytes a line cannot hold as \xNN (a blank at either end
// too, and a backslash), and back; nothing for a malformed escape.
std::string escaped_lump_name(std::string_view stored);
std::optional<std::string> unescaped_lump_name(std::string_view text);

}  // namespace zuk
