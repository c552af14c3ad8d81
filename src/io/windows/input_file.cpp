#include "io/input_file.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <algorithm>
#include <cerrno>

#include "io/file_name.h"

namespace zuk {

namespace {

// Says why a call failed, where the caller asks.
void say_why(io_failure* failure, io_call call) {
    if (failure != nullptr) *failure = failed_now(call);
}

}  // namespace

file_handle open_input(const char* path, io_failure* failure) {
    file_handle file(call_fails(io_call::open) ? nullptr : _wfopen(file_path(path).c_str(), L"rb"));
    if (!file) say_why(failure, io_call::open);
    return file;
}

file_handle open_standard_input(io_failure* failure) {
    const int fd = call_fails(io_call::open) ? -1 : _dup(_fileno(stdin));
    if (fd != -1) _setmode(fd, _O_BINARY);
    file_handle file(fd == -1 ? nullptr : _fdopen(fd, "rb"));
    if (!file) {
        say_why(failure, io_call::open);
        if (fd != -1) _close(fd);
    }
    return file;
}

file_handle read_again(std::FILE* file, io_failure* failure) {
    const int fd = call_fails(io_call::open) ? -1 : _dup(_fileno(file));
    if (fd == -1) {
        say_why(failure, io_call::open);
        return nullptr;
    }
    file_handle again(_lseeki64(fd, 0, SEEK_SET) == 0 ? _fdopen(fd, "rb") : nullptr);
    if (!again) {
        say_why(failure, io_call::read);
        _close(fd);
    }
    return again;
}

file_handle open_regular_input(const char* path, regular_open& result, io_failure* failure) {
    file_handle file = open_input(path, failure);
    if (!file) {
        // A folder cannot be opened as a file on Windows: it is there, and no regular file.
        const DWORD attributes = GetFileAttributesW(file_path(path).c_str());
        const bool folder =
            attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
        result = folder ? regular_open::not_regular : regular_open::cannot_open;
        return nullptr;
    }
    // A named pipe, a console or a device such as NUL is no regular file.
    const HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(file.get())));
    BY_HANDLE_FILE_INFORMATION info;
    if (GetFileType(handle) != FILE_TYPE_DISK || !GetFileInformationByHandle(handle, &info) ||
        (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        result = regular_open::not_regular;
        return nullptr;
    }
    result = regular_open::ok;
    return file;
}

std::size_t read_at(std::FILE* file, std::uint64_t offset, void* into, std::size_t count,
                    io_failure& failure) {
    if (call_fails(io_call::read)) {
        failure = failed_now(io_call::read);
        return 0;
    }
    // A read at an offset moves the file pointer of the handle it is made
    // on; a handle of its own on the same open file keeps the stream's.
    const HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(file)));
    const HANDLE own =
        ReOpenFile(handle, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, 0);
    if (own == INVALID_HANDLE_VALUE) {
        errno = EIO;
        failure = failed_now(io_call::read);
        return 0;
    }
    auto* bytes = static_cast<unsigned char*>(into);
    std::size_t got = 0;
    while (got < count) {
        OVERLAPPED at{};
        const std::uint64_t from = offset + got;
        at.Offset = static_cast<DWORD>(from & 0xFFFFFFFFu);
        at.OffsetHigh = static_cast<DWORD>(from >> 32);
        DWORD n = 0;
        const auto wanted = static_cast<DWORD>(std::min<std::size_t>(count - got, 1u << 30));
        if (!ReadFile(own, bytes + got, wanted, &n, &at)) {
            if (GetLastError() != ERROR_HANDLE_EOF) {
                errno = EIO;
                failure = failed_now(io_call::read);
            }
            break;
        }
        if (n == 0) break;
        got += n;
    }
    CloseHandle(own);
    return got;
}

std::uint64_t size_of(std::FILE* file) {
    if (file == nullptr) return 0;
    const HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(file)));
    LARGE_INTEGER size;
    if (GetFileType(handle) != FILE_TYPE_DISK || !GetFileSizeEx(handle, &size)) return 0;
    return static_cast<std::uint64_t>(size.QuadPart);
}

}  // namespace zuk
