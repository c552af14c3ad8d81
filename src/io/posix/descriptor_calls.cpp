#include "io/posix/descriptor_calls.h"

#include <fcntl.h>
#include <unistd.h>

namespace zuk {

int open_without_waiting(const char* path, regular_open&) {
    // Without O_NONBLOCK, opening a FIFO would wait for a writer; what is
    // open then reads as usual.
    const int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd != -1) fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

int duplicate_descriptor(int fd) { return fcntl(fd, F_DUPFD_CLOEXEC, 0); }

bool descriptor_is_terminal(int fd) { return isatty(fd) == 1; }

file_identity identity_of_standard_output() { return identity_of_descriptor(STDOUT_FILENO); }

}  // namespace zuk
