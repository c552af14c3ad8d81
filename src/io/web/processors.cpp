// The browser's module and the node tools run on one thread: a pass then
// reads and writes its blocks itself, and needs no shared memory.
#include "io/processors.h"

namespace zuk {

unsigned usable_processors() { return 1; }

bool processors_from_here(std::span<unsigned>) { return false; }

// There is no other processor to pin a thread to.
processor_pin::processor_pin(unsigned) {}

// Nor any processors to give back.
processor_pin::~processor_pin() { (void)before_; }

}  // namespace zuk
