#include "memory_files.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <string>

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

namespace zuk::testing {

// A temporary file that goes away when closed. Windows's tmpfile() picks
// names that tests running side by side can share, so there each file gets
// a name of its own in a directory of this process's.
std::FILE* anonymous_file() {
#ifdef _WIN32
    static const scratch_dir dir;
    static std::atomic<unsigned> count{0};
    const std::string name = dir.path("anonymous-" + std::to_string(count++));
    return std::fopen(name.c_str(), "w+bD");  // D: removed when closed
#else
    return std::tmpfile();
#endif
}

file_ptr memory_input(const bytes& data) {
    file_ptr file(anonymous_file());
    if (!file) std::abort();
        // Written beside stdio, so that the stream has seen no I/O when the
        // reader sets its buffering.
#ifdef _WIN32
    const int fd = _fileno(file.get());
    for (std::size_t at = 0; at < data.size();) {
        const int wrote =
            _write(fd, data.data() + at,
                   static_cast<unsigned>(std::min<std::size_t>(data.size() - at, 1 << 20)));
        if (wrote <= 0) std::abort();
        at += static_cast<std::size_t>(wrote);
    }
    if (_lseek(fd, 0, SEEK_SET) != 0) std::abort();
#else
    const int fd = fileno(file.get());
    for (std::size_t at = 0; at < data.size();) {
        const ssize_t wrote = ::write(fd, data.data() + at, data.size() - at);
        if (wrote <= 0) std::abort();
        at += static_cast<std::size_t>(wrote);
    }
    if (::lseek(fd, 0, SEEK_SET) != 0) std::abort();
#endif
    return file;
}

file_ptr memory_output() {
    file_ptr file(anonymous_file());
    if (!file) std::abort();
    return file;
}

file_ptr unwritable_stream(const scratch_dir& dir) {
    file_ptr file(std::fopen(dir.write("read-only", {}).c_str(), "rb"));
    if (!file) std::abort();
    return file;
}

bytes contents(std::FILE* file) {
    std::fflush(file);
    std::rewind(file);
    // The writers leave the stream unbuffered, so read it a block at a time.
    bytes data;
    unsigned char block[64 * 1024];
    for (std::size_t got; (got = std::fread(block, 1, sizeof block, file)) > 0;) {
        data.insert(data.end(), block, block + got);
    }
    return data;
}

}  // namespace zuk::testing
