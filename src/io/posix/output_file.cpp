#include "io/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zuk {

file_handle open_output_untruncated(const char* path, io_failure& failure) {
    const int fd = open(path, O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
    if (fd == -1) {
        failure = failed_now(io_call::open);
        return nullptr;
    }
    file_handle file(fdopen(fd, "wb"));
    if (!file) {
        close(fd);
        failure = failed_now(io_call::open);
    }
    return file;
}

bool truncate_output(std::FILE* file, io_failure& failure) {
    struct stat info;
    const int fd = fileno(file);
    // An empty file is left alone: truncating even that makes some file
    // systems (ext4) write the whole output out when it is closed.
    if (fstat(fd, &info) == 0 &&
        (!S_ISREG(info.st_mode) || info.st_size == 0 || ftruncate(fd, 0) == 0)) {
        return true;
    }
    failure = failed_now(io_call::open);
    return false;
}

}  // namespace zuk
