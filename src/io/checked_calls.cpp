#include "io/checked_calls.h"

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "io/file_identity.h"

namespace zuk {
namespace {

std::atomic<io_fault_plan*> armed{nullptr};

// The streams on which the seam failed a write, which leaves no error flag
// in the stream: a later flush must fail as it would after a real one; and
// the console's streams on which a real write failed, with the errno it
// left, which later calls (a terminal check) would overwrite. The first
// failure of each stream is kept; emptied as a plan is set.
std::mutex failed_streams_mutex;
std::vector<std::pair<std::FILE*, int>> failed_streams;  // and the error
std::atomic<bool> any_failed_stream{false};

void remember_failure(std::FILE* stream) {
    const int error = errno;
    const std::lock_guard lock(failed_streams_mutex);
    if (std::any_of(failed_streams.begin(), failed_streams.end(),
                    [&](const auto& f) { return f.first == stream; }))
        return;
    failed_streams.emplace_back(stream, error);
    any_failed_stream.store(true);
}

bool failed_before(std::FILE* stream) {
    if (!any_failed_stream.load()) [[likely]] {
        return false;
    }
    const std::lock_guard lock(failed_streams_mutex);
    const auto failed = std::find_if(failed_streams.begin(), failed_streams.end(),
                                     [&](const auto& f) { return f.first == stream; });
    if (failed == failed_streams.end()) return false;
    errno = failed->second;
    return true;
}

void forget_failures(std::FILE* stream) {
    if (!any_failed_stream.load()) [[likely]] {
        return;
    }
    const std::lock_guard lock(failed_streams_mutex);
    std::erase_if(failed_streams, [&](const auto& f) { return f.first == stream; });
    any_failed_stream.store(!failed_streams.empty());
}

bool flushed(std::FILE* stream, io_call call) {
    if (call_fails(call, stream)) {
        remember_failure(stream);
        return false;
    }
    const bool written = std::fflush(stream) == 0 && std::ferror(stream) == 0;
    // A flush that failed keeps its errno for the message, as a write does,
    // before a later call (a terminal check) overwrites it; an earlier
    // failure's errno is the reason, whatever the flush left.
    if (!written) remember_failure(stream);
    return !failed_before(stream) && written;
}

}  // namespace

io_failure failed_now(io_call call) { return {call, errno != 0 ? errno : EIO}; }

namespace {

// The plan that counts `call`, when one is armed; null when none counts it.
io_fault_plan* counting(io_call call) {
    io_fault_plan* plan = armed.load(std::memory_order_acquire);
    if (plan == nullptr) [[likely]] {
        return nullptr;
    }
    return (call == io_call::console) == plan->console ? plan : nullptr;
}

// Counts the call; true when it fails, and the plan then knows its file
// from `file_of`.
template <typename name>
bool counted_call_fails(io_fault_plan* plan, io_call call, name file_of) {
    // One number for each call, whichever thread makes it, so that only one
    // call is the Nth.
    const std::uint64_t number = plan->counted.fetch_add(1) + 1;
    if (plan->before) plan->before(number, call);
    if (plan->fail_at == 0 || number < plan->fail_at ||
        (number > plan->fail_at && !plan->persistent)) {
        return false;
    }
    if (number == plan->fail_at) {
        plan->failed = call;
        plan->failed_file = file_of();
    }
    errno = plan->error;
    return true;
}

}  // namespace

bool call_fails(io_call call, std::string_view file) {
    io_fault_plan* plan = counting(call);
    if (plan == nullptr) [[likely]] {
        return false;
    }
    return counted_call_fails(plan, call, [&] { return std::string(file); });
}

bool call_fails(io_call call, std::FILE* stream) {
    io_fault_plan* plan = counting(call);
    if (plan == nullptr) [[likely]] {
        return false;
    }
    return counted_call_fails(plan, call, [&] { return path_of(stream); });
}

std::size_t read_bytes(std::FILE* file, void* into, std::size_t count, io_failure& failure) {
    if (count == 0) return 0;
    if (call_fails(io_call::read, file)) {
        failure = failed_now(io_call::read);
        return 0;
    }
    const std::size_t got = std::fread(into, 1, count, file);
    if (got < count && std::ferror(file) != 0) failure = failed_now(io_call::read);
    return got;
}

bool write_bytes(std::FILE* file, const void* from, std::size_t count, io_failure* failure) {
    if (count == 0) return true;
    if (call_fails(io_call::write, file)) {
        remember_failure(file);
    } else if (std::fwrite(from, 1, count, file) == count) {
        return true;
    }
    if (failure != nullptr) *failure = failed_now(io_call::write);
    return false;
}

bool flush_stream(std::FILE* file) { return flushed(file, io_call::write); }

bool close_stream(std::FILE* file, io_failure* failure) {
    const bool fails = call_fails(io_call::close, file);
    forget_failures(file);
    // The stream goes all the same: a failed close leaves nothing to close again.
    if (std::fclose(file) == 0 && !fails) return true;
    if (failure != nullptr) *failure = failed_now(io_call::close);
    return false;
}

bool write_text(std::FILE* stream, std::string_view text) {
    if (text.empty()) return true;
    if (call_fails(io_call::console)) {
        remember_failure(stream);
        return false;
    }
    // A write the buffer let through can still have failed inside: the
    // stream's error flag tells, while errno is still the write's.
    if (std::fwrite(text.data(), 1, text.size(), stream) == text.size() && std::ferror(stream) == 0)
        return true;
    remember_failure(stream);
    return false;
}

bool print_text(std::FILE* stream, const char* format, ...) {
    // Most lines fit here; a longer text is formatted again into one of its size.
    char line[512];
    std::va_list values;
    va_start(values, format);
    std::va_list again;
    va_copy(again, values);
    const int length = std::vsnprintf(line, sizeof line, format, values);
    va_end(values);
    bool written = false;
    if (length < 0) {
        written = false;
    } else if (static_cast<std::size_t>(length) < sizeof line) {
        written = write_text(stream, {line, static_cast<std::size_t>(length)});
    } else {
        std::string text(static_cast<std::size_t>(length) + 1, '\0');
        std::vsnprintf(text.data(), text.size(), format, again);
        text.pop_back();
        written = write_text(stream, text);
    }
    va_end(again);
    return written;
}

bool flush_text(std::FILE* stream) { return flushed(stream, io_call::console); }

void set_io_fault_plan(io_fault_plan* plan) {
    armed.store(plan, std::memory_order_release);
    // A stream closed since may come back at the same address.
    const std::lock_guard lock(failed_streams_mutex);
    failed_streams.clear();
    any_failed_stream.store(false);
}

}  // namespace zuk
