#include "io/output_file.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include "io/file_name.h"

namespace zuk {

file_handle open_output_untruncated(const char* path, io_failure& failure) {
    const HANDLE handle = CreateFileW(file_path(path).c_str(), GENERIC_WRITE,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        failure = failed_now(io_call::open);
        return nullptr;
    }
    const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_WRONLY | _O_BINARY);
    if (fd == -1) {
        CloseHandle(handle);
        failure = failed_now(io_call::open);
        return nullptr;
    }
    file_handle file(_fdopen(fd, "wb"));
    if (!file) {
        _close(fd);
        failure = failed_now(io_call::open);
    }
    return file;
}

bool truncate_output(std::FILE* file, io_failure& failure) {
    const HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(file)));
    if (GetFileType(handle) != FILE_TYPE_DISK) return true;
    LARGE_INTEGER start{};
    if (SetFilePointerEx(handle, start, nullptr, FILE_BEGIN) && SetEndOfFile(handle)) return true;
    failure = failed_now(io_call::open);
    return false;
}

}  // namespace zuk
