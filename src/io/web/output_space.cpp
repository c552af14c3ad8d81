// The browser's files live in memory and node's file system takes no
// reservation: an output is written as it comes, and a write that finds no
// room says so itself.
#include "io/output_space.h"

namespace zuk {

output_space reserve_output_space(std::FILE*, std::uint64_t) { return output_space::not_supported; }

// Nothing was reserved, so nothing lies past the end.
void release_unused_space(std::FILE*) {}

// Only a reservation asks, and there is none to make.
std::uint64_t bytes_left(std::FILE*) { return 0; }

}  // namespace zuk
