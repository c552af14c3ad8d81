#include "workflows/art_folder.h"

#include <charconv>
#include <cstdio>

#include "archive/lump_name.h"
#include "workflows/lump_shapes.h"

namespace zuk {
namespace {

constexpr std::string_view note_start = "#= ";

bool is_hex_digit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

int hex_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return c - 'A' + 10;
}

// A name that a shapes line holds as it is: printable ASCII, no '#', no
// blank at either end.
bool is_plain_name(std::string_view name) {
    if (name.empty() || name.front() == ' ' || name.back() == ' ') return false;
    for (const char c : name) {
        if (c < 0x20 || c > 0x7E || c == '#') return false;
    }
    return true;
}

// The next word of `line`, up to a blank, and the rest after it.
std::string_view next_word(std::string_view& line) {
    const std::size_t end = line.find(' ');
    const std::string_view word = line.substr(0, end);
    line = end == std::string_view::npos ? std::string_view() : line.substr(end + 1);
    return word;
}

bool read_position(std::string_view text, std::size_t& position) {
    const char* end = text.data() + text.size();
    const auto [rest, error] = std::from_chars(text.data(), end, position);
    return !text.empty() && error == std::errc() && rest == end;
}

bool read_hex_bytes(std::string_view text, std::vector<unsigned char>& bytes) {
    if (text.size() % 2 != 0) return false;
    for (std::size_t i = 0; i < text.size(); i += 2) {
        if (!is_hex_digit(text[i]) || !is_hex_digit(text[i + 1])) return false;
        bytes.push_back(
            static_cast<unsigned char>(hex_value(text[i]) << 4 | hex_value(text[i + 1])));
    }
    return !bytes.empty();
}

}  // namespace

std::string escaped_lump_name(std::string_view stored) {
    std::string text;
    char escape[8];
    for (std::size_t i = 0; i < stored.size(); ++i) {
        const auto byte = static_cast<unsigned char>(stored[i]);
        const bool at_end = i == 0 || i + 1 == stored.size();
        if (byte < 0x20 || byte > 0x7E || byte == '\\' || (byte == ' ' && at_end)) {
            std::snprintf(escape, sizeof escape, "\\x%02x", byte);
            text += escape;
        } else {
            text += static_cast<char>(byte);
        }
    }
    return text;
}

std::optional<std::string> unescaped_lump_name(std::string_view text) {
    std::string name;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            name += text[i];
            continue;
        }
        if (i + 3 >= text.size() || text[i + 1] != 'x' || !is_hex_digit(text[i + 2]) ||
            !is_hex_digit(text[i + 3])) {
            return std::nullopt;
        }
        name += static_cast<char>(hex_value(text[i + 2]) << 4 | hex_value(text[i + 3]));
        i += 3;
    }
    return name;
}

std::string folder_shapes_text(const std::string& archive, const std::vector<folder_lump>& lumps) {
    std::string text =
        "# The colour-index lumps of " + escaped_lump_name(archive) +
        " as extract --all wrote them here: each\n"
        "# lump's width, for --shapes; the lines that begin \"#=\" are for insert --all:\n"
        "# the lump of each numbered file, and the bytes after each lump's last whole\n"
        "# row, which no picture holds.\n";
    for (const folder_lump& lump : lumps) {
        const std::string upper = upper_cased(lump.stored);
        if (!lump.file.empty() && is_plain_name(upper))
            text += upper + " " + std::to_string(lump.width) + "\n";
    }
    char hex[4];
    for (const folder_lump& lump : lumps) {
        const std::string name = escaped_lump_name(lump.stored);
        const std::string position = std::to_string(lump.position);
        if (lump.numbered) text += "#= file " + lump.file + " " + position + " " + name + "\n";
        if (lump.tail.empty()) continue;
        text += "#= tail " + position + " ";
        for (const unsigned char byte : lump.tail) {
            std::snprintf(hex, sizeof hex, "%02x", byte);
            text += hex;
        }
        text += " " + name + "\n";
    }
    return text;
}

folder_notes parse_folder_notes(std::string_view text) {
    folder_notes notes;
    int number = 0;
    while (!text.empty()) {
        ++number;
        std::string_view line = take_line(text);
        if (line.ends_with('\r')) line.remove_suffix(1);
        if (!line.starts_with(note_start)) continue;
        line.remove_prefix(note_start.size());
        const std::string_view kind = next_word(line);
        if (kind == "file") {
            const std::string_view file = next_word(line);
            std::size_t position = 0;
            const std::optional<std::string> stored =
                read_position(next_word(line), position) ? unescaped_lump_name(line) : std::nullopt;
            if (!file.empty() && stored && !stored->empty()) {
                notes.files.push_back({std::string(file), position, *stored, number});
                continue;
            }
        } else if (kind == "tail") {
            std::size_t position = 0;
            std::vector<unsigned char> bytes;
            const bool read =
                read_position(next_word(line), position) && read_hex_bytes(next_word(line), bytes);
            const std::optional<std::string> stored =
                read ? unescaped_lump_name(line) : std::nullopt;
            if (stored && !stored->empty()) {
                notes.tails.push_back({position, std::move(bytes), *stored, number});
                continue;
            }
        }
        notes.fault_line = number;
        return notes;
    }
    return notes;
}

}  // namespace zuk
