/*
 * Writes a whole output in one call. A name that stands for a device or a FIFO is written in
 * place; otherwise the bytes go to a temporary file beside the target, which is renamed over it
 * once written and closed, so a failed write leaves the old file as it was.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "io/output_file.h"

namespace zuk {
namespace {

bool write_all(int fd, std::span<const std::uint8_t> data) {
    while (!data.empty()) {
        const ssize_t wrote = write(fd, data.data(), data.size());
        if (wrote <= 0) return false;
        // write() may take less than it was given: of 10 bytes with 4 taken, the last 6 go round
        // again.
        data = data.subspan(static_cast<std::size_t>(wrote));
    }
    return true;
}

// A device or a FIFO: written in place, as the user named it.
bool write_in_place(const char* path, std::span<const std::uint8_t> data) {
    const int fd = open(path, O_WRONLY | O_CLOEXEC);
    if (fd == -1) return false;
    const bool written = write_all(fd, data);
    // close() stands first so that it runs even after a failed write.
    return close(fd) == 0 && written;
}

// The permissions a newly created file gets: the file's own when it is
// replaced, otherwise 0666 less the umask.
mode_t new_file_mode(const char* path) {
    struct stat info;
    if (stat(path, &info) == 0) return info.st_mode & 07777;
    // The mask can only be read by setting it, so it is put back at once. A mask of 022 gives
    // 0644.
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

}  // namespace

existing_file what_exists(const char* path) {
    struct stat info;
    if (stat(path, &info) != 0) return existing_file::none;
    return S_ISREG(info.st_mode) ? existing_file::regular : existing_file::other;
}

bool write_output_file(const char* path, std::span<const std::uint8_t> data) {
    if (what_exists(path) == existing_file::other) return write_in_place(path, data);
    const std::filesystem::path target(path);
    std::string hidden = ".";
    hidden += target.filename().string();
    hidden += ".XXXXXX";
    // The same folder means the same file system, which rename() needs.
    std::string temporary = (target.parent_path() / hidden).string();
    const int fd = mkstemp(temporary.data());
    if (fd == -1) return false;
    bool written = fchmod(fd, new_file_mode(path)) == 0 && write_all(fd, data);
    written = close(fd) == 0 && written;
    if (written && std::rename(temporary.c_str(), path) == 0) return true;
    unlink(temporary.c_str());
    return false;
}

}  // namespace zuk
