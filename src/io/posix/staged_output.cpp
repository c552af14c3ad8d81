#include "io/staged_output.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <random>
#include <system_error>
#include <utility>

#include "io/checked_calls.h"
#include "io/output_directory.h"

namespace zuk {
namespace {

// The longest file name most file systems take.
constexpr std::size_t longest_name = 255;
// The temporary name: "." + the final name's first bytes + ".XXXXXX".
constexpr std::size_t name_bytes_kept = longest_name - 8;

// A link's final target: the file that a write through the link changes.
std::string final_target(const char* path) {
    std::filesystem::path at(path);
    for (int hops = 0; hops < 40; ++hops) {
        std::error_code error;
        if (!std::filesystem::is_symlink(std::filesystem::symlink_status(at, error))) break;
        const std::filesystem::path to = std::filesystem::read_symlink(at, error);
        if (error) break;
        at = to.is_absolute() ? to : at.parent_path() / to;
    }
    return at.string();
}

// ".NAME.XXXXXX", NAME cut to fit.
std::string temporary_pattern(const std::string& name) {
    std::string pattern(1, '.');
    pattern.append(name, 0, std::min(name.size(), name_bytes_kept));
    pattern.append(".XXXXXX");
    return pattern;
}

std::string temporary_template(const std::string& target) {
    const std::filesystem::path path(target);
    return (path.parent_path() / temporary_pattern(path.filename().string())).string();
}

mode_t permissions_of_new_file() {
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

std::FILE* stream_of(int fd) {
    std::FILE* stream = fdopen(fd, "wb");
    if (stream == nullptr) close(fd);
    return stream;
}

// Gives the new file the mode of the file it replaces, and where the process
// may, its owner; a new name gets the permissions the umask leaves.
void take_mode(int fd, const struct stat* replaced) {
    // The owner first: giving a file away clears its set-user-ID bits.
    if (replaced != nullptr && fchown(fd, replaced->st_uid, replaced->st_gid) != 0) {
        // Not the process's to give: the file stays the user's own.
    }
    const mode_t mode = replaced != nullptr ? replaced->st_mode & 07777 : permissions_of_new_file();
    if (fchmod(fd, mode) != 0) {
        // A file system without modes (FAT) keeps its own: no reason to fail.
    }
}

// A name for a new file: `pattern` with its last six X's made random.
void fill_in(std::string& pattern) {
    static constexpr char letters[] =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    static std::minstd_rand random(std::random_device{}());
    for (std::size_t i = pattern.size() - 6; i < pattern.size(); ++i) {
        pattern[i] = letters[random() % (sizeof letters - 1)];
    }
}

// Makes the temporary file from `pattern` beside its target, or in `folder`
// when there is one, and remembers it in `temporary` for the signal
// handlers, all while they wait. The descriptor, or -1.
int make_temporary(const output_directory* folder, std::string pattern,
                   std::filesystem::path& temporary, removal_entry*& removal) {
    const cleanup_signals_deferred deferred;
    if (call_fails(io_call::open, folder == nullptr ? pattern : folder->path_of(pattern)))
        return -1;
    int fd = -1;
    if (folder == nullptr) {
        fd = mkstemp(pattern.data());
    } else {
        for (int attempt = 0; attempt < 100; ++attempt) {
            fill_in(pattern);
            fd = static_cast<int>(folder->make_file(pattern));
            if (fd != -1 || errno != EEXIST) break;
        }
    }
    if (fd == -1) return -1;
    temporary = pattern;
    removal = remove_on_signal(folder == nullptr ? AT_FDCWD : static_cast<int>(folder->handle()),
                               temporary.c_str());
    return fd;
}

// The temporary file made as make_temporary makes it, with the mode of the
// file it replaces (take_mode), open for writing; null when it can't be.
std::FILE* open_temporary(const output_directory* folder, std::string pattern,
                          const struct stat* replaced, std::filesystem::path& temporary,
                          removal_entry*& removal) {
    const int fd = make_temporary(folder, std::move(pattern), temporary, removal);
    if (fd == -1) return nullptr;
    take_mode(fd, replaced);
    return stream_of(fd);
}

}  // namespace

output_place look_at_output(const char* path) {
    output_place place;
    struct stat info;
    if (stat(path, &info) != 0) {
        place.target = final_target(path);
        return place;
    }
    place.identity = {true, S_ISREG(info.st_mode), static_cast<std::uint64_t>(info.st_dev),
                      static_cast<std::uint64_t>(info.st_ino)};
    if (!S_ISREG(info.st_mode)) {
        place.target = path;
        place.existing = existing_file::other;
        return place;
    }
    place.target = final_target(path);
    place.existing = existing_file::regular;
    // The file is read through what is opened here, and its identity is that
    // of what is open. A link put in the target's place meanwhile is not followed.
    const int fd = call_fails(io_call::open, place.target)
                       ? -1
                       : open(place.target.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd != -1 && fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
        place.file.reset(fdopen(fd, "rb"));
        place.identity.device = static_cast<std::uint64_t>(info.st_dev);
        place.identity.file = static_cast<std::uint64_t>(info.st_ino);
    }
    if (!place.file) place.failure = failed_now(io_call::open);
    if (!place.file && fd != -1) close(fd);
    // access() lets root write anything: a file with no write bit at all is
    // write-protected too, as its owner meant it.
    place.write_protected = access(place.target.c_str(), W_OK) != 0 || (info.st_mode & 0222) == 0;
    return place;
}

bool staged_output::open(output_place& place) {
    start(place.target, nullptr, true);
    if (place.standard_output) {
        stream_ = stdout;
        standard_output_ = true;
        return true;
    }
    if (place.existing == existing_file::other) {
        const int fd =
            call_fails(io_call::open, target_) ? -1 : ::open(target_.c_str(), O_WRONLY | O_CLOEXEC);
        if (fd == -1) {
            failed(io_call::open);
            return false;
        }
        stream_ = stream_of(fd);
        if (stream_ == nullptr) failed(io_call::open);
        return stream_ != nullptr;
    }
    struct stat old;
    const bool replaces =
        place.existing == existing_file::regular &&
        (place.file ? fstat(fileno(place.file.get()), &old) : stat(target_.c_str(), &old)) == 0;
    place.file.reset();
    stream_ = open_temporary(nullptr, temporary_template(target_), replaces ? &old : nullptr,
                             temporary_, removal_);
    if (stream_ == nullptr) {
        failed(io_call::open);
        discard();
    }
    return stream_ != nullptr;
}

bool staged_output::open_in(const output_directory& directory, const std::string& name,
                            bool replace) {
    start(name, &directory, replace);
    struct stat old;
    const bool replaces = replace &&
                          fstatat(static_cast<int>(directory.handle()), name.c_str(), &old,
                                  AT_SYMLINK_NOFOLLOW) == 0 &&
                          S_ISREG(old.st_mode);
    stream_ = open_temporary(&directory, temporary_pattern(name), replaces ? &old : nullptr,
                             temporary_, removal_);
    if (stream_ == nullptr) {
        failed(io_call::open);
        discard();
    }
    return stream_ != nullptr;
}

bool staged_output::rename_temporary() const {
    if (directory_ != nullptr) return directory_->rename_file(temporary_, target_, replace_);
    return std::rename(temporary_.c_str(), target_.c_str()) == 0;
}

void staged_output::remove_temporary() const {
    if (directory_ != nullptr) {
        directory_->remove_file(temporary_);
    } else {
        unlink(temporary_.c_str());
    }
}

}  // namespace zuk
