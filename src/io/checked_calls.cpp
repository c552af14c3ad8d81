#include "io/checked_calls.h"

#include <cerrno>

namespace zuk {
namespace {

std::atomic<io_fault_plan*> armed{nullptr};

}  // namespace

io_failure failed_now(io_call call) { return {call, errno != 0 ? errno : EIO}; }

bool call_fails(io_call call) {
    io_fault_plan* plan = armed.load(std::memory_order_acquire);
    if (plan == nullptr) [[likely]] {
        return false;
    }
    const std::uint64_t number = plan->counted.load() + 1;
    if (plan->before) plan->before(number, call);
    plan->counted.store(number);
    if (number != plan->fail_at) return false;
    plan->failed = call;
    errno = plan->error;
    return true;
}

std::size_t read_bytes(std::FILE* file, void* into, std::size_t count, bool& failed) {
    failed = call_fails(io_call::read);
    if (failed) return 0;
    const std::size_t got = std::fread(into, 1, count, file);
    failed = got < count && std::ferror(file) != 0;
    return got;
}

bool write_bytes(std::FILE* file, const void* from, std::size_t count) {
    if (count == 0) return true;
    if (call_fails(io_call::write)) return false;
    return std::fwrite(from, 1, count, file) == count;
}

bool flush_stream(std::FILE* file) {
    if (call_fails(io_call::write)) return false;
    return std::fflush(file) == 0 && std::ferror(file) == 0;
}

bool close_stream(std::FILE* file) {
    const bool fails = call_fails(io_call::close);
    // The stream goes all the same: a failed close leaves nothing to close again.
    return std::fclose(file) == 0 && !fails;
}

void set_io_fault_plan(io_fault_plan* plan) { armed.store(plan, std::memory_order_release); }

}  // namespace zuk
