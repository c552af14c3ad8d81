#include <filesystem>
#include <system_error>

#include "io/input_file.h"

namespace zuk {

file_handle open_regular_input(const char* path, regular_open& result) {
    // A named pipe or a device is no regular file; a link to one is followed.
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(path, error);
    if (error || status.type() == std::filesystem::file_type::not_found) {
        result = regular_open::cannot_open;
        return nullptr;
    }
    if (status.type() != std::filesystem::file_type::regular) {
        result = regular_open::not_regular;
        return nullptr;
    }
    file_handle file(std::fopen(path, "rb"));
    result = file ? regular_open::ok : regular_open::cannot_open;
    return file;
}

}  // namespace zuk
