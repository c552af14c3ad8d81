#include "io/output_directory.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "io/checked_calls.h"

namespace zuk {
namespace {

int open_folder(const char* path) {
    if (call_fails(io_call::open, path)) return -1;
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

bool output_directory::open(const char* path, io_failure& failure) {
    path_ = path;
    int fd = open_folder(path);
    if (fd == -1 && errno == ENOENT) {
        std::error_code error;
        std::filesystem::create_directories(path, error);
        fd = open_folder(path);
    }
    if (fd == -1) {
        failure = failed_now(io_call::open);
        return false;
    }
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

std::intptr_t output_directory::make_file(const std::string& name) const {
    return openat(static_cast<int>(handle_), name.c_str(),
                  O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
}

bool output_directory::rename_file(const std::string& from, const std::string& to,
                                   bool replace) const {
    const int folder = static_cast<int>(handle_);
    if (replace) return renameat(folder, from.c_str(), folder, to.c_str()) == 0;
#ifdef RENAME_NOREPLACE
    if (renameat2(folder, from.c_str(), folder, to.c_str(), RENAME_NOREPLACE) == 0) return true;
    if (errno != EINVAL && errno != ENOSYS) return false;
#endif
    // A file system that can't rename so: a hard link is never made over a
    // name that exists.
    if (linkat(folder, from.c_str(), folder, to.c_str(), 0) == 0) {
        remove_file(from);
        return true;
    }
    if (errno == EEXIST) return false;
    // One without hard links either (emscripten's files under node, FAT):
    // looked at, then renamed.
    return look(to).kind == entry_kind::none &&
           renameat(folder, from.c_str(), folder, to.c_str()) == 0;
}

void output_directory::remove_file(const std::string& name) const {
    unlinkat(static_cast<int>(handle_), name.c_str(), 0);
}

std::string output_directory::path_of(const std::string& name) const {
    return path_.ends_with('/') ? path_ + name : path_ + "/" + name;
}

}  // namespace zuk
