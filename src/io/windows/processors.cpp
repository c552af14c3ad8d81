#include "io/processors.h"

#include <windows.h>

#include <bit>
#include <thread>

namespace zuk {

unsigned usable_processors() {
    DWORD_PTR process = 0;
    DWORD_PTR system = 0;
    if (GetProcessAffinityMask(GetCurrentProcess(), &process, &system) && process != 0) {
        return static_cast<unsigned>(std::popcount(static_cast<unsigned long long>(process)));
    }
    const unsigned reported = std::thread::hardware_concurrency();
    return reported > 0 ? reported : 1;
}

bool processors_from_here(std::span<unsigned> into) {
    // The processors of the process's own group, as its affinity mask numbers them.
    DWORD_PTR process = 0;
    DWORD_PTR system = 0;
    if (!GetProcessAffinityMask(GetCurrentProcess(), &process, &system)) return false;
    const unsigned long long mask = process;
    const DWORD now = GetCurrentProcessorNumber();
    constexpr unsigned bits = sizeof mask * 8;
    if (now >= bits || (mask >> now & 1) == 0 ||
        static_cast<std::size_t>(std::popcount(mask)) < into.size()) {
        return false;
    }
    std::size_t found = 0;
    for (unsigned step = 0; step < bits && found < into.size(); ++step) {
        const unsigned next = (now + step) % bits;
        if (mask >> next & 1) into[found++] = next;
    }
    return found == into.size();
}

processor_pin::processor_pin(unsigned processor) {
    if (processor >= sizeof(DWORD_PTR) * 8) return;
    const DWORD_PTR before = SetThreadAffinityMask(GetCurrentThread(), DWORD_PTR{1} << processor);
    if (before == 0) return;
    before_[0] = before;
    pinned_ = true;
}

processor_pin::~processor_pin() {
    if (pinned_) SetThreadAffinityMask(GetCurrentThread(), static_cast<DWORD_PTR>(before_[0]));
}

}  // namespace zuk
