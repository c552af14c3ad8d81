/*
 * Tells whether a stream is a terminal; one without a descriptor is not.
 */
#include "io/terminal.h"

#include "io/posix/descriptor_calls.h"

namespace zuk {

bool is_terminal(std::FILE* stream) {
    const int fd = fileno(stream);
    return fd >= 0 && descriptor_is_terminal(fd);
}

}  // namespace zuk
