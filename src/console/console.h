// The stream that every line of the tools goes to: standard output, unless a
// caller (a test, the fuzzer) hands it another one.
#pragma once

#include <cstdio>

namespace zuk {

void set_console(std::FILE* stream);
std::FILE* console();

}  // namespace zuk
