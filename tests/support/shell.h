// Shell command lines for the tests that need POSIX: a command's exit
// status, and the text of a file it wrote.
#pragma once

#include <string>

namespace zuk::testing {

// Runs `command` with the system's shell: its exit status, or -1 when it
// did not exit (a signal).
int shell_status(const std::string& command);

// The text of a file, such as the console a command line wrote.
std::string file_text(const std::string& path);

}  // namespace zuk::testing
