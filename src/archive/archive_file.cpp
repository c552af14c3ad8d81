#include "archive/archive_file.h"

#include "io/processors.h"

namespace zuk {

bool report_archive_open(regular_open result, const char* path, archive_progress& progress,
                         int error) {
    switch (result) {
        case regular_open::ok:
            return true;
        case regular_open::cannot_open:
            return progress.ended(status::cannot_open_input_file, {.input = path, .error = error});
        case regular_open::not_regular:
            return progress.ended(status::input_not_regular, {.input = path});
    }
    return false;
}

file_handle open_archive(const char* path, archive_progress& progress) {
    regular_open result;
    io_failure failure;
    file_handle file = open_regular_input(path, result, &failure);
    report_archive_open(result, path, progress, failure.error);
    return file;
}

pass_threads threads_for_archive(std::FILE* archive) {
    return choose_pass_threads(size_of(archive), usable_processors());
}

bool walk_open_archive(std::FILE* archive, const char* path, pass_threads threads,
                       const archive_walk& walk, archive_progress& progress) {
    lump_header lump;
    status result;
    io_failure failure;
    {
        // The pass ends, and its threads with it, before the end is told.
        block_pass pass(archive, nullptr, threads);
        result = walk(pass, lump);
        failure = pass.failure();
    }
    return progress.ended(
        result, {.input = path, .lump = lump.name, .number = lump.size, .error = failure.error});
}

namespace {

bool walk_again(std::FILE* archive, const char* path, const archive_walk& walk,
                archive_progress& progress, bool seeking) {
    io_failure failure;
    const file_handle again = read_again(archive, &failure);
    if (!again) return progress.ended(status::read_error, {.input = path, .error = failure.error});
    return walk_open_archive(again.get(), path,
                             seeking ? pass_threads::none : threads_for_archive(again.get()), walk,
                             progress);
}

}  // namespace

bool walk_archive_again(std::FILE* archive, const char* path, const archive_walk& walk,
                        archive_progress& progress) {
    return walk_again(archive, path, walk, progress, false);
}

bool walk_archive_again_seeking(std::FILE* archive, const char* path, const archive_walk& walk,
                                archive_progress& progress) {
    return walk_again(archive, path, walk, progress, true);
}

bool walk_archive(const char* path, const archive_walk& walk, archive_progress& progress) {
    const file_handle file = open_archive(path, progress);
    return file &&
           walk_open_archive(file.get(), path, threads_for_archive(file.get()), walk, progress);
}

}  // namespace zuk
