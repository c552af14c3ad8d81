// Buffered byte input with stdio's meaning of "at the end": the end state is
// set only by a read that found no byte, never by reading the last byte.
//
// From the second full block on, the next block is read on a thread of its
// own while the caller works through the current one. Blocks, the end and
// read errors still arrive in the stream's order.
#pragma once

#include <cstddef>
#include <cstdio>
#include <memory>
#include <span>

#include "io/block_mover.h"
#include "io/stream_block.h"

namespace zuk {

// What get() returns when no byte could be read.
inline constexpr int end_of_input = -1;

class byte_reader {
public:
    // Takes over the stream's buffering; the stream stays owned by the caller
    // and must stay open while the reader lives.
    explicit byte_reader(std::FILE* file);
    byte_reader(const byte_reader&) = delete;
    byte_reader& operator=(const byte_reader&) = delete;

    // The next byte (0-255), or end_of_input.
    int get() {
        if (next_ == end_) [[unlikely]] {
            if (!refill()) return end_of_input;
        }
        return *next_++;
    }

    // The buffered bytes not yet consumed, refilled first when none are left.
    // Empty only when the input is at its end or has failed.
    std::span<const unsigned char> peek() {
        if (next_ == end_) refill();
        return {next_, end_};
    }
    void consume(std::size_t count) { next_ += count; }

    bool at_end() const { return at_end_; }
    // A read failed with an error (a directory, an I/O error): not an end.
    bool failed() const { return failed_; }

private:
    bool refill();
    // The bytes of the next block: read ahead, or read now.
    block_mover::moved next_block();
    void read_ahead();
    unsigned char* block(std::size_t which) { return blocks_[which]; }

    // The first block is held in the object, so that a short stream costs no
    // allocation; the second comes with the thread.
    stream_block own_;
    unsigned char* blocks_[2] = {own_.bytes, nullptr};
    std::FILE* file_;
    std::size_t current_ = 0;
    std::size_t full_blocks_ = 0;
    bool reading_ahead_ = false;
    const unsigned char* next_;
    const unsigned char* end_;
    bool at_end_ = false;
    bool failed_ = false;
    std::unique_ptr<block_mover> mover_;  // after the blocks: stops before they go
};

}  // namespace zuk
