// zukremap's run: the command line, the files in their fixed order, the exit status.
#pragma once

#include "console/exit_status.h"

namespace zuk {

// Runs the tool on its command line and returns the exit status.
int run_zukremap(int argc, char** argv);

}  // namespace zuk
