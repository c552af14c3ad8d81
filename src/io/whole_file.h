// Small files read or written in one piece: palette files and their exports.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace zuk {

enum class whole_read { ok, cannot_open, cannot_read, too_large };

// Reads a whole file of at most `limit` bytes.
whole_read read_whole_file(const char* path, std::size_t limit, std::vector<std::uint8_t>& data);

// Creates or truncates the file and writes `data`; false if any step failed.
bool write_whole_file(const char* path, std::span<const std::uint8_t> data);

}  // namespace zuk
