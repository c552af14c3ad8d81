/*
 * Counts the processors in the calling thread's affinity mask, falls back to the standard
 * library's figure, and never returns 0.
 */
#include <sched.h>

#include <thread>

#include "io/processors.h"

namespace zuk {

unsigned usable_processors() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0) {
        const int count = CPU_COUNT(&set);
        if (count > 0) return static_cast<unsigned>(count);
    }
    const unsigned reported = std::thread::hardware_concurrency();
    return reported > 0 ? reported : 1;
}

}  // namespace zuk
