// Opening an input archive, how its pass moves its blocks, and one walk
// over it.
#pragma once

#include <functional>

#include "archive/lump_header.h"
#include "archive/progress.h"
#include "archive/status.h"
#include "io/block_pass.h"
#include "io/input_file.h"

namespace zuk {

// Opens the input archive for reading; tells the fault to `progress` when it
// can't, or when it is not a regular file, which could not be read twice.
file_handle open_archive(const char* path, archive_progress& progress);

// Tells why the archive could not be opened; false, unless `result` is ok.
// `error` is the reason it could not be opened.
bool report_archive_open(regular_open result, const char* path, archive_progress& progress,
                         int error = 0);

// The threads for a pass over the open archive: by its size and by the
// processors this process may use.
pass_threads threads_for_archive(std::FILE* archive);

// What a walk over an archive does with its pass, as walk_lumps and the
// visitors built on it do: `lump` holds the header of the lump it ends in.
using archive_walk = std::function<status(block_pass& pass, lump_header& lump)>;

// Runs `walk` over one pass of the open archive (read as `path`), its blocks
// moved by `threads`, then tells `progress` how it ended, with the lump it
// ended in. archive_end is the normal end. Whether it went well.
bool walk_open_archive(std::FILE* archive, const char* path, pass_threads threads,
                       const archive_walk& walk, archive_progress& progress);

// Walks the open archive once more from its start, with the threads for its
// size, through a stream of its own on the same open file (read_again):
// never opened again by name.
bool walk_archive_again(std::FILE* archive, const char* path, const archive_walk& walk,
                        archive_progress& progress);
// The same on the caller's thread alone, for a walk that passes over most
// of the archive: it seeks over what it passes (a thread reading ahead would
// read it all).
bool walk_archive_again_seeking(std::FILE* archive, const char* path, const archive_walk& walk,
                                archive_progress& progress);

// Opens the archive at `path` first (open_archive) and walks it with the
// threads for its size.
bool walk_archive(const char* path, const archive_walk& walk, archive_progress& progress);

}  // namespace zuk
