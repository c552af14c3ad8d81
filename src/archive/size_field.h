// A lump's size field: a signed 32-bit value stored as two 16-bit
// little-endian halves, the high half first.
#pragma once

#include <cstdint>

namespace zuk {

inline constexpr int size_field_bytes = 4;

// Decodes the four bytes as stored.
std::int32_t read_size(const unsigned char field[size_field_bytes]);

// Encodes a value into the four bytes as stored.
void write_size(std::int32_t value, unsigned char field[size_field_bytes]);

}  // namespace zuk
