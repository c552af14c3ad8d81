// Files opened for reading in binary mode, closed when the handle goes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>

#include "io/checked_calls.h"

namespace zuk {

struct file_closer {
    // A file read has nothing left to lose by a failed close.
    void operator()(std::FILE* file) const { (void)close_stream(file); }
};
using file_handle = std::unique_ptr<std::FILE, file_closer>;

// Any file that can be read once: a regular file, a pipe, a FIFO (which
// waits for its writer), /dev/stdin.
// Null when it can't be opened, with the reason in `failure` when given.
file_handle open_input(const char* path, io_failure* failure = nullptr);

enum class regular_open { ok, cannot_open, not_regular };

// Opens a file that must be a regular file (or a link to one), since it is
// read more than once: a pipe, a FIFO or a device is refused, and a FIFO
// without a writer does not keep the caller waiting.
file_handle open_regular_input(const char* path, regular_open& result,
                               io_failure* failure = nullptr);

// Standard input as a file of its own, read in binary mode: a second
// descriptor on it, so that closing the handle leaves descriptor 0 open.
file_handle open_standard_input(io_failure* failure = nullptr);

// A second stream on the open file `file`, at the file's start: a file read
// more than once is read again this way, never opened again by name, so
// that a file swapped in under its name meanwhile changes nothing. Null
// when it can't (a pipe, no descriptor left).
file_handle read_again(std::FILE* file, io_failure* failure = nullptr);

// Up to `count` bytes of the open file `file` from `offset`, leaving the
// place where its streams read untouched, so that a pass reading the same
// open file meanwhile reads on as before: fewer only at the file's end or on
// a failure, whose reason goes in `failure`.
std::size_t read_at(std::FILE* file, std::uint64_t offset, void* into, std::size_t count,
                    io_failure& failure);

// The length of an open regular file; 0 for anything else.
std::uint64_t size_of(std::FILE* file);

}  // namespace zuk
