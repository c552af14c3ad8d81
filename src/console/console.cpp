#include "console/console.h"

#include "io/terminal.h"

namespace zuk {
namespace {

std::FILE* console_stream = nullptr;
// Whether the console is a terminal: -1 until first asked.
int console_terminal = -1;
bool quiet_console = false;
bool backslash_x_escaped = false;

bool steers_a_terminal(unsigned char byte) { return byte < 0x20 || (byte >= 0x7F && byte <= 0x9F); }

void escape(const char* name, std::string& buffer) {
    static constexpr char hex[] = "0123456789abcdef";
    buffer.clear();
    for (const char* c = name; *c != '\0'; ++c) {
        const auto byte = static_cast<unsigned char>(*c);
        if (steers_a_terminal(byte) || (backslash_x_escaped && byte == '\\' && c[1] == 'x')) {
            buffer += {'\\', 'x', hex[byte >> 4], hex[byte & 15]};
        } else {
            buffer += *c;
        }
    }
}

}  // namespace

std::string escaped_text(const char* text) {
    std::string buffer;
    escape(text, buffer);
    return buffer;
}

void set_console(std::FILE* stream) {
    console_stream = stream;
    console_terminal = -1;
}

std::FILE* console() { return console_stream != nullptr ? console_stream : stdout; }

void set_console_quiet(bool quiet) { quiet_console = quiet; }
void set_backslash_x_escaped(bool escaped) { backslash_x_escaped = escaped; }
bool console_quiet() { return quiet_console; }

const char* shown_name(const char* name, std::string& buffer) {
    if (console_terminal == -1) console_terminal = is_terminal(console()) ? 1 : 0;
    if (console_terminal == 0) return name;
    escape(name, buffer);
    return buffer.c_str();
}

std::string shown_text(const char* text) {
    std::string buffer;
    return shown_name(text, buffer);
}

std::string shown_on(std::FILE* stream, const char* text) {
    if (!is_terminal(stream)) return text;
    std::string buffer;
    escape(text, buffer);
    return buffer;
}

}  // namespace zuk
