// Runs of a lump's data bytes, taken from the pass a block at a time. Each
// stops at the end of the input: cut_short there, read_error after a failed read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "archive/status.h"
#include "io/block_pass.h"

namespace zuk {

// A count of data bytes taken from a size field: none for 0 or less.
inline std::size_t byte_count(std::int32_t size) {
    return size > 0 ? static_cast<std::size_t>(size) : 0;
}

// The status of a read that got fewer bytes than it asked for.
status short_read(const block_pass& pass);

// Hands the next `count` bytes to `use` in runs, as they lie in the pass's
// blocks; `use` may change them in place.
template <typename Use>
status take_runs(block_pass& pass, std::size_t count, Use use) {
    while (count > 0) {
        const std::span<unsigned char> run = pass.take(count);
        if (run.empty()) return short_read(pass);
        use(run);
        count -= run.size();
    }
    return status::ok;
}

// Passes over count bytes, leaving them as they are: by a seek, where the
// pass can (block_pass::seek_over).
status pass_over(block_pass& pass, std::size_t count);

// Copies the next destination.size() bytes out of the pass.
status read_bytes(block_pass& pass, std::span<unsigned char> destination);

// Puts the bytes of `replacement` in place of the next replacement.size() bytes.
status replace_bytes(block_pass& pass, std::span<const unsigned char> replacement);

}  // namespace zuk
