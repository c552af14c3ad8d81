// The page's module: the one program that holds two front ends, the page's
// commands and zukpal's, each command line the page sends run by the one it
// names.
#include <cstdio>

#include "io/process_setup.h"
#include "web/page_commands.h"
#include "zukpal/command_table.h"
#include "zukpal/zukpal.h"

namespace {

// The page takes the console in whole writes, not line by line: a remap of
// millions of lumps prints a line for each, on standard error. Set once for
// both streams, before the first run prints; zukpal flushes one stream
// before it writes to the other, so that their lines keep their order, and
// the worker flushes both after each run.
char data_buffer[64 * 1024];
char diagnostics_buffer[64 * 1024];

const zuk::zukpal_front_end zukpal{zuk::run_zukpal, zuk::say_zukpal_usage, zuk::say_usage_fault};

int run_module(int argc, char** argv) { return zuk::run_page(argc, argv, zukpal); }

}  // namespace

int main(int argc, char** argv) {
    static const bool buffered =
        std::setvbuf(stdout, data_buffer, _IOFBF, sizeof data_buffer) == 0 &&
        std::setvbuf(stderr, diagnostics_buffer, _IOFBF, sizeof diagnostics_buffer) == 0;
    static_cast<void>(buffered);
    zuk::prepare_process();
    return zuk::run_on_command_line(argc, argv, run_module);
}
