// `-` as a file name: standard input where a command reads, standard output
// where it writes. zukremap keeps `-` as a file name, since its console is
// on standard output; in zukpal the console is on standard error.
#pragma once

#include <initializer_list>
#include <span>
#include <string>

#include "archive/palette_loading.h"
#include "io/staged_output.h"

namespace zuk {

bool is_standard(const std::string& name);

// The names messages give them.
inline constexpr const char* standard_input_name = "standard input";
inline constexpr const char* standard_output_name = "standard output";
// The name a message gives the file named `name`.
const char* shown_operand(const std::string& name);

// Opens a palette file, or standard input for `-`. The source keeps `name`,
// which must outlive it.
palette_source open_palette_operand(const std::string& name);
// Opens an archive, or standard input for `-`, which may be a pipe; the
// same of `name`.
archive_source open_archive_operand(const std::string& name);
// Looks at an output file, or standard output for `-`.
output_place look_at_output_operand(const std::string& name);
// Opens an input read once whole, such as a picture, or standard input for `-`.
file_handle open_input_operand(const std::string& name, io_failure& failure);

// `-` given for more than one input of a command (null for one not given):
// says so.
bool standard_input_twice(std::initializer_list<const std::string*> inputs);
bool standard_input_twice(std::span<const std::string* const> inputs);

// The archive cannot serve `command`: it is on a pipe, which can be walked
// once, and `command` walks it more; or it is a file of another kind (a
// palette, a picture). Says so.
bool archive_refused(const archive_source& archive, const char* command);

}  // namespace zuk
