// The calls of the tools that can fail: opening, reading, writing (a flush
// included), renaming and closing a file, reserving room for one, and
// writing the console's text. Each is counted here before it is made, so
// that a test can make the Nth of them fail, or every one from the Nth on,
// with EIO or ENOSPC, and see that every failure ends a run as it must (as
// SQLite's ioerr tests do). Only a test's own code arms that: no command
// line, option or environment variable of the tools reaches it.
//
// Nothing outside src/io/ writes to a stream or a descriptor but through
// these, so that no write escapes the count.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>

namespace zuk {

enum class io_call { open, read, write, rename, close, reserve, console };

// A call that failed and the system's reason for it, errno's value, which a
// message says after the file's name (as Go's os.PathError holds Op and
// Err). No failure when `error` is 0.
struct io_failure {
    io_call call = io_call::open;
    int error = 0;
    explicit operator bool() const { return error != 0; }
};

// The call that has just failed, as errno says; EIO when errno says nothing.
io_failure failed_now(io_call call);

// Counts a call about to be made on `file` (its path, where the caller
// knows it) or on `stream`. True when it is one that must fail: errno then
// holds the error, and the caller goes on as if the call had failed so,
// without making it.
bool call_fails(io_call call, std::string_view file = {});
bool call_fails(io_call call, std::FILE* stream);

// Up to `count` bytes from `file`: fewer only at its end or on a failure,
// whose reason goes in `failure` (left as it is otherwise). Never the
// stream's error flag alone, since a failure made by the seam leaves the
// stream as it was.
std::size_t read_bytes(std::FILE* file, void* into, std::size_t count, io_failure& failure);
// All of `count` bytes, or false, the reason in `failure` when given.
bool write_bytes(std::FILE* file, const void* from, std::size_t count,
                 io_failure* failure = nullptr);
// Writes what the stream holds back; false if that or any earlier write
// failed, a write the seam failed included.
bool flush_stream(std::FILE* file);
// Closes the stream, whatever happens; false if the close failed, the
// reason in `failure` when given.
bool close_stream(std::FILE* file, io_failure* failure = nullptr);

// Text for the console (standard output or error, or a stream a caller set
// as the console): each write or flush one console call. False when it
// failed; flush_text then says so too.
bool write_text(std::FILE* stream, std::string_view text);
#ifdef __MINGW_PRINTF_FORMAT  // mingw-w64's C99 printf, as its stdio.h declares fprintf
[[gnu::format(__MINGW_PRINTF_FORMAT, 2, 3)]]
#else
[[gnu::format(printf, 2, 3)]]
#endif
bool print_text(std::FILE* stream, const char* format, ...);
bool flush_text(std::FILE* stream);

// For tests: the Nth call counted from the moment a plan is set fails, and
// with `persistent` every one after it too. A plan counts either the calls
// on files or the console's calls, never both, so that a failing disk
// leaves the console to say so.
struct io_fault_plan {
    std::uint64_t fail_at = 0;  // the call that fails, from 1; 0 for none
    int error = 0;              // its errno: EIO or ENOSPC
    bool persistent = false;    // every call from fail_at on fails
    bool console = false;       // counts the console's calls, in place of the files'
    std::atomic<std::uint64_t> counted{0};
    io_call failed{};         // what the first call that failed was
    std::string failed_file;  // and its file, where that is known
    // Runs once each call is counted, before it is made, with its number: a
    // test may change a file there, as another program could between two calls.
    std::function<void(std::uint64_t number, io_call call)> before;
};

// Counts against `plan` until it is called again with null.
void set_io_fault_plan(io_fault_plan* plan);

}  // namespace zuk
