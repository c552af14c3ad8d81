// One line on the terminal that rewrites itself while a long walk goes on:
// the lumps done (of how many, when known), the MiB done of the archive's,
// the share and the time left. It waits half a second before it is first
// drawn, is drawn at most ten times a second, and is cleared before any
// other line is said and when it ends, so that it never mixes with them.
//
//   progress_line line("remapping", shown, bytes, 0);
//   ... line.advance(lump_bytes);    // once for each lump: a few instructions
#pragma once

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>

namespace zuk {

class progress_line {
  public:
    // Drawn on the console only when `shown` and the console is a terminal.
    // `lumps` is how many the walk will pass, or 0 when that is not known.
    progress_line(const char* doing, bool shown, std::uint64_t archive_bytes, std::uint64_t lumps);
    ~progress_line();
    progress_line(const progress_line&) = delete;
    progress_line& operator=(const progress_line&) = delete;

    // A lump of `size` bytes is done.
    void advance(std::uint64_t size) {
        done_bytes_ += size;
        ++done_lumps_;
        if (stream_ != nullptr && --calls_to_next_look_ == 0) look();
    }

    // The text drawn for these figures, `elapsed` seconds in: for the tests.
    static std::string text(const char* doing, std::uint64_t done_lumps, std::uint64_t lumps,
                            std::uint64_t done_bytes, std::uint64_t archive_bytes, double elapsed);

  private:
    void look();
    void draw();

    const char* doing_;
    std::FILE* stream_ = nullptr;  // null when the line is not shown
    std::uint64_t bytes_, lumps_;
    std::uint64_t done_bytes_ = 0, done_lumps_ = 0;
    // The clock is read once every so many lumps, not for each.
    unsigned calls_to_next_look_ = 1;
    std::chrono::steady_clock::time_point started_, drawn_{};
};

}  // namespace zuk
