// The streams that the tools' lines go to. zukremap says everything on one
// stream, standard output, as it always has. zukpal keeps its data apart:
// what a command produces (report's table and summary, list's rows, the
// help asked for) goes to standard output, and everything else (errors,
// hints, "wrote F", the walk's lines, progress) to standard error, so that
// `zukpal report A P | other-tool` reads only the report. A caller (a
// test, the fuzzer) may hand both another stream, or one each.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "console/message.h"

namespace zuk {

// Which streams the tool says its lines on, unless a caller set others.
enum class console_streams {
    one,         // zukremap: every line on standard output
    data_apart,  // zukpal: data on standard output, the rest on standard error
    // zukpal when standard output carries a file (report --png -): every
    // line on standard error, the data too.
    all_on_error,
};
void set_console_streams(console_streams streams);

// Both kinds of line to `stream`, in the order they are said (null: the tool's own).
void set_console(std::FILE* stream);
// Data lines to `data`, the others to `diagnostics` (null: the tool's own).
void set_console_apart(std::FILE* data, std::FILE* diagnostics);

// The stream of every line that is no data: faults, hints, the walk's
// lines. Asked for just before each such line: when data goes elsewhere,
// what it holds back is written first, so that a reader of both in one
// place (a terminal, 2>&1, the page) sees the lines in the order they were
// said, and a progress line that was shown is cleared.
std::FILE* console();
// The stream of the data lines: report's table and summary, list's rows.
// Asked for just before each: what the other stream holds back goes first.
std::FILE* data_console();

// Writes out what the data stream holds back; the errno of the first of
// its writes that failed, or 0 when none did.
int data_console_failure();

// Writes out what both streams hold back, leaving a progress line as it is:
// before a file is written, which may be the console itself (/dev/stdout).
void flush_console();

// What clears the progress line before another line is said, and whether
// one is shown now; set by the progress line while it is on the terminal.
using line_clearer = void (*)();
void set_line_clearer(line_clearer clear);

// The walk's lines, one for each lump, are put together by hand in a buffer
// of the console's own and written out in large pieces, on the stream of
// console(): an archive of millions of lumps then costs no formatting call
// for each. A line is its texts and numbers put in turn, then ended; on a
// terminal it is shown as it ends. console() and data_console() write out
// what is held first, so that every line keeps its place.
void console_put(std::string_view text);
void console_put(std::int32_t number);
void console_end_line();
// Writes out the lines held back, as console() does.
void console_release();

// The one writer of messages: says `said` on its stream (nothing when it is
// empty), unless a quiet console leaves it out, with each text from outside
// in it escaped as escaped_text escapes where that stream is a terminal.
void write_message(const message& said);
// A line of the walk, on the console, with the lines held back.
void write_message(const walk_line& line);

// A quiet console says only the faults: zukpal's --quiet. Every other line
// (progress, tables, hints, "wrote") is left out while it is set.
void set_console_quiet(bool quiet);
bool console_quiet();

// Whether a backslash before an x is shown escaped too, as \x5c, so that a
// shown \x1b always means the byte: zukpal's console. zukremap's lines keep
// every backslash as it is.
void set_backslash_x_escaped(bool escaped);

// A text as a terminal is shown it: the bytes that could steer it
// (0x00-0x1F, 0x7F, 0x80-0x9F) as \xNN, so that an archive cannot send
// escape sequences, and on zukpal's console a backslash before an x as
// \x5c. write_message shows each text from outside so on a terminal, and
// byte for byte as stored elsewhere (a pipe, a file), for the scripts that
// read it.
std::string escaped_text(const char* text);

}  // namespace zuk
