// Under node, standard output is one of the machine's files, asked of node
// itself: emscripten's own view of it is a terminal device. A file the tool
// opens is node's file, so its own fstat() gives the machine's numbers. In
// the browser standard output is the page, never a file.
#include <emscripten.h>
#include <sys/stat.h>

#include "io/file_identity.h"

namespace {

// clang-format off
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

file_identity identity_of(std::FILE* stream) {
    struct stat info;
    if (stream == nullptr || fstat(fileno(stream), &info) != 0) return {};
    return {true, S_ISREG(info.st_mode), static_cast<std::uint64_t>(info.st_dev),
            static_cast<std::uint64_t>(info.st_ino)};
}

file_identity identity_of_standard_output() {
    double numbers[2] = {0, 0};
    const int kind = host_standard_output(numbers);
    if (kind == 0) return {};
    return {true, kind == 2, static_cast<std::uint64_t>(numbers[0]), static_cast<std::uint64_t>(numbers[1])};
}

}  // namespace zuk
