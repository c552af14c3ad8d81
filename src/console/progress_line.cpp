#include "console/progress_line.h"

#include <algorithm>

#include "console/console.h"
#include "io/checked_calls.h"
#include "io/terminal.h"

namespace zuk {
namespace {

using std::chrono::milliseconds;

// Half a second before the first line: a short run shows none.
constexpr milliseconds first_after{500};
// At most ten lines a second.
constexpr milliseconds between{100};
// Lumps between two looks at the clock.
constexpr unsigned lumps_between_looks = 64;

// The line drawn now, which console() clears before another line is said.
progress_line* shown_line = nullptr;
std::FILE* shown_stream = nullptr;
std::size_t shown_width = 0;

void clear_shown() {
    if (shown_width == 0) return;
    print_text(shown_stream, "\r%*s\r", static_cast<int>(shown_width), "");
    flush_text(shown_stream);
    shown_width = 0;
}

double mib(std::uint64_t bytes) { return static_cast<double>(bytes) / (1024.0 * 1024.0); }

}  // namespace

progress_line::progress_line(const char* doing, bool shown, std::uint64_t archive_bytes,
                             std::uint64_t lumps)
    : doing_(doing),
      bytes_(archive_bytes),
      lumps_(lumps),
      started_(std::chrono::steady_clock::now()) {
    if (!shown || console_quiet() || shown_line != nullptr) return;
    std::FILE* out = console();
    if (!is_terminal(out)) return;
    stream_ = out;
    shown_line = this;
    shown_stream = out;
    set_line_clearer(clear_shown);
}

progress_line::~progress_line() {
    if (stream_ == nullptr) return;
    clear_shown();
    set_line_clearer(nullptr);
    shown_line = nullptr;
}

std::string progress_line::text(const char* doing, std::uint64_t done_lumps, std::uint64_t lumps,
                                std::uint64_t done_bytes, std::uint64_t archive_bytes,
                                double elapsed) {
    const std::uint64_t bytes = archive_bytes;
    char line[160];
    const std::uint64_t done = std::min(done_bytes, bytes);
    const double share = bytes > 0 ? static_cast<double>(done) / static_cast<double>(bytes) : 0;
    int at = std::snprintf(line, sizeof line, "%s: %llu", doing,
                           static_cast<unsigned long long>(done_lumps));
    if (lumps > 0)
        at += std::snprintf(line + at, sizeof line - static_cast<std::size_t>(at), " of %llu",
                            static_cast<unsigned long long>(lumps));
    at += std::snprintf(line + at, sizeof line - static_cast<std::size_t>(at),
                        " lumps, %.1f of %.1f MiB, %d%%", mib(done), mib(bytes),
                        static_cast<int>(share * 100));
    if (share > 0) {
        const auto left = static_cast<long long>(elapsed * (1 - share) / share + 0.5);
        std::snprintf(line + at, sizeof line - static_cast<std::size_t>(at), ", %lld:%02lld left",
                      left / 60, left % 60);
    }
    return line;
}

void progress_line::look() {
    calls_to_next_look_ = lumps_between_looks;
    const auto now = std::chrono::steady_clock::now();
    if (now - started_ < first_after || now - drawn_ < between) return;
    drawn_ = now;
    draw();
}

void progress_line::draw() {
    const double elapsed =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started_).count();
    const std::string line = text(doing_, done_lumps_, lumps_, done_bytes_, bytes_, elapsed);
    // Blanks over what is left of a longer line before.
    const int pad = shown_width > line.size() ? static_cast<int>(shown_width - line.size()) : 0;
    print_text(stream_, "\r%s%*s", line.c_str(), pad, "");
    flush_text(stream_);
    shown_width = line.size();
}

}  // namespace zuk
