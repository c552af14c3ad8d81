/*
 * Asks isatty() about the stream's descriptor; a stream without one is no terminal.
 */
#include <unistd.h>

#include "io/terminal.h"

namespace zuk {

bool is_terminal(std::FILE* stream) {
    const int fd = fileno(stream);
    return fd >= 0 && isatty(fd) == 1;
}

}  // namespace zuk
