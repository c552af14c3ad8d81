// A lump's data taken from the pass a row at a time, each row whole even
// where it runs over from one block into the next, and changed in place.
#pragma once

#include <cstddef>
#include <functional>
#include <span>

#include "archive/status.h"

namespace zuk {

class block_pass;

// Hands the next `count` bytes to `change` in rows of `width` (the last
// shorter when `count` is no multiple of it), each row's bytes in one span;
// what `change` writes into them goes out in place.
status change_rows(block_pass& pass, std::size_t count, std::size_t width,
                   const std::function<void(std::span<unsigned char> row)>& change);

}  // namespace zuk
