// The file a lump is extracted to by extract --all: named after the lump
// when that name is a safe file name on every system, numbered otherwise.
#pragma once

#include <cstddef>
#include <set>
#include <string>
#include <string_view>

namespace zuk {

// A name that stays inside the directory it is written in, on Linux and on
// Windows: printable ASCII without / \ : * ? " < > |, no "..", not ending
// in a dot or a blank, and not a device name of Windows (CON, NUL, COM1 and
// the like, with any extension, and with blanks before it: "CON .MXS").
bool is_safe_file_name(std::string_view name);

enum class file_naming {
    lump_name,
    unsafe,    // the lump's name is no safe file name
    repeated,  // an earlier lump has its file name
    occupied,  // its file name is taken in the folder by something that is no file
};

struct lump_file {
    std::string name;
    file_naming naming;  // why it is numbered, if it is
};

// "NAME.png" for a safe lump name not taken yet, in any case, by an earlier
// lump (`taken` holds the upper-cased names given so far); otherwise
// "lump-NNNN.png" with the lump's position in the archive.
lump_file lump_file_name(const std::string& stored_name, std::size_t position,
                         std::set<std::string>& taken);

// "lump-NNNN.png" with the lump's position, or "lump-NNNN-2.png" and so on
// when `taken` holds it, which it then does.
std::string numbered_file_name(std::size_t position, std::set<std::string>& taken);

}  // namespace zuk
