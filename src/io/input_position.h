// Moving an input stream to an offset of its file, past 2 GiB too.
#pragma once

#include <cstdint>
#include <cstdio>

#include "io/checked_calls.h"

namespace zuk {

// Moves `file` to `offset` bytes from its start, dropping what stdio has
// buffered; false when the system refuses, the reason in `failure` when given.
bool seek_input(std::FILE* file, std::uint64_t offset, io_failure* failure = nullptr);

// Moves an unbuffered `file` `bytes` further on; false when the system
// refuses (a pipe), and the file is then where it was.
bool seek_input_forward(std::FILE* file, std::uint64_t bytes);

}  // namespace zuk
