// The exit status of both tools.
#pragma once

namespace zuk {

inline constexpr int exit_success = 0;
// zukremap's status for every error, the usage error included (255 as the shell shows it).
inline constexpr int exit_failure = -1;
// zukpal's: a command that failed, and a command line it cannot take.
inline constexpr int exit_failed = 1;
inline constexpr int exit_usage = 2;

}  // namespace zuk
