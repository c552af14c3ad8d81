#include <cstdio>

#include "io/process_setup.h"
#include "web/page_commands.h"

namespace {

// The page takes the console in whole writes, not line by line: a remap of
// millions of lumps prints a line for each. Set once, before the first run
// prints; the worker flushes the console after each run.
char console_buffer[64 * 1024];

}  // namespace

int main(int argc, char** argv) {
    static const bool buffered =
        std::setvbuf(stdout, console_buffer, _IOFBF, sizeof console_buffer) == 0;
    static_cast<void>(buffered);
    zuk::prepare_process();
    return zuk::run_on_command_line(argc, argv, zuk::run_page);
}
