#include "io/byte_reader.h"

namespace zuk {

byte_reader::byte_reader(std::FILE* file) : file_(file), next_(buffer_), end_(buffer_) {
    // Our own buffer does the buffering; stdio then reads straight into it.
    std::setvbuf(file_, nullptr, _IONBF, 0);
}

bool byte_reader::refill() {
    if (at_end_ || failed_) return false;
    const std::size_t got = std::fread(buffer_, 1, buffer_size, file_);
    next_ = buffer_;
    end_ = buffer_ + got;
    if (got > 0) return true;
    if (std::ferror(file_)) {
        failed_ = true;
    } else {
        at_end_ = true;
    }
    return false;
}

}  // namespace zuk
