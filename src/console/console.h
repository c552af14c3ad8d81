// The stream that every line of the tools goes to: standard output, unless a
// caller (a test, the fuzzer) hands it another one.
#pragma once

#include <cstdio>
#include <string>

namespace zuk {

void set_console(std::FILE* stream);
std::FILE* console();

// A quiet console says only the faults: zukpal's --quiet. Every other line
// (progress, tables, hints, "wrote") is left out while it is set.
void set_console_quiet(bool quiet);
bool console_quiet();

// Whether a backslash before an x is shown escaped too, as \x5c, so that a
// shown \x1b always means the byte: zukpal's console. zukremap's lines keep
// every backslash as it is.
void set_backslash_x_escaped(bool escaped);

// A lump name as the console shows it. On a terminal, the bytes that could
// steer it (0x00-0x1F, 0x7F, 0x80-0x9F) are shown as \xNN, so that an archive
// cannot send escape sequences; elsewhere (a pipe, a file) the name is shown
// byte for byte as stored, for the scripts that read it. `buffer` holds an
// escaped name.
const char* shown_name(const char* name, std::string& buffer);

// Any text from outside the program (a file name, a line of a palette file)
// as the console shows it: escaped on a terminal as lump names are.
std::string shown_text(const char* text);
// The same for another stream, such as standard error.
std::string shown_on(std::FILE* stream, const char* text);
// The text as a terminal is shown it, wherever the console is.
std::string escaped_text(const char* text);

}  // namespace zuk
