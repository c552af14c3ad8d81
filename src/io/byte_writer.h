// Buffered byte output. The first failed write puts the writer into its failed
// state; everything after it is dropped, so a caller checks failed() at its
// own pace and stops there.
//
// Once a first block is full, blocks are written from a thread of their own
// while the next one fills. A failed write then shows in failed() when the
// block after it is handed over, or at flush().
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <span>

#include "io/block_mover.h"
#include "io/stream_block.h"

namespace zuk {

class byte_writer {
public:
    // Takes over the stream's buffering; the stream stays owned by the caller
    // and must stay open while the writer lives.
    explicit byte_writer(std::FILE* file);
    byte_writer(const byte_writer&) = delete;
    byte_writer& operator=(const byte_writer&) = delete;

    void put(unsigned char byte) {
        if (next_ == end_) [[unlikely]] drain(false);
        *next_++ = byte;
    }
    void put(std::span<const unsigned char> bytes);

    // Free space in the buffer, drained first when it is full; write into it,
    // then commit() what was written.
    std::span<unsigned char> reserve() {
        if (next_ == end_) drain(false);
        return {next_, end_};
    }
    void commit(std::size_t count) { next_ += count; }

    // Hands every buffered byte to the stream and flushes it; false on failure.
    bool flush();
    bool failed() const { return failed_; }
    // Bytes accepted so far, whether or not they have reached the stream.
    std::uint64_t count() const {
        return drained_ + static_cast<std::uint64_t>(next_ - blocks_[filling_]);
    }

private:
    unsigned char* filling() { return blocks_[filling_]; }
    // Writes the filled part of the block; `last` when no more bytes follow,
    // so that a short output never starts a thread.
    void drain(bool last);

    // The first block is held in the object, so that a short stream costs no
    // allocation; the second comes with the thread.
    stream_block own_;
    unsigned char* blocks_[2] = {own_.bytes, nullptr};
    std::FILE* file_;
    std::size_t filling_ = 0;
    unsigned char* next_;
    unsigned char* end_;
    std::uint64_t drained_ = 0;
    bool failed_ = false;
    std::unique_ptr<block_mover> mover_;  // after the blocks: stops before they go
};

}  // namespace zuk
