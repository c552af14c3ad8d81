#include "io/output_space.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "io/checked_calls.h"

namespace zuk {

output_space reserve_output_space(std::FILE* file, std::uint64_t bytes) {
#ifdef FALLOC_FL_KEEP_SIZE
    struct stat info;
    const int fd = fileno(file);
    if (bytes == 0 || fd == -1 || fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))
        return output_space::not_supported;
    if (!call_fails(io_call::reserve, file) &&
        fallocate(fd, FALLOC_FL_KEEP_SIZE, info.st_size, static_cast<off_t>(bytes)) == 0) {
        return output_space::reserved;
    }
    // Anything else (a filesystem without the call, a stream not open for
    // writing) leaves the writes to say what happens.
    return errno == ENOSPC || errno == EDQUOT ? output_space::no_room : output_space::not_supported;
#else
    (void)file;
    (void)bytes;
    return output_space::not_supported;
#endif
}

void release_unused_space(std::FILE* file) {
    // Truncating a file to its own size frees the blocks allocated past it.
    struct stat info;
    const int fd = fileno(file);
    if (fd != -1 && fstat(fd, &info) == 0 && S_ISREG(info.st_mode))
        (void)ftruncate(fd, info.st_size);
}

std::uint64_t bytes_left(std::FILE* file) {
    struct stat info;
    const int fd = fileno(file);
    if (fd == -1 || fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) return 0;
    const off_t at = ftello(file);
    return at >= 0 && at < info.st_size ? static_cast<std::uint64_t>(info.st_size - at) : 0;
}

}  // namespace zuk
