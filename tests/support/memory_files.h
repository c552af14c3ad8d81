// Anonymous temporary files, as the inputs and outputs of a pass.
#pragma once

#include <cstdio>

#include "io/input_file.h"
#include "scratch_dir.h"
#include "test_fixtures.h"

namespace zuk::testing {

// A temporary file that goes away when closed.
std::FILE* anonymous_file();

using file_ptr = file_handle;

// An anonymous temporary file holding `data`, positioned at its start.
file_ptr memory_input(const bytes& data);
// An anonymous temporary file to write to, and what it holds afterwards.
file_ptr memory_output();
// A stream whose every write fails: a file open only for reading.
file_ptr unwritable_stream(const scratch_dir& dir);
bytes contents(std::FILE* file);

}  // namespace zuk::testing
