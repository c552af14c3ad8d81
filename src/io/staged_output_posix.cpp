#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <system_error>

#include "io/staged_output.h"

namespace zuk {
namespace {

// The longest file name most file systems take.
constexpr std::size_t longest_name = 255;
// The temporary name: "." + the final name's first bytes + ".XXXXXX".
constexpr std::size_t name_bytes_kept = longest_name - 8;

// The temporary files alive now, for the signal handlers to remove. A few
// outputs at a time is all a run needs.
constexpr int slot_count = 8;
std::atomic<const char*> temporaries[slot_count];

constexpr int cleanup_signals[] = {SIGINT, SIGTERM, SIGHUP};

extern "C" void remove_temporaries(int signal_number) {
    for (std::atomic<const char*>& slot : temporaries) {
        if (const char* name = slot.load(); name != nullptr) unlink(name);
    }
    // The handler was reset on delivery: the signal then ends the process as it would have.
    raise(signal_number);
}

void install_handlers() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    for (const int signal_number : cleanup_signals) {
        struct sigaction old{};
        sigaction(signal_number, nullptr, &old);
        if (old.sa_handler == SIG_IGN) continue;  // nohup and the like: still ignored
        struct sigaction action{};
        action.sa_handler = remove_temporaries;
        action.sa_flags = static_cast<int>(SA_RESETHAND);
        sigemptyset(&action.sa_mask);
        sigaction(signal_number, &action, nullptr);
    }
}

// Holds the cleanup signals back while a temporary file comes or goes, so
// that none lands between making it and registering it, or between the
// rename and forgetting it.
class signals_held {
public:
    signals_held() {
        sigset_t held;
        sigemptyset(&held);
        for (const int signal_number : cleanup_signals) sigaddset(&held, signal_number);
        pthread_sigmask(SIG_BLOCK, &held, &before_);
    }
    ~signals_held() { pthread_sigmask(SIG_SETMASK, &before_, nullptr); }
    signals_held(const signals_held&) = delete;
    signals_held& operator=(const signals_held&) = delete;

private:
    sigset_t before_;
};

int register_temporary(const char* name) {
    for (int i = 0; i < slot_count; ++i) {
        const char* empty = nullptr;
        if (temporaries[i].compare_exchange_strong(empty, name)) return i;
    }
    return -1;
}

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

std::string temporary_template(const std::string& target) {
    const std::filesystem::path path(target);
    std::string name = path.filename().string();
    if (name.size() > name_bytes_kept) name.resize(name_bytes_kept);
    return (path.parent_path() / ("." + name + ".XXXXXX")).string();
}

mode_t permissions_of_new_file() {
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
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
    // access() lets root write anything: a file with no write bit at all is
    // write-protected too, as its owner meant it.
    place.write_protected = access(place.target.c_str(), W_OK) != 0 || (info.st_mode & 0222) == 0;
    return place;
}

bool staged_output::open(const output_place& place) {
    discard();
    target_ = place.target;
    if (place.existing == existing_file::other) {
        const int fd = ::open(target_.c_str(), O_WRONLY | O_CLOEXEC);
        if (fd == -1) return false;
        stream_ = fdopen(fd, "wb");
        if (stream_ == nullptr) close(fd);
        return stream_ != nullptr;
    }
    install_handlers();
    struct stat old;
    const bool replaces = place.existing == existing_file::regular && stat(target_.c_str(), &old) == 0;
    int fd = -1;
    {
        const signals_held held;
        std::string name = temporary_template(target_);
        fd = mkstemp(name.data());
        if (fd == -1) return false;
        temporary_ = name;
        slot_ = register_temporary(temporary_.c_str());
    }
    // The owner first: giving a file away clears its set-user-ID bits.
    if (replaces && fchown(fd, old.st_uid, old.st_gid) != 0) {
        // Not the process's to give: the file stays the user's own.
    }
    const mode_t mode = replaces ? old.st_mode & 07777 : permissions_of_new_file();
    if (fchmod(fd, mode) != 0) {
        // A file system without modes (FAT) keeps its own: no reason to fail.
    }
    stream_ = fdopen(fd, "wb");
    if (stream_ == nullptr) {
        close(fd);
        discard();
        return false;
    }
    return true;
}

bool staged_output::end_temporary(bool keep) {
    const signals_held held;
    if (keep) keep = std::rename(temporary_.c_str(), target_.c_str()) == 0;
    if (!keep) unlink(temporary_.c_str());
    if (slot_ >= 0) temporaries[slot_].store(nullptr);
    slot_ = -1;
    temporary_.clear();
    return keep;
}

}  // namespace zuk
