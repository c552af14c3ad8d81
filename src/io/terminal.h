// Whether a stream is a terminal.
#pragma once

#include <cstdio>

namespace zuk {

bool is_terminal(std::FILE* stream);

}  // namespace zuk
