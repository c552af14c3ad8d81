// zukremap's run: the command line, the files in their fixed order, the exit status.
#pragma once

namespace zuk {

inline constexpr int exit_success = 0;
inline constexpr int exit_failure = -1;

// Runs the tool on its command line and returns the exit status.
int run_zukremap(int argc, char** argv);

}  // namespace zuk
