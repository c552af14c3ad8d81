// Small files read in one piece: palette files and pictures.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "io/checked_calls.h"

namespace zuk {

enum class whole_read { ok, cannot_open, cannot_read, too_large };

// Reads an open stream to its end, once, whatever it is (a file, a pipe, a
// FIFO): at most `limit` bytes. too_large when more follow them; `data`
// then holds the first `limit`, and nothing more is read.
// A read that failed gives its reason in `failure`, when given.
whole_read read_all(std::FILE* file, std::size_t limit, std::vector<std::uint8_t>& data,
                    io_failure* failure = nullptr);

// Opens the file and reads it so: cannot_open when it can't be opened.
whole_read read_whole_file(const char* path, std::size_t limit, std::vector<std::uint8_t>& data,
                           io_failure* failure = nullptr);

}  // namespace zuk
