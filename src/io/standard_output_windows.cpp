/*
 * Compares the volume serial number and file index of standard output with those of the named
 * file; if either can't be had, the answer is false.
 */
#include <windows.h>

#include "io/same_file.h"

namespace zuk {
namespace {

// GetStdHandle() gives null when the process has no standard output, hence both tests.
bool identity(HANDLE file, BY_HANDLE_FILE_INFORMATION& info) {
    return file != INVALID_HANDLE_VALUE && file != nullptr && GetFileInformationByHandle(file, &info);
}

}  // namespace

bool is_standard_output(const char* path) {
    BY_HANDLE_FILE_INFORMATION out;
    if (!identity(GetStdHandle(STD_OUTPUT_HANDLE), out)) return false;
    // Asks for attributes only and shares everything, so that a handle already writing to the file
    // is no obstacle.
    const HANDLE file = CreateFileA(path, FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    BY_HANDLE_FILE_INFORMATION named;
    const bool known = identity(file, named);
    if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
    return known && named.dwVolumeSerialNumber == out.dwVolumeSerialNumber &&
           named.nFileIndexHigh == out.nFileIndexHigh && named.nFileIndexLow == out.nFileIndexLow;
}

}  // namespace zuk
