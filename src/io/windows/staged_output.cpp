#include "io/staged_output.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cerrno>
#include <string>

#include "io/checked_calls.h"
#include "io/file_name.h"
#include "io/output_directory.h"

namespace zuk {
namespace {

// errno for what the system's last call failed with, for the message.
void set_errno_from_last_error() {
    switch (GetLastError()) {
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
            errno = ENOENT;
            break;
        case ERROR_ACCESS_DENIED:
        case ERROR_SHARING_VIOLATION:
            errno = EACCES;
            break;
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL:
            errno = ENOSPC;
            break;
        case ERROR_FILE_EXISTS:
        case ERROR_ALREADY_EXISTS:
            errno = EEXIST;
            break;
        default:
            errno = EIO;
            break;
    }
}

// The longest file name, in UTF-16 units: "." + the final name's first
// units + "." + the process number and a count.
constexpr std::size_t longest_name = 255;

std::FILE* stream_of(HANDLE handle) {
    const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_WRONLY | _O_BINARY);
    if (fd == -1) {
        CloseHandle(handle);
        return nullptr;
    }
    std::FILE* stream = _fdopen(fd, "wb");
    if (stream == nullptr) _close(fd);
    return stream;
}

std::wstring temporary_name(const std::wstring& target, unsigned attempt) {
    const std::size_t slash = target.find_last_of(L"\\/:");
    const std::wstring folder = slash == std::wstring::npos ? L"" : target.substr(0, slash + 1);
    std::wstring name = slash == std::wstring::npos ? target : target.substr(slash + 1);
    const std::wstring tail =
        L"." + std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(attempt);
    const std::size_t room = longest_name - 1 - tail.size();
    if (name.size() > room) {
        name.resize(room);
        // Never half of a character outside the Basic Multilingual Plane.
        if (!name.empty() && name.back() >= 0xD800 && name.back() <= 0xDBFF) name.pop_back();
    }
    return folder + L"." + name + tail;
}

}  // namespace

output_place look_at_output(const char* path) {
    output_place place;
    place.target = path;
    const std::filesystem::path name = file_path(path);
    // Opened for reading where the user may, so that what the file holds is
    // read from the file looked at; for its attributes alone otherwise.
    bool readable = !call_fails(io_call::open);
    HANDLE file = readable
                      ? CreateFileW(name.c_str(), GENERIC_READ,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr)
                      : INVALID_HANDLE_VALUE;
    if (file == INVALID_HANDLE_VALUE) {
        if (readable) set_errno_from_last_error();
        place.failure = failed_now(io_call::open);
        readable = false;
        file = CreateFileW(name.c_str(), FILE_READ_ATTRIBUTES,
                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                           OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    }
    if (file == INVALID_HANDLE_VALUE) return place;
    BY_HANDLE_FILE_INFORMATION info;
    const bool disk = GetFileType(file) == FILE_TYPE_DISK &&
                      GetFileInformationByHandle(file, &info) &&
                      (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
    if (!disk) {
        CloseHandle(file);
        place.existing = existing_file::other;
        return place;
    }
    place.existing = existing_file::regular;
    place.identity = {true, true, info.dwVolumeSerialNumber,
                      static_cast<std::uint64_t>(info.nFileIndexHigh) << 32 | info.nFileIndexLow};
    place.write_protected = (info.dwFileAttributes & FILE_ATTRIBUTE_READONLY) != 0;
    const int fd =
        readable ? _open_osfhandle(reinterpret_cast<intptr_t>(file), _O_RDONLY | _O_BINARY) : -1;
    if (fd == -1) {
        CloseHandle(file);
        return place;
    }
    place.file.reset(_fdopen(fd, "rb"));
    if (!place.file) _close(fd);
    return place;
}

bool staged_output::open(output_place& place) {
    start(place.target, nullptr, true);
    if (place.standard_output) {
        // Byte for byte: no CR before each line end.
        std::fflush(stdout);
        _setmode(_fileno(stdout), _O_BINARY);
        stream_ = stdout;
        standard_output_ = true;
        return true;
    }
    place.file.reset();
    const std::wstring target = file_path(target_.c_str()).native();
    if (place.existing == existing_file::other) {
        if (call_fails(io_call::open)) {
            failed(io_call::open);
            return false;
        }
        const HANDLE device =
            CreateFileW(target.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                        OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (device == INVALID_HANDLE_VALUE) {
            set_errno_from_last_error();
            failed(io_call::open);
            return false;
        }
        stream_ = stream_of(device);
        if (stream_ == nullptr) failed(io_call::open);
        return stream_ != nullptr;
    }
    for (unsigned attempt = 0; attempt < 100; ++attempt) {
        const std::wstring name = temporary_name(target, attempt);
        if (call_fails(io_call::open)) {
            failed(io_call::open);
            return false;
        }
        const HANDLE file = CreateFileW(name.c_str(), GENERIC_WRITE | DELETE, FILE_SHARE_DELETE,
                                        nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE) {
            if (GetLastError() == ERROR_FILE_EXISTS) continue;
            set_errno_from_last_error();
            failed(io_call::open);
            return false;
        }
        temporary_ = name;
        removal_ = remove_on_signal(named_directory, temporary_.c_str());
        stream_ = stream_of(file);
        if (stream_ == nullptr) discard();
        return stream_ != nullptr;
    }
    return false;
}

bool staged_output::open_in(const output_directory& directory, const std::string& name,
                            bool replace) {
    start(name, &directory, replace);
    const std::wstring wide_name = file_path(name.c_str()).native();
    for (unsigned attempt = 0; attempt < 100; ++attempt) {
        const std::string temporary =
            name_of(std::filesystem::path(temporary_name(wide_name, attempt)));
        if (call_fails(io_call::open)) {
            failed(io_call::open);
            return false;
        }
        const std::intptr_t file = directory.make_file(temporary);
        if (file == -1) {
            if (directory.look(temporary).kind != entry_kind::none) continue;
            set_errno_from_last_error();
            failed(io_call::open);
            return false;
        }
        // The signal handler finds it by its whole path.
        temporary_ = file_path(directory.path_of(temporary).c_str());
        removal_ = remove_on_signal(named_directory, temporary_.c_str());
        stream_ = stream_of(reinterpret_cast<HANDLE>(file));
        if (stream_ == nullptr) discard();
        return stream_ != nullptr;
    }
    return false;
}

bool staged_output::rename_temporary() const {
    bool renamed = false;
    if (directory_ != nullptr) {
        renamed = directory_->rename_file(name_of(temporary_.filename()), target_, replace_);
    } else {
        const std::wstring target = file_path(target_.c_str()).native();
        // A read-only file, replaced with --force, must give up the attribute first.
        const DWORD attributes = GetFileAttributesW(target.c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0) {
            SetFileAttributesW(target.c_str(),
                               attributes & ~static_cast<DWORD>(FILE_ATTRIBUTE_READONLY));
        }
        renamed = MoveFileExW(temporary_.c_str(), target.c_str(),
                              MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
    }
    if (!renamed) set_errno_from_last_error();
    return renamed;
}

void staged_output::remove_temporary() const {
    if (directory_ != nullptr) {
        directory_->remove_file(name_of(temporary_.filename()));
    } else {
        DeleteFileW(temporary_.c_str());
    }
}

}  // namespace zuk
