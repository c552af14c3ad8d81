#include "io/folder_listing.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <system_error>

#include "io/file_name.h"

namespace zuk {

bool list_folder_files(const char* path, std::vector<std::string>& names, io_failure& failure) {
    names.clear();
    if (call_fails(io_call::open)) {
        failure = failed_now(io_call::open);
        return false;
    }
    std::error_code error;
    std::filesystem::directory_iterator entry(file_path(path), error);
    const auto failed = [&](io_call call) {
        failure = {call, error.value() != 0 ? error.value() : EIO};
        return false;
    };
    if (error) return failed(io_call::open);
    for (; entry != std::filesystem::directory_iterator(); entry.increment(error)) {
        if (error) return failed(io_call::read);
        std::error_code kind_error;
        if (entry->is_regular_file(kind_error)) names.push_back(name_of(entry->path().filename()));
    }
    if (error) return failed(io_call::read);
    std::sort(names.begin(), names.end());
    return true;
}

}  // namespace zuk
