// The calls on descriptors that the browser's build makes its own way
// (web/descriptor_calls.cpp), since emscripten's view of them under node is
// not the machine's: every other POSIX file serves that build as it is.
// Standard output's identity (`identity_of_standard_output` of
// file_identity.h) is one of them, defined beside these.
#pragma once

#include "io/file_identity.h"
#include "io/input_file.h"

namespace zuk {

// Opens `path` for reading, never waiting for a FIFO's writer: -1 when it
// cannot be opened, or when it is seen before opening not to be a regular
// file, which sets `result` to `not_regular`.
int open_without_waiting(const char* path, regular_open& result);

// A second descriptor on the open file of `fd`, sharing its offset.
int duplicate_descriptor(int fd);

bool descriptor_is_terminal(int fd);

// What fstat() says of `fd` (posix/file_identity.cpp, for both builds).
file_identity identity_of_descriptor(int fd);

}  // namespace zuk
