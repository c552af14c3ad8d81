// Shell command lines for the tests that need POSIX: a command's exit
// status, and the text of a file it wrote.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "scratch_dir.h"

namespace zuk::testing {

// Runs `command` with the system's shell: its exit status, or -1 when it
// did not exit (a signal).
int shell_status(const std::string& command);

// Runs a bash command line with `variables` ("Z='...' ") and $D, the
// scratch directory, set for it; its standard output goes to console.txt
// there, its standard error to the file `errors` there or, when that is
// empty, with standard output. Returns the exit status.
int shell_in(const scratch_dir& dir, const std::string& variables, const std::string& line,
             const std::string& errors = "");

// The text of a file, such as the console a command line wrote.
std::string file_text(const std::string& path);

// Runs `program` with `arguments` (argument 0 first) with its console (its
// standard output and standard error) in a pipe that nobody reads, so that
// a run with more lines than a pipe holds waits half-way; once `folder`
// holds a temporary file, sends it `signal_number`, waits for it to end of
// it, and only then reads the console. With `ignored`, the signal is set to
// be ignored first, as nohup does, and the console is read at once so that
// the run can go on to its end.
// Returns the wait status; `temporaries` the temporary files seen before
// the signal.
int signal_when_temporary(const std::string& program, const std::vector<std::string>& arguments,
                          const std::string& folder, int signal_number, bool ignored,
                          std::size_t& temporaries);

}  // namespace zuk::testing
