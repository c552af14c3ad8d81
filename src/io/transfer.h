// Moving runs of bytes from a reader to a writer, a buffer at a time. Each
// stops at the end of the input and writes nothing for bytes it did not read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "io/status.h"

namespace zuk {

class byte_reader;
class byte_writer;

// A count of data bytes taken from a size field: none for 0 or less.
inline std::size_t byte_count(std::int32_t size) {
    return size > 0 ? static_cast<std::size_t>(size) : 0;
}

// Copies count bytes unchanged.
status copy_bytes(byte_reader& in, byte_writer& out, std::size_t count);

// Reads replacement.size() bytes and writes, in place of each, the byte of
// replacement at the same position.
status replace_bytes(byte_reader& in, byte_writer& out, std::span<const unsigned char> replacement);

// Reads exactly destination.size() bytes.
status read_bytes(byte_reader& in, std::span<unsigned char> destination);

// Reads and drops count bytes.
status skip_bytes(byte_reader& in, std::size_t count);

}  // namespace zuk
