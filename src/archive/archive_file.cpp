#include "archive/archive_file.h"

#include "console/faults.h"
#include "io/processors.h"

namespace zuk {

bool report_archive_open(regular_open result, const char* path) {
    switch (result) {
        case regular_open::ok:
            return true;
        case regular_open::cannot_open:
            return report(status::cannot_open_input_file, {.input = path});
        case regular_open::not_regular:
            return report(status::input_not_regular, {.input = path});
    }
    return false;
}

file_handle open_archive(const char* path) {
    regular_open result;
    file_handle file = open_regular_input(path, result);
    report_archive_open(result, path);
    return file;
}

pass_threads threads_for_archive(std::FILE* archive) {
    return choose_pass_threads(size_of(archive), usable_processors());
}

}  // namespace zuk
