#include "io/file_identity.h"

#include <sys/stat.h>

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

}  // namespace zuk
