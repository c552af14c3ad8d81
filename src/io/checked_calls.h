// The calls of the io layer that can fail: opening, reading, writing
// (a flush included), renaming and closing a file, and reserving room for
// one. Each is counted here before it is made, so that a test can make the
// Nth of them fail, with EIO or ENOSPC, and see that every failure ends a
// run as it must (as SQLite's ioerr tests do). Only a test's own code arms
// that: no command line, option or environment variable of the tools
// reaches it.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <functional>

namespace zuk {

enum class io_call { open, read, write, rename, close, reserve };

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

// Counts a call about to be made. True when it is the one that must fail:
// errno then holds the error, and the caller goes on as if the call had
// failed so, without making it.
bool call_fails(io_call call);

// Up to `count` bytes from `file`: fewer only at its end or on a failure,
// which sets `failed`. Never the stream's error flag alone, since a failure
// made by the seam leaves the stream as it was.
std::size_t read_bytes(std::FILE* file, void* into, std::size_t count, bool& failed);
// All of `count` bytes, or false.
bool write_bytes(std::FILE* file, const void* from, std::size_t count);
// Writes what the stream holds back; false if that or any earlier write failed.
bool flush_stream(std::FILE* file);
// Closes the stream, whatever happens; false if the close failed.
bool close_stream(std::FILE* file);

// For tests: the Nth call from the moment a plan is set fails.
struct io_fault_plan {
    std::uint64_t fail_at = 0;  // the call that fails, from 1; 0 for none
    int error = 0;              // its errno: EIO or ENOSPC
    std::atomic<std::uint64_t> counted{0};
    io_call failed{};  // what the call that failed was
    // Runs before each call is counted, with its number: a test may change
    // a file there, as another program could between two calls.
    std::function<void(std::uint64_t number, io_call call)> before;
};

// Counts against `plan` until it is called again with null.
void set_io_fault_plan(io_fault_plan* plan);

}  // namespace zuk
