/*
 * Keeps a folder open as a descriptor and says what a name inside it stands for. open() fetches
 * the descriptor, making the folder first when it is missing; look() resolves names against that
 * descriptor and so needs an open() that succeeded. path_of() goes by the string given to open()
 * alone.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <system_error>

#include "io/checked_calls.h"
#include "io/output_directory.h"

namespace zuk {
namespace {

int open_folder(const char* path) {
    // O_DIRECTORY refuses a path that is there but is no folder.
    if (call_fails(io_call::open)) return -1;
    return ::open(path, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

entry_kind kind_of(mode_t mode) {
    if (S_ISREG(mode)) return entry_kind::regular;
    if (S_ISLNK(mode)) return entry_kind::link;
    if (S_ISDIR(mode)) return entry_kind::folder;
    if (S_ISCHR(mode) || S_ISBLK(mode)) return entry_kind::device;
    if (S_ISFIFO(mode)) return entry_kind::fifo;
    return entry_kind::other;
}

}  // namespace

output_directory::~output_directory() {
    if (handle_ != -1) close(static_cast<int>(handle_));
}

bool output_directory::open(const char* path) {
    path_ = path;
    int fd = open_folder(path);
    // Just a missing path is created. The error of create_directories() is not read, since the
    // second open_folder() shows whether there is a folder now.
    if (fd == -1 && errno == ENOENT) {
        std::error_code error;
        std::filesystem::create_directories(path, error);
        fd = open_folder(path);
    }
    if (fd == -1) return false;
    handle_ = fd;
    return true;
}

directory_entry output_directory::look(const std::string& name) const {
    struct stat info;
    if (fstatat(static_cast<int>(handle_), name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
        // A name that can't be looked at is no name to write.
        return {errno == ENOENT ? entry_kind::none : entry_kind::other, {}};
    }
    const entry_kind kind = kind_of(info.st_mode);
    if (kind != entry_kind::regular) return {kind, {}};
    return {kind,
            {true, true, static_cast<std::uint64_t>(info.st_dev),
             static_cast<std::uint64_t>(info.st_ino)}};
}

std::string output_directory::path_of(const std::string& name) const {
    // "out" and "out/" both give "out/a.bin" for "a.bin".
    return path_.ends_with('/') ? path_ + name : path_ + "/" + name;
}

}  // namespace zuk
