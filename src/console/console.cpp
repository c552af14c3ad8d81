#include "console/console.h"

#include <charconv>
#include <cstring>

#include "io/checked_calls.h"
#include "io/terminal.h"

namespace zuk {
namespace {

console_streams own_streams = console_streams::one;
std::FILE* data_stream = nullptr;        // set by a caller, or null
std::FILE* diagnostic_stream = nullptr;  // set by a caller, or null
line_clearer clear_line = nullptr;
// Whether each stream is a terminal: -1 until first asked.
int diagnostics_terminal = -1;
int data_terminal = -1;
bool quiet_console = false;
// The errno of the first write to the data stream seen to fail, or 0.
int data_failure = 0;

// Whether a data line may be held back since the data stream was last
// written out: a walk says millions of other lines between two data lines.
bool data_held = false;

// Writes out what the data stream holds back; notes why it failed the
// first time it is seen to: the errno of its first failed write, which the
// io layer keeps.
void flush_data(std::FILE* data) {
    data_held = false;
    if (!flush_text(data) && data_failure == 0) data_failure = failed_now(io_call::console).error;
}
bool backslash_x_escaped = false;

std::FILE* diagnostics_now() {
    if (diagnostic_stream != nullptr) return diagnostic_stream;
    return own_streams == console_streams::one ? stdout : stderr;
}
std::FILE* data_now() {
    if (data_stream != nullptr) return data_stream;
    return own_streams == console_streams::all_on_error ? stderr : stdout;
}

// The walk's lines held back: a large piece goes out in one write.
constexpr std::size_t held_bytes = 64 * 1024;
char held[held_bytes];
std::size_t held_count = 0;

bool on_terminal() {
    if (diagnostics_terminal == -1) diagnostics_terminal = is_terminal(diagnostics_now()) ? 1 : 0;
    return diagnostics_terminal == 1;
}

bool steers_a_terminal(unsigned char byte) { return byte < 0x20 || (byte >= 0x7F && byte <= 0x9F); }

// Appends the `size` bytes at `text` to `buffer` as a terminal is shown them.
void append_escaped(const char* text, std::size_t size, std::string& buffer) {
    static constexpr char hex[] = "0123456789abcdef";
    for (std::size_t i = 0; i < size; ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        const bool backslash_x = byte == '\\' && i + 1 < size && text[i + 1] == 'x';
        if (steers_a_terminal(byte) || (backslash_x_escaped && backslash_x)) {
            buffer += {'\\', 'x', hex[byte >> 4], hex[byte & 15]};
        } else {
            buffer += text[i];
        }
    }
}

void escape(const char* name, std::string& buffer) {
    buffer.clear();
    append_escaped(name, std::strlen(name), buffer);
}

// A lump's name on the console: escaped into `buffer` on a terminal.
const char* shown_name(const char* name, std::string& buffer) {
    if (!on_terminal()) return name;
    escape(name, buffer);
    return buffer.c_str();
}

bool data_on_terminal() {
    if (data_terminal == -1) data_terminal = is_terminal(data_now()) ? 1 : 0;
    return data_terminal == 1;
}

}  // namespace

std::string escaped_text(const char* text) {
    std::string buffer;
    escape(text, buffer);
    return buffer;
}

void console_release() {
    if (held_count == 0) return;
    const std::string_view lines(held, held_count);
    held_count = 0;
    std::FILE* out = diagnostics_now();
    std::FILE* data = data_now();
    if (data != out) flush_data(data);
    if (clear_line != nullptr) clear_line();
    write_text(out, lines);
}

void console_put(std::string_view text) {
    if (text.empty()) return;
    if (text.size() > held_bytes - held_count) {
        console_release();
        if (text.size() > held_bytes) {
            write_text(diagnostics_now(), text);
            return;
        }
    }
    std::memcpy(held + held_count, text.data(), text.size());
    held_count += text.size();
}

void console_put(std::int32_t number) {
    // "-2147483648" at the most.
    constexpr std::size_t longest = 11;
    if (held_bytes - held_count < longest) console_release();
    held_count = static_cast<std::size_t>(
        std::to_chars(held + held_count, held + held_bytes, number).ptr - held);
}

void console_end_line() {
    console_put("\n");
    if (held_count == held_bytes || on_terminal()) console_release();
}

int data_console_failure() {
    console_release();
    flush_data(data_now());
    return data_failure;
}

void set_console_streams(console_streams streams) {
    console_release();
    own_streams = streams;
    data_failure = 0;
    diagnostics_terminal = data_terminal = -1;
}

void set_console(std::FILE* stream) { set_console_apart(stream, stream); }

void set_console_apart(std::FILE* data, std::FILE* diagnostics) {
    console_release();
    data_stream = data;
    diagnostic_stream = diagnostics;
    diagnostics_terminal = data_terminal = -1;
}

std::FILE* console() {
    console_release();
    std::FILE* out = diagnostics_now();
    std::FILE* data = data_now();
    // A failed flush shows again at the data's own last flush.
    if (data != out && data_held) flush_data(data);
    if (clear_line != nullptr) clear_line();
    return out;
}

std::FILE* data_console() {
    console_release();
    std::FILE* out = data_now();
    data_held = true;
    std::FILE* diagnostics = diagnostics_now();
    if (diagnostics != out) {
        if (clear_line != nullptr) clear_line();
        flush_text(diagnostics);
    }
    return out;
}

void flush_console() {
    flush_text(data_now());
    flush_text(diagnostics_now());
}

void write_message(const message& said) {
    if (said.empty()) return;
    const message_kind kind = said.kind();
    if (quiet_console && (kind == message_kind::note || kind == message_kind::data)) return;
    std::FILE* out = nullptr;
    bool terminal = false;
    switch (kind) {
        case message_kind::note:
        case message_kind::fault:
            out = console();
            terminal = on_terminal();
            break;
        case message_kind::data:
        case message_kind::answer:
            out = data_console();
            terminal = data_on_terminal();
            break;
        case message_kind::standard_error:
            out = stderr;
            terminal = is_terminal(stderr);
            break;
    }
    const std::string& text = said.text();
    if (!terminal || said.outside_parts().empty()) {
        write_text(out, text);
        return;
    }
    std::string shown;
    std::size_t done = 0;
    for (const message::part& part : said.outside_parts()) {
        shown.append(text, done, part.at - done);
        append_escaped(text.data() + part.at, part.size, shown);
        done = part.at + part.size;
    }
    shown.append(text, done);
    write_text(out, shown);
}

void write_message(const walk_line& line) {
    if (quiet_console) return;
    console_put(line.before);
    if (line.name != nullptr) {
        std::string shown;
        console_put(shown_name(line.name, shown));
        console_put(" (");
    }
    console_put(line.size);
    console_put(line.after);
    console_end_line();
}

void set_line_clearer(line_clearer clear) { clear_line = clear; }

void set_console_quiet(bool quiet) { quiet_console = quiet; }
void set_backslash_x_escaped(bool escaped) { backslash_x_escaped = escaped; }
bool console_quiet() { return quiet_console; }

}  // namespace zuk
