/*
 * Lets the filesystem library compare the files themselves; any error counts as different.
 */
#include "io/same_file.h"

#include <filesystem>
#include <system_error>

namespace zuk {

bool same_file(const char* first, const char* second) {
    std::error_code error;
    return std::filesystem::equivalent(first, second, error) && !error;
}

}  // namespace zuk
