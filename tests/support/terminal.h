// The tools run in this process with a pseudo-terminal as their console, for
// the tests of what may reach a terminal (POSIX only).
#pragma once

#include <string>
#include <vector>

namespace zuk::testing {

struct terminal_run {
    int status;
    std::string received;  // what the terminal received, line ends as written
};

// Runs zukremap or zukpal with a pseudo-terminal as its console and as
// standard error. With `standard_output`, standard output is that file,
// opened for appending, for the refusals said on standard error. `program`
// is argument 0, the tool's name when empty. With `diagnostics`, the
// diagnostics go to that file, opened for appending, and only the data to
// the terminal.
terminal_run run_on_terminal(bool zukremap, const std::vector<std::string>& arguments,
                             const std::string& standard_output = "",
                             const std::string& program = "", const std::string& diagnostics = "");

}  // namespace zuk::testing
