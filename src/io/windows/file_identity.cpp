#include "io/file_identity.h"

#include <io.h>
#include <windows.h>

namespace zuk {
namespace {

file_identity identity_of_handle(HANDLE file) {
    BY_HANDLE_FILE_INFORMATION info;
    if (file == INVALID_HANDLE_VALUE || file == nullptr || GetFileType(file) != FILE_TYPE_DISK ||
        !GetFileInformationByHandle(file, &info) ||
        (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        return {};
    }
    return {true, true, info.dwVolumeSerialNumber,
            static_cast<std::uint64_t>(info.nFileIndexHigh) << 32 | info.nFileIndexLow};
}

}  // namespace

file_identity identity_of(std::FILE* stream) {
    if (stream == nullptr) return {};
    const int fd = _fileno(stream);
    return fd < 0 ? file_identity{}
                  : identity_of_handle(reinterpret_cast<HANDLE>(_get_osfhandle(fd)));
}

file_identity identity_of_standard_output() {
    return identity_of_handle(GetStdHandle(STD_OUTPUT_HANDLE));
}

std::string path_of(std::FILE*) { return {}; }

}  // namespace zuk
