#include "io/block_mover.h"

#include <system_error>

namespace zuk {

block_mover::block_mover(std::FILE* file, direction way) : file_(file), way_(way) {
    // With one processor the thread could only take turns with the caller.
    if (std::thread::hardware_concurrency() == 1) return;
    try {
        thread_ = std::thread(&block_mover::run, this);
    } catch (const std::system_error&) {
        // Out of threads: running() says so, and the caller moves in line.
    }
}

block_mover::~block_mover() {
    if (!running()) return;
    idle_.acquire();
    stopping_ = true;
    handed_.release();
    thread_.join();
}

void block_mover::start(std::span<unsigned char> block) {
    idle_.acquire();
    block_ = block;
    handed_.release();
}

block_mover::moved block_mover::wait() {
    idle_.acquire();
    const moved last = last_;
    idle_.release();
    return last;
}

void block_mover::run() {
    for (;;) {
        handed_.acquire();
        if (stopping_) return;
        if (way_ == direction::read) {
            last_.count = std::fread(block_.data(), 1, block_.size(), file_);
            last_.error = last_.count < block_.size() && std::ferror(file_) != 0;
        } else {
            last_.count = std::fwrite(block_.data(), 1, block_.size(), file_);
            last_.error = last_.count < block_.size();
        }
        idle_.release();
    }
}

}  // namespace zuk
