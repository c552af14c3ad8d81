#include "io/file_identity.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

#include "io/posix/descriptor_calls.h"

namespace zuk {

file_identity identity_of_descriptor(int fd) {
    struct stat info;
    if (fd < 0 || fstat(fd, &info) != 0) return {};
    return {true, S_ISREG(info.st_mode), static_cast<std::uint64_t>(info.st_dev),
            static_cast<std::uint64_t>(info.st_ino)};
}

file_identity identity_of(std::FILE* stream) {
    return stream == nullptr ? file_identity{} : identity_of_descriptor(fileno(stream));
}

std::string path_of(std::FILE* stream) {
    if (stream == nullptr) return {};
    char link[64];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fileno(stream));
    char path[4096];
    const ssize_t length = readlink(link, path, sizeof path);
    return length > 0 && static_cast<std::size_t>(length) < sizeof path
               ? std::string(path, static_cast<std::size_t>(length))
               : std::string();
}

}  // namespace zuk
