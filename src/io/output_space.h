// Room on the disk for an output before it is written. A file whose space is
// taken at the start cannot run out of it half-way, the system knows its final
// size while writing it, and a full disk shows before a byte goes out. Its
// size stays as written: the space lies past its end until the writes fill it.
#pragma once

#include <cstdint>
#include <cstdio>

namespace zuk {

enum class output_space {
    reserved,       // the disk holds `bytes` more for the file
    not_supported,  // this file or its filesystem takes no reservation: written as before
    no_room,        // the disk has not that much room left
};

// Takes room for `bytes` bytes of `file` past what it holds now, leaving its size alone.
output_space reserve_output_space(std::FILE* file, std::uint64_t bytes);

// Gives back any room reserved past the end of what `file` holds, so that an
// output cut short keeps no space beyond its size.
void release_unused_space(std::FILE* file);

// The bytes from `file`'s position to its end, or 0 where the size is unknown.
std::uint64_t bytes_left(std::FILE* file);

}  // namespace zuk
