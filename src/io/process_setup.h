// What a tool does first, before it opens any file: descriptors 0, 1 and 2
// are never lent to a file it opens, and the console never ends a run.
#pragma once

#include <string>
#include <vector>

namespace zuk {

// Opens each closed standard descriptor on the null device, so that no file
// the tool opens can take its number (progress lines would then land in the
// output archive). Ignores SIGPIPE and SIGXFSZ: a console that went away is
// no reason to leave a cut archive, and a file-size limit shows as a failed
// write, with its message.
void prepare_process();

// Whether a write failed with `error` because the reader of the pipe went
// away (`| head`): EPIPE, and on Windows also EINVAL, as its C library says it.
bool reader_went_away(int error);

// The command line, each argument as the tools take names: on Windows read
// in its wide form and turned into UTF-8, so that a name outside the ANSI
// code page arrives whole.
std::vector<std::string> command_line_arguments(int argc, char** argv);

// Runs `tool` on those arguments, as a main() would.
int run_on_command_line(int argc, char** argv, int (*tool)(int, char**));

}  // namespace zuk
