#include "io/input_file.h"

#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <cerrno>

#include "io/posix/descriptor_calls.h"

namespace zuk {

file_handle open_input(const char* path) {
    if (call_fails(io_call::open)) return nullptr;
    return file_handle(std::fopen(path, "rb"));
}

file_handle open_regular_input(const char* path, regular_open& result) {
    result = regular_open::cannot_open;
    const int fd = call_fails(io_call::open) ? -1 : open_without_waiting(path, result);
    if (fd == -1) return nullptr;
    struct stat info;
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(fd);
        result = regular_open::not_regular;
        return nullptr;
    }
    file_handle file(fdopen(fd, "rb"));
    if (!file) {
        close(fd);
        result = regular_open::cannot_open;
        return nullptr;
    }
    result = regular_open::ok;
    return file;
}

file_handle read_again(std::FILE* file) {
    if (call_fails(io_call::open)) return nullptr;
    const int fd = duplicate_descriptor(fileno(file));
    if (fd == -1) return nullptr;
    file_handle again(lseek(fd, 0, SEEK_SET) == 0 ? fdopen(fd, "rb") : nullptr);
    if (!again) close(fd);
    return again;
}

std::size_t read_at(std::FILE* file, std::uint64_t offset, void* into, std::size_t count,
                    bool& failed) {
    failed = call_fails(io_call::read);
    if (failed) return 0;
    auto* bytes = static_cast<unsigned char*>(into);
    std::size_t got = 0;
    while (got < count) {
        const ssize_t n =
            pread(fileno(file), bytes + got, count - got, static_cast<off_t>(offset + got));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            failed = true;
            break;
        }
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    return got;
}

std::uint64_t size_of(std::FILE* file) {
    struct stat info;
    if (file == nullptr || fstat(fileno(file), &info) != 0 || !S_ISREG(info.st_mode)) return 0;
    return static_cast<std::uint64_t>(info.st_size);
}

}  // namespace zuk
