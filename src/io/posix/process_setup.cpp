#include "io/process_setup.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

namespace zuk {

void prepare_process() {
    for (int fd = 0; fd <= 2; ++fd) {
        if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
        // The lowest free number is the closed one.
        const int opened = open("/dev/null", O_RDWR);
        if (opened != fd && opened != -1) close(opened);
    }
    std::signal(SIGPIPE, SIG_IGN);
    std::signal(SIGXFSZ, SIG_IGN);
}

bool reader_went_away(int error) { return error == EPIPE; }

std::vector<std::string> command_line_arguments(int argc, char** argv) {
    return {argv, argv + argc};
}

}  // namespace zuk
