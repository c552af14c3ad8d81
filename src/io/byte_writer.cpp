#include "io/byte_writer.h"

#include <algorithm>
#include <cstring>

namespace zuk {

byte_writer::byte_writer(std::FILE* file)
    : file_(file), next_(filling()), end_(filling() + stream_block::size) {
    // Our own blocks do the buffering; stdio then writes straight from them.
    std::setvbuf(file_, nullptr, _IONBF, 0);
}

void byte_writer::drain(bool last) {
    const auto pending = static_cast<std::size_t>(next_ - filling());
    if (!failed_ && pending > 0) {
        if (!last && !mover_) {
            mover_ = std::make_unique<block_mover>(file_, block_mover::direction::write);
            blocks_[1] = mover_->spare();
        }
        if (mover_ && mover_->running()) {
            if (mover_->wait().error) {
                failed_ = true;  // the block before this one
            } else {
                mover_->start({filling(), pending});
                filling_ ^= 1;
            }
        } else if (std::fwrite(filling(), 1, pending, file_) != pending) {
            failed_ = true;
        }
    }
    drained_ += pending;
    next_ = filling();
    end_ = next_ + stream_block::size;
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
    drain(true);
    if (mover_ && mover_->running() && mover_->wait().error) failed_ = true;
    if (!failed_ && (std::fflush(file_) != 0 || std::ferror(file_))) failed_ = true;
    return !failed_;
}

}  // namespace zuk
