// Buffered byte output. The first failed write puts the writer into its failed
// state; everything after it is dropped, so a caller checks failed() at its
// own pace and stops there.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <span>

namespace zuk {

class byte_writer {
public:
    // Takes over the stream's buffering; the stream stays owned by the caller.
    explicit byte_writer(std::FILE* file);
    byte_writer(const byte_writer&) = delete;
    byte_writer& operator=(const byte_writer&) = delete;

    void put(unsigned char byte) {
        if (next_ == end_) [[unlikely]] drain();
        *next_++ = byte;
    }
    void put(std::span<const unsigned char> bytes);

    // Free space in the buffer, drained first when it is full; write into it,
    // then commit() what was written.
    std::span<unsigned char> reserve() {
        if (next_ == end_) drain();
        return {next_, end_};
    }
    void commit(std::size_t count) { next_ += count; }

    // Hands every buffered byte to the stream and flushes it; false on failure.
    bool flush();
    bool failed() const { return failed_; }
    // Bytes accepted so far, whether or not they have reached the stream.
    std::uint64_t count() const { return drained_ + static_cast<std::uint64_t>(next_ - buffer_); }

private:
    void drain();

    static constexpr std::size_t buffer_size = 256 * 1024;

    std::FILE* file_;
    unsigned char* next_;
    unsigned char* end_;
    std::uint64_t drained_ = 0;
    bool failed_ = false;
    unsigned char buffer_[buffer_size];
};

}  // namespace zuk
