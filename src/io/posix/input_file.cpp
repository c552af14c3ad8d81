#include "io/input_file.h"

#include <sys/stat.h>
#include <unistd.h>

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

std::uint64_t size_of(std::FILE* file) {
    struct stat info;
    if (file == nullptr || fstat(fileno(file), &info) != 0 || !S_ISREG(info.st_mode)) return 0;
    return static_cast<std::uint64_t>(info.st_size);
}

}  // namespace zuk
