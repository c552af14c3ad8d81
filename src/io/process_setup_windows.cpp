#include "io/process_setup.h"

namespace zuk {

// Windows hands a process no numbered descriptors to take over, and raises
// no signal for a closed pipe or a file-size limit: a failed write is a
// failed write. Nothing to set.
void prepare_process() {}

}  // namespace zuk
