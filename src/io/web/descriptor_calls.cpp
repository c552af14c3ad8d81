// Under node the tool's files are the machine's, but emscripten's file layer
// sees every standard stream as a terminal device, opens a file without
// O_NONBLOCK (so that opening a FIFO would wait for a writer), refuses
// F_DUPFD_CLOEXEC and makes F_DUPFD a new opening by name: node itself is
// asked about the standard streams, a name is looked at before it is
// opened, and a descriptor is duplicated by dup(). In the browser the
// console is the page, which shows text (names are escaped there), and
// standard output is never a file.
#include "io/posix/descriptor_calls.h"

#include <emscripten.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// clang-format off
EM_JS(int, host_is_terminal, (int fd), {
    if (!(typeof process == 'object' && process.versions && process.versions.node)) return 1;
    var stream = FS.getStream(fd);
    var real = stream && stream.nfd !== undefined ? stream.nfd : fd;
    return require('tty').isatty(real) ? 1 : 0;
});

EM_JS(int, host_standard_output, (double* numbers), {
    if (!(typeof process == 'object' && process.versions && process.versions.node)) return 0;
    try {
        var out = require('fs').fstatSync(1);
        HEAPF64[numbers >> 3] = out.dev;
        HEAPF64[(numbers >> 3) + 1] = out.ino;
        return out.isFile() ? 2 : 1;
    } catch (e) {
        return 0;
    }
});
// clang-format on

}  // namespace

namespace zuk {

int open_without_waiting(const char* path, regular_open& result) {
    struct stat info;
    if (stat(path, &info) == 0 && !S_ISREG(info.st_mode)) {
        result = regular_open::not_regular;
        return -1;
    }
    return open(path, O_RDONLY | O_CLOEXEC);
}

int duplicate_descriptor(int fd) { return dup(fd); }

bool descriptor_is_terminal(int fd) { return host_is_terminal(fd) == 1; }

file_identity identity_of_standard_output() {
    double numbers[2] = {0, 0};
    const int kind = host_standard_output(numbers);
    if (kind == 0) return {};
    return {true, kind == 2, static_cast<std::uint64_t>(numbers[0]),
            static_cast<std::uint64_t>(numbers[1])};
}

}  // namespace zuk
