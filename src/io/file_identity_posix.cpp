#include <sys/stat.h>
#include <unistd.h>

#include "io/file_identity.h"

namespace zuk {
namespace {

file_identity identity_of_descriptor(int fd) {
    struct stat info;
    if (fd < 0 || fstat(fd, &info) != 0) return {};
    return {true, S_ISREG(info.st_mode), static_cast<std::uint64_t>(info.st_dev),
            static_cast<std::uint64_t>(info.st_ino)};
}

}  // namespace

file_identity identity_of(std::FILE* stream) {
    return stream == nullptr ? file_identity{} : identity_of_descriptor(fileno(stream));
}

file_identity identity_of_standard_output() { return identity_of_descriptor(STDOUT_FILENO); }

}  // namespace zuk
