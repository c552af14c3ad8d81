// The exit status of both tools.
#pragma once

namespace zuk {

inline constexpr int exit_success = 0;
inline constexpr int exit_failure = -1;

}  // namespace zuk
