// Under node, emscripten sees every standard stream as a terminal: node is
// asked about the descriptor the stream is written to. In the browser the
// console is the page, which shows text, so names are escaped there.
#include <emscripten.h>

#include "io/terminal.h"

namespace {

// clang-format off
EM_JS(int, host_is_terminal, (int fd), {
    if (!(typeof process == 'object' && process.versions && process.versions.node)) return 1;
    var stream = FS.getStream(fd);
    var real = stream && stream.nfd !== undefined ? stream.nfd : fd;
    return require('tty').isatty(real) ? 1 : 0;
});
// clang-format on

}  // namespace

namespace zuk {

bool is_terminal(std::FILE* stream) {
    const int fd = fileno(stream);
    return fd >= 0 && host_is_terminal(fd) == 1;
}

}  // namespace zuk
