// The browser's module and the node tools run on one thread: a pass then
// reads and writes its blocks itself, and needs no shared memory.
#include "io/processors.h"

namespace zuk {

unsigned usable_processors() { return 1; }

}  // namespace zuk
