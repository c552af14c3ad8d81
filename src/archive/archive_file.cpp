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

bool walk_open_archive(std::FILE* archive, const char* path, pass_threads threads, const archive_walk& walk) {
    lump_header lump;
    status result;
    {
        // The pass ends, and its threads with it, before a message is printed.
        block_pass pass(archive, nullptr, threads);
        result = walk(pass, lump);
    }
    return report(result, {.input = path, .lump = lump.name});
}

bool walk_archive(const char* path, const archive_walk& walk) {
    const file_handle file = open_archive(path);
    return file && walk_open_archive(file.get(), path, threads_for_archive(file.get()), walk);
}

}  // namespace zuk
