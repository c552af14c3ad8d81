// Buffered byte input with stdio's meaning of "at the end": the end state is
// set only by a read that found no byte, never by reading the last byte.
#pragma once

#include <cstddef>
#include <cstdio>
#include <span>

namespace zuk {

// What get() returns when no byte could be read.
inline constexpr int end_of_input = -1;

class byte_reader {
public:
    // Takes over the stream's buffering; the stream stays owned by the caller.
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

    static constexpr std::size_t buffer_size = 256 * 1024;

    std::FILE* file_;
    const unsigned char* next_;
    const unsigned char* end_;
    bool at_end_ = false;
    bool failed_ = false;
    unsigned char buffer_[buffer_size];
};

}  // namespace zuk
