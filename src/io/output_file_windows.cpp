/*
 * Writes a whole output in one call. What exists under the name decides the way: anything but a
 * regular file is written in place, while a regular or a new one is written under a temporary name
 * in the same folder and then moved over the target. The target is thus untouched until the new
 * file is written and closed.
 */
#include <windows.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "io/output_file.h"

namespace zuk {
namespace {

bool write_all(HANDLE file, std::span<const std::uint8_t> data) {
    while (!data.empty()) {
        // WriteFile() counts in 32 bits, so large data goes in steps of at most 1 GiB: 2.5 GiB
        // takes steps of 1, 1 and 0.5.
        const DWORD step = data.size() > 1u << 30 ? 1u << 30 : static_cast<DWORD>(data.size());
        DWORD wrote = 0;
        if (!WriteFile(file, data.data(), step, &wrote, nullptr) || wrote == 0) return false;
        data = data.subspan(wrote);
    }
    return true;
}

// A device: written in place, as the user named it.
bool write_in_place(const char* path, std::span<const std::uint8_t> data) {
    std::FILE* file = std::fopen(path, "wb");
    if (file == nullptr) return false;
    // Buffered bytes may fail only at the flush or the close, so both run and both count.
    bool written = data.empty() || std::fwrite(data.data(), 1, data.size(), file) == data.size();
    written = std::fflush(file) == 0 && written;
    return std::fclose(file) == 0 && written;
}

}  // namespace

existing_file what_exists(const char* path) {
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(path, error);
    if (error || status.type() == std::filesystem::file_type::not_found) return existing_file::none;
    return status.type() == std::filesystem::file_type::regular ? existing_file::regular : existing_file::other;
}

bool write_output_file(const char* path, std::span<const std::uint8_t> data) {
    if (what_exists(path) == existing_file::other) return write_in_place(path, data);
    const std::filesystem::path target(path);
    // A new name beside the file: the process's number and a count.
    for (unsigned attempt = 0; attempt < 100; ++attempt) {
        std::string hidden(1, '.');
        hidden += target.filename().string();
        hidden += '.';
        hidden += std::to_string(GetCurrentProcessId());
        hidden += '-';
        hidden += std::to_string(attempt);
        const std::string temporary = (target.parent_path() / hidden).string();
        // CREATE_NEW fails on a name that exists, so no other file is ever overwritten here.
        const HANDLE file = CreateFileA(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                        FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE) {
            // The name is taken: after ".out.bin.1234-0" comes ".out.bin.1234-1". Another error
            // would not go away with a new name.
            if (GetLastError() == ERROR_FILE_EXISTS) continue;
            return false;
        }
        bool written = write_all(file, data);
        // Closed before the move, as a file opened with no sharing can't be renamed while its
        // handle is open.
        written = CloseHandle(file) && written;
        if (written && MoveFileExA(temporary.c_str(), path, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
            return true;
        }
        DeleteFileA(temporary.c_str());
        return false;
    }
    return false;
}

}  // namespace zuk
