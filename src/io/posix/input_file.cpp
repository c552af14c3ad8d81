#include "io/input_file.h"

#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <cerrno>

#include "io/posix/descriptor_calls.h"

namespace zuk {

namespace {

// Says why a call failed, where the caller asks.
void say_why(io_failure* failure, io_call call) {
    if (failure != nullptr) *failure = failed_now(call);
}

}  // namespace

file_handle open_input(const char* path, io_failure* failure) {
    file_handle file(call_fails(io_call::open, path) ? nullptr : std::fopen(path, "rb"));
    if (!file) say_why(failure, io_call::open);
    return file;
}

file_handle open_regular_input(const char* path, regular_open& result, io_failure* failure) {
    result = regular_open::cannot_open;
    const int fd = call_fails(io_call::open, path) ? -1 : open_without_waiting(path, result);
    if (fd == -1) {
        if (result == regular_open::cannot_open) say_why(failure, io_call::open);
        return nullptr;
    }
    struct stat info;
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(fd);
        result = regular_open::not_regular;
        return nullptr;
    }
    file_handle file(fdopen(fd, "rb"));
    if (!file) {
        say_why(failure, io_call::open);
        close(fd);
        result = regular_open::cannot_open;
        return nullptr;
    }
    result = regular_open::ok;
    return file;
}

file_handle open_standard_input(io_failure* failure) {
    const int fd = call_fails(io_call::open) ? -1 : duplicate_descriptor(STDIN_FILENO);
    file_handle file(fd == -1 ? nullptr : fdopen(fd, "rb"));
    if (!file) {
        say_why(failure, io_call::open);
        if (fd != -1) close(fd);
    }
    return file;
}

file_handle read_again(std::FILE* file, io_failure* failure) {
    const int fd = call_fails(io_call::open, file) ? -1 : duplicate_descriptor(fileno(file));
    if (fd == -1) {
        say_why(failure, io_call::open);
        return nullptr;
    }
    file_handle again(lseek(fd, 0, SEEK_SET) == 0 ? fdopen(fd, "rb") : nullptr);
    if (!again) {
        say_why(failure, io_call::read);
        close(fd);
    }
    return again;
}

std::size_t read_at(std::FILE* file, std::uint64_t offset, void* into, std::size_t count,
                    io_failure& failure) {
    if (call_fails(io_call::read)) {
        failure = failed_now(io_call::read);
        return 0;
    }
    auto* bytes = static_cast<unsigned char*>(into);
    std::size_t got = 0;
    while (got < count) {
        const ssize_t n =
            pread(fileno(file), bytes + got, count - got, static_cast<off_t>(offset + got));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            failure = failed_now(io_call::read);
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
