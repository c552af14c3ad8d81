/*
 * Counts the bits set in the process's affinity mask, so a mask of 0x0F gives 4; without a usable
 * mask, the standard library's figure or 1.
 */
#include <windows.h>

#include <bit>
#include <thread>

#include "io/processors.h"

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

}  // namespace zuk
