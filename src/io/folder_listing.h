// The names of the files in a folder, for the commands that take a folder
// of art in: what it holds under each name, looked at once.
#pragma once

#include <string>
#include <vector>

#include "io/checked_calls.h"

namespace zuk {

// The names of the regular files in the folder at `path` (a link to one
// included), in byte order; no folders. False when it can't be read as a
// folder, the reason in `failure`.
bool list_folder_files(const char* path, std::vector<std::string>& names, io_failure& failure);

}  // namespace zuk
