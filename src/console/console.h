// The stream that every line of the tools goes to: standard output, unless a
// caller (a test, the fuzzer) hands it another one.
#pragma once

#include <cstdio>
#include <string>

namespace zuk {

void set_console(std::FILE* stream);
std::FILE* console();

// A lump name as the console shows it. On a terminal, the bytes that could
// steer it (0x00-0x1F, 0x7F, 0x80-0x9F) are shown as \xNN, so that an archive
// cannot send escape sequences; elsewhere (a pipe, a file) the name is shown
// byte for byte as stored, for the scripts that read it. `buffer` holds an
// escaped name.
const char* shown_name(const char* name, std::string& buffer);

}  // namespace zuk
