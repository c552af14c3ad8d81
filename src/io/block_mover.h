// Reads or writes a stream's blocks on a thread of its own, one block at a
// time, so that the caller works on one block while a system call moves the
// other one.
#pragma once

#include <cstddef>
#include <cstdio>
#include <semaphore>
#include <span>
#include <thread>

#include "io/stream_block.h"

namespace zuk {

class block_mover {
public:
    enum class direction { read, write };

    // What became of the block in hand.
    struct moved {
        std::size_t count = 0;  // bytes read or written
        bool error = false;     // the stream reported an error
    };

    block_mover(std::FILE* file, direction way);
    // Waits for the block in hand, then stops the thread.
    ~block_mover();
    block_mover(const block_mover&) = delete;
    block_mover& operator=(const block_mover&) = delete;

    // False on a single processor, or when no thread could be started; the
    // caller then moves its blocks itself.
    bool running() const { return thread_.joinable(); }

    // A second block for the caller's stream, filled or drained by the caller
    // while the thread moves the other one.
    unsigned char* spare() { return spare_.bytes; }

    // Waits for the block in hand, then starts on this one: fills it from the
    // stream, or writes it all. Its bytes are the thread's until wait().
    void start(std::span<unsigned char> block);
    // Waits for the block in hand and tells what became of it; with none in
    // hand, tells what became of the last one.
    moved wait();

private:
    void run();

    stream_block spare_;
    std::FILE* file_;
    direction way_;
    // The caller owns the fields below while it holds `idle_`; the thread
    // owns them while it holds `handed_`.
    std::binary_semaphore idle_{1};
    std::binary_semaphore handed_{0};
    std::span<unsigned char> block_;
    moved last_;
    bool stopping_ = false;
    std::thread thread_;  // last, so that it starts after the state it reads
};

}  // namespace zuk
