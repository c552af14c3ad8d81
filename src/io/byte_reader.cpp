#include "io/byte_reader.h"

namespace zuk {

byte_reader::byte_reader(std::FILE* file) : file_(file), next_(block(0)), end_(block(0)) {
    // Our own blocks do the buffering; stdio then reads straight into them.
    std::setvbuf(file_, nullptr, _IONBF, 0);
}

block_mover::moved byte_reader::next_block() {
    if (reading_ahead_) {
        reading_ahead_ = false;
        current_ ^= 1;
        return mover_->wait();
    }
    const std::size_t got = std::fread(block(current_), 1, stream_block::size, file_);
    return {got, got < stream_block::size && std::ferror(file_) != 0};
}

// A full block means more may follow. The first one is read in line, so that
// a short input, or a caller that stops early, never starts a thread.
void byte_reader::read_ahead() {
    if (++full_blocks_ < 2) return;
    if (!mover_) {
        mover_ = std::make_unique<block_mover>(file_, block_mover::direction::read);
        blocks_[1] = mover_->spare();
    }
    if (!mover_->running()) return;
    mover_->start({block(current_ ^ 1), stream_block::size});
    reading_ahead_ = true;
}

bool byte_reader::refill() {
    if (at_end_ || failed_) return false;
    const block_mover::moved got = next_block();
    next_ = block(current_);
    end_ = next_ + got.count;
    if (got.count == stream_block::size) read_ahead();
    if (got.count > 0) return true;
    if (got.error) {
        failed_ = true;
    } else {
        at_end_ = true;
    }
    return false;
}

}  // namespace zuk
