// zukpal's completion scripts for bash, zsh and fish, made from the table of
// commands and the option rows: the commands, each command's options, the
// values an option takes (distances, PNG levels) and the kinds of file its
// operands and options name.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zuk {

// The script for `shell` (bash, zsh or fish), or none for another shell.
std::optional<std::string> completion_script(std::string_view shell);

}  // namespace zuk
