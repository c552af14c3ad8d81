// The browser's module and the node tools run on one thread: a pass then
// reads and writes its blocks itself, and needs no shared memory.
#include "io/processors.h"

namespace zuk {

unsigned usable_processors() { return 1; }

bool processors_from_here(std::span<unsigned>) { return false; }

// There is no other processor to hold a thread to.
processor_hold::processor_hold(unsigned) {}

// Nor any processors to give back.
processor_hold::~processor_hold() { (void)before_; }

}  // namespace zuk
