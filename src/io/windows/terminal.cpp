/*
 * Tells whether a C stream is attached to a terminal.
 */
#include "io/terminal.h"

#include <io.h>

namespace zuk {

bool is_terminal(std::FILE* stream) {
    const int fd = _fileno(stream);
    // _fileno gives a negative number for a stream without a file, so _isatty is not asked then.
    return fd >= 0 && _isatty(fd) != 0;
}

}  // namespace zuk
