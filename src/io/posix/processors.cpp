#include "io/processors.h"

#include <sched.h>

#include <cstring>
#include <thread>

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

bool processors_from_here(std::span<unsigned> into) {
    cpu_set_t set;
    CPU_ZERO(&set);
    const int now = sched_getcpu();
    if (now < 0 || sched_getaffinity(0, sizeof set, &set) != 0 || !CPU_ISSET(now, &set) ||
        static_cast<std::size_t>(CPU_COUNT(&set)) < into.size()) {
        return false;
    }
    std::size_t found = 0;
    for (int step = 0; step < CPU_SETSIZE && found < into.size(); ++step) {
        const int next = (now + step) % CPU_SETSIZE;
        if (CPU_ISSET(next, &set)) into[found++] = static_cast<unsigned>(next);
    }
    return found == into.size();
}

processor_pin::processor_pin(unsigned processor) {
    static_assert(sizeof(cpu_set_t) <= sizeof before_);
    cpu_set_t before;
    cpu_set_t one;
    CPU_ZERO(&one);
    if (processor >= CPU_SETSIZE || sched_getaffinity(0, sizeof before, &before) != 0) return;
    CPU_SET(processor, &one);
    if (sched_setaffinity(0, sizeof one, &one) != 0) return;
    std::memcpy(before_, &before, sizeof before);
    pinned_ = true;
}

processor_pin::~processor_pin() {
    if (!pinned_) return;
    cpu_set_t before;
    std::memcpy(&before, before_, sizeof before);
    (void)sched_setaffinity(0, sizeof before, &before);
}

}  // namespace zuk
