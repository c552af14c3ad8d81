#include "io/byte_writer.h"

#include <algorithm>
#include <cstring>

namespace zuk {

byte_writer::byte_writer(std::FILE* file)
    : file_(file), next_(buffer_), end_(buffer_ + buffer_size) {
    // Our own buffer does the buffering; stdio then writes straight from it.
    std::setvbuf(file_, nullptr, _IONBF, 0);
}

void byte_writer::drain() {
    const auto pending = static_cast<std::size_t>(next_ - buffer_);
    if (!failed_ && pending > 0 && std::fwrite(buffer_, 1, pending, file_) != pending) {
        failed_ = true;
    }
    drained_ += pending;
    next_ = buffer_;
}

void byte_writer::put(std::span<const unsigned char> bytes) {
    while (!bytes.empty()) {
        const std::span<unsigned char> space = reserve();
        const std::size_t step = std::min(space.size(), bytes.size());
        std::memcpy(space.data(), bytes.data(), step);
        commit(step);
        bytes = bytes.subspan(step);
    }
}

bool byte_writer::flush() {
    drain();
    if (!failed_ && (std::fflush(file_) != 0 || std::ferror(file_))) failed_ = true;
    return !failed_;
}

}  // namespace zuk
