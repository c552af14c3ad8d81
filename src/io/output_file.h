// Writing a whole output file so that a failure destroys nothing: the bytes
// go to a new temporary file beside it, which replaces the name only once it
// is complete. A name that exists and is not a regular file (a device, a
// FIFO) is written directly, and never removed or replaced.
#pragma once

#include <cstdint>
#include <span>

namespace zuk {

enum class existing_file { none, regular, other };

// What is at `path` now.
existing_file what_exists(const char* path);

// False if any step failed; the name then holds what it held before.
bool write_output_file(const char* path, std::span<const std::uint8_t> data);

}  // namespace zuk
