/*
 * Sets aside disk room for bytes to come at the end of an output, and gives back what was not
 * used, by changing the file's allocation and not its end. Only disk files take part: each entry
 * point turns its stream into a handle and asks for the current end first.
 */
#include "io/output_space.h"

#include <io.h>
#include <windows.h>

#include <cerrno>

#include "io/checked_calls.h"

namespace zuk {
namespace {

// The file's handle, or null when it is no file on a disk (the console, a pipe, NUL).
HANDLE disk_file(std::FILE* file) {
    const int fd = _fileno(file);
    if (fd < 0) return nullptr;
    const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(fd));
    if (handle == INVALID_HANDLE_VALUE || GetFileType(handle) != FILE_TYPE_DISK) return nullptr;
    return handle;
}

bool end_of_file(HANDLE handle, LONGLONG& end) {
    FILE_STANDARD_INFO info;
    if (!GetFileInformationByHandleEx(handle, FileStandardInfo, &info, sizeof info)) return false;
    end = info.EndOfFile.QuadPart;
    return true;
}

// An allocation below the file's end would cut the file, so callers pass the end or more.
bool allocate(HANDLE handle, LONGLONG bytes) {
    FILE_ALLOCATION_INFO allocation;
    allocation.AllocationSize.QuadPart = bytes;
    return SetFileInformationByHandle(handle, FileAllocationInfo, &allocation, sizeof allocation) !=
           0;
}

}  // namespace

output_space reserve_output_space(std::FILE* file, std::uint64_t bytes) {
    const HANDLE handle = disk_file(file);
    LONGLONG end = 0;
    if (bytes == 0 || handle == nullptr || !end_of_file(handle, end))
        return output_space::not_supported;
    if (call_fails(io_call::reserve)) {
        return errno == ENOSPC ? output_space::no_room : output_space::not_supported;
    }
    // Counted from the current end: a file of 1000 bytes with 500 asked for gets an allocation of
    // 1500.
    if (allocate(handle, end + static_cast<LONGLONG>(bytes))) return output_space::reserved;
    const DWORD error = GetLastError();
    return error == ERROR_DISK_FULL || error == ERROR_HANDLE_DISK_FULL
               ? output_space::no_room
               : output_space::not_supported;
}

void release_unused_space(std::FILE* file) {
    // An allocation of the file's own size gives back what lies past its end.
    const HANDLE handle = disk_file(file);
    LONGLONG end = 0;
    if (handle != nullptr && end_of_file(handle, end)) (void)allocate(handle, end);
}

std::uint64_t bytes_left(std::FILE* file) {
    const HANDLE handle = disk_file(file);
    LONGLONG end = 0;
    if (handle == nullptr || !end_of_file(handle, end)) return 0;
    // This is the stream's own position, so bytes read ahead into its buffer still count as left:
    // at 30 of 100 gives 70.
    const long long at = _ftelli64(file);
    return at >= 0 && at < end ? static_cast<std::uint64_t>(end - at) : 0;
}

}  // namespace zuk
