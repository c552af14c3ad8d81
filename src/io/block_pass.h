// One forward pass over a file in page-aligned blocks. Each block is read
// once; the caller reads its bytes and may change them in place; then, when
// the pass has an output, the same block is written out. A rewrite that
// keeps every byte's offset is then a patch of the blocks it passes through,
// and bytes it copies unchanged cost nothing.
//
// The pass keeps stdio's meaning of "at the end": the end state is set only
// by a read that found no byte. A read error is a state of its own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <span>

#include "io/checked_calls.h"
#include "io/output_space.h"

namespace zuk {

// What get() returns when no byte could be read.
inline constexpr int end_of_input = -1;

// Who moves the blocks. The caller's thread always works through them.
enum class pass_threads {
    none,                         // the caller reads and writes each block in turn
    write_behind,                 // the caller reads; a thread writes the blocks behind it
    read_ahead_and_write_behind,  // one thread reads ahead, another writes behind
    // As write_behind, the caller and the writer each pinned to a processor of
    // their own: where the process has two, the system may otherwise run
    // both on one. Where they cannot be pinned, as write_behind.
    write_behind_on_two_processors,
    // As read_ahead_and_write_behind, the three threads each pinned to a
    // processor of its own, so that none is moved about while the others
    // wait for it. Where they cannot be pinned, as read_ahead_and_write_behind.
    read_ahead_and_write_behind_on_three_processors,
};

// The threads worth starting for a pass over `bytes` bytes on `processors`
// processors: none for a short file, whose pass is over before a thread
// would have started; otherwise one thread on each processor, up to three.
pass_threads choose_pass_threads(std::uint64_t bytes, unsigned processors);

class block_ring;

class block_pass {
  public:
    // 256 KiB: a system call moves a lot at once, and a block still stays in
    // a core's cache while it is read, patched and written.
    static constexpr std::size_t block_bytes = 256 * 1024;
    // Blocks before the one that holds a failed write: the write is known to the
    // caller when it reaches this many blocks further, whoever moves the blocks.
    static constexpr std::uint64_t write_fault_lag = 16;

    // How the pass takes room for its output: reserve_output_space, or a
    // stand-in for it.
    using reserve_function = output_space (*)(std::FILE* output, std::uint64_t bytes);

    // `output` may be null: the pass then only reads. Both streams stay owned
    // by the caller and must outlive the pass. Before anything is written, the
    // output gets room for the rest of the input; when the disk has not that
    // much, the pass writes nothing and write_failed() is true at once.
    block_pass(std::FILE* input, std::FILE* output, pass_threads threads,
               reserve_function reserve = reserve_output_space);
    // Stops the threads; writes nothing that finish() has not written, and
    // gives back the room that it did not.
    ~block_pass();
    block_pass(const block_pass&) = delete;
    block_pass& operator=(const block_pass&) = delete;

    // The next byte (0-255), or end_of_input.
    int get() {
        if (next_ == end_) [[unlikely]] {
            if (!next_block()) return end_of_input;
        }
        return *next_++;
    }

    // Up to `count` of the next bytes, to read or to change in place. They are
    // the caller's until its next call on the pass. Empty only at the end of
    // the input or after a read error.
    std::span<unsigned char> take(std::size_t count) {
        if (next_ == end_ && !next_block()) return {};
        const std::size_t step = count < static_cast<std::size_t>(end_ - next_)
                                     ? count
                                     : static_cast<std::size_t>(end_ - next_);
        const std::span<unsigned char> run(next_, step);
        next_ += step;
        return run;
    }

    // Passes over the next `count` bytes without reading them, by a seek,
    // where that saves reading: in a pass that only reads, on the caller's
    // thread alone, over a file that holds them all, when they go well past
    // the current block. False otherwise, having passed over nothing (a
    // pipe, an archive cut short within them: read them then).
    bool seek_over(std::size_t count);

    // Keeps the current block the caller's when the next one is taken, and
    // with it every span taken from it, until release_kept_block(): a run of
    // bytes that goes on into the next block can then be changed whole.
    // One block at a time.
    void keep_block();
    // Hands the kept block on, to be written; nothing when none is kept.
    void release_kept_block();

    // Bytes passed so far.
    std::uint64_t position() const;
    // A read failed with an error (a directory, an I/O error): not an end.
    bool read_failed() const { return read_failed_; }
    // A write failed at least write_fault_lag blocks back, or the disk had no
    // room for the output. Nothing after a failed write reaches the output.
    bool write_failed() const;
    // Why a read or a write failed: the call and its errno; none when neither did.
    io_failure failure() const;

    // Writes the bytes passed since the last block went out and waits for
    // every write; false if any failed. The output then holds exactly the
    // bytes passed, with the caller's changes, and no room reserved past
    // them: a pass that stopped early or failed gives back the rest.
    bool finish();

  private:
    bool next_block();

    std::unique_ptr<block_ring> ring_;
    unsigned char* begin_ = nullptr;
    unsigned char* next_ = nullptr;
    unsigned char* end_ = nullptr;
    bool read_failed_ = false;
};

}  // namespace zuk
