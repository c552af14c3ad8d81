// The fixed-size block of bytes under each byte stream.
#pragma once

#include <cstddef>

namespace zuk {

// 256 KiB: a system call moves a lot at once, and the block still stays in a
// core's cache while it is filled and drained. Page-aligned, as the file's
// pages are: on some processors the kernel's copy runs several times slower
// when its source and destination sit a few bytes apart within a page.
struct alignas(4096) stream_block {
    static constexpr std::size_t size = 256 * 1024;
    unsigned char bytes[size];
};

}  // namespace zuk
