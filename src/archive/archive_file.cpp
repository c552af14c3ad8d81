#include "archive/archive_file.h"

#include <filesystem>
#include <system_error>

#include "archive/faults.h"
#include "io/processors.h"

namespace zuk {

file_handle open_archive(const char* path) {
    regular_open result;
    file_handle file = open_regular_input(path, result);
    switch (result) {
        case regular_open::ok:
            break;
        case regular_open::cannot_open:
            report(status::cannot_open_input_file, {.input = path});
            break;
        case regular_open::not_regular:
            report(status::input_not_regular, {.input = path});
            break;
    }
    return file;
}

pass_threads threads_for_archive(const char* path) {
    std::error_code error;
    const std::uintmax_t bytes = std::filesystem::file_size(path, error);
    return choose_pass_threads(error ? 0 : bytes, usable_processors());
}

}  // namespace zuk
