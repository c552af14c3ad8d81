// Opening an input archive, and how its pass moves its blocks.
#pragma once

#include "io/block_pass.h"
#include "io/input_file.h"

namespace zuk {

// Opens the input archive for reading; prints the message when it can't, or
// when it is not a regular file, which could not be read twice.
file_handle open_archive(const char* path);

// Prints why the archive could not be opened; false, unless `result` is ok.
bool report_archive_open(regular_open result, const char* path);

// The threads for a pass over the open archive: by its size and by the
// processors this process may use.
pass_threads threads_for_archive(std::FILE* archive);

}  // namespace zuk
