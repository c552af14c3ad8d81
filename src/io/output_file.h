// zukremap's output, written in place. It is opened without truncating it,
// so that the caller can check by identity that it is none of the inputs
// (open, look, compare), and only then emptied: nothing of a file is lost to
// a guard that a name swapped in between would fool.
#pragma once

#include "io/input_file.h"

namespace zuk {

// Opens the file for writing, creating it if it does not exist, and keeps
// what it holds. Null when it cannot be opened, the reason in `failure`.
file_handle open_output_untruncated(const char* path, io_failure& failure);

// Empties a regular file opened by open_output_untruncated; a device or a
// FIFO is left as it is. False if that failed, the reason in `failure`.
bool truncate_output(std::FILE* file, io_failure& failure);

}  // namespace zuk
