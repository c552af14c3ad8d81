// How many processors this process may run on: fewer than the machine has
// when an affinity mask (taskset, a container's CPU set) limits it to some.
// And pinning a thread to one of them.
#pragma once

#include <cstdint>
#include <span>

namespace zuk {

unsigned usable_processors();

// Processors of those this process may use, by the system's numbers, as
// many as `into` holds: first the one the calling thread runs on now, then
// the next others in turn. False when there are fewer, or the system does
// not say.
bool processors_from_here(std::span<unsigned> into);

// Pins the calling thread to one processor while it lives, then gives the
// thread back the processors it had. Where the system refuses, nothing changes.
class processor_pin {
  public:
    explicit processor_pin(unsigned processor);
    ~processor_pin();
    processor_pin(const processor_pin&) = delete;
    processor_pin& operator=(const processor_pin&) = delete;

    bool pinned() const { return pinned_; }

  private:
    // The thread's processors before: room for 1024 of them.
    std::uint64_t before_[16] = {};
    bool pinned_ = false;
};

}  // namespace zuk
