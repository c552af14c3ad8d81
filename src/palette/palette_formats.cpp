// Palette formats, recognised by content. The text formats only in a file
// that is text (no control byte but tab, CR and LF), after an optional UTF-8
// byte-order mark, with lines ended by LF, CR LF or CR:
//
//   format      recognised by                 colours
//   GIMP        first line "GIMP Palette"     lines "R G B [name]", 0-255; "Name:",
//                                             "Columns:" and "#" lines skipped
//   JASC-PAL    first line "JASC-PAL"         "0100", a count, then count lines "R G B"
//   Lospec HEX  first colour line RRGGBB      lines RRGGBB or #RRGGBB, hex digits
//   Paint.NET   first colour line AARRGGBB,   lines AARRGGBB, hex digits, the alpha
//               or a first line ";..."        ignored
//                                             (both: ";" lines and blank lines skipped)
//
// and the others by their bytes:
//
//   PNG         the PNG signature             pictures/png_palette reads it
//   Aseprite    its header's magic A5E0       the first frame's palette chunk
//   Adobe ASE   "ASEF"                        its RGB and grey swatches
//   RIFF PAL    "RIFF", a size, "PAL "        the "data" chunk's entries
//   Animator    its header's magic B123 and   RGB triples after the 8-byte header
//   Pro COL     its size the file's
//   MAS         exactly 1543 bytes            a palette block, values 0-63
//   ACT         exactly 772 bytes             768 bytes of RGB, then a 16-bit
//                                             big-endian count and transparent index
//   Animator    768 bytes named .col, every   256 RGB triples, 0-63
//   COL         value 0-63
//   raw RGB     exactly 768 bytes             256 RGB triples (also a plain ACT file)
//
// The binary kinds' layouts are in their own files.
#include "palette/palette_formats.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <string_view>

#include "palette/animator_palette.h"
#include "palette/aseprite_palette.h"
#include "palette/palette_block.h"
#include "palette/riff_palette.h"
#include "palette/swatch_exchange.h"

namespace zuk {

// Turns the bytes of a palette file into 6-bit palette entries, and writes a palette as GIMP text.
// import_palette asks recognised_kind for the first matching row of the kinds table and calls that
// row's reader. The text readers draw lines from a line_reader and stop at the first fault. Every
// 8-bit reader hands its triples to add_colour, which checks, reduces and counts them, while a MAS
// file is decoded as one block. Readers rely on the header or length that recognition has checked,
// so recognition has to come first.
bool looks_like_png(std::span<const std::uint8_t> data) {
    static constexpr std::uint8_t signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    return data.size() >= sizeof signature &&
           std::equal(std::begin(signature), std::end(signature), data.begin());
}

namespace {

constexpr std::size_t rgb_bytes = palette_colours * 3;
constexpr std::size_t act_bytes = rgb_bytes + 4;  // count and transparent index

// The view borrows the caller's bytes, as do all the views cut from it, so the data must outlive
// them.
std::string_view as_text(std::span<const std::uint8_t> data) {
    return {reinterpret_cast<const char*>(data.data()), data.size()};
}

// A UTF-8 byte-order mark, which some editors put before the first line.
std::string_view without_byte_order_mark(std::string_view text) {
    return text.starts_with("\xEF\xBB\xBF") ? text.substr(3) : text;
}

// Carriage returns count as space, so a line with a CRLF end, which line_reader cuts at the line
// feed alone, compares and parses like any other.
std::string_view trim(std::string_view text) {
    const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && space(text.front())) text.remove_prefix(1);
    while (!text.empty() && space(text.back())) text.remove_suffix(1);
    return text;
}

// The lines of a text, one at a time, numbered from 1, each ended by LF,
// CR LF or CR: nothing is held but the place reached, however many lines
// the text has.
struct line_reader {
    std::string_view rest;
    int number = 0;

    bool next(std::string_view& line) {
        if (rest.empty()) return false;
        const std::size_t end = rest.find_first_of("\r\n");
        line = rest.substr(0, end);
        std::size_t after = end == std::string_view::npos ? rest.size() : end + 1;
        if (end != std::string_view::npos && rest[end] == '\r' && after < rest.size() &&
            rest[after] == '\n') {
            ++after;
        }
        rest.remove_prefix(after);
        ++number;
        return true;
    }
};

// A byte that only steers a terminal or a printer: C0 controls but tab, LF
// and CR, and DEL.
bool is_control(unsigned char byte) {
    return (byte < 0x20 && byte != '\t' && byte != '\n' && byte != '\r') || byte == 0x7F;
}

// The length of the UTF-8 sequence at the front of `bytes`, or 0 when none
// is there; `code` takes its code point.
std::size_t utf8_sequence(std::string_view bytes, char32_t& code) {
    const auto lead = static_cast<unsigned char>(bytes[0]);
    const std::size_t length = lead >= 0xF0 && lead <= 0xF4   ? 4
                               : lead >= 0xE0                 ? 3
                               : lead >= 0xC2 && lead <= 0xDF ? 2
                                                              : 0;
    if (length == 0 || bytes.size() < length) return 0;
    code = lead & (0xFF >> (length + 1));
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(bytes[i]);
        if ((next & 0xC0) != 0x80) return 0;
        code = code << 6 | (next & 0x3F);
    }
    const char32_t least = length == 2 ? 0x80 : length == 3 ? 0x800 : 0x10000;
    return code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF) ? 0 : length;
}

// Text holds no control byte but tab, LF and CR, and no C1 control (U+0080
// to U+009F in UTF-8, or such a byte alone). Other bytes above 0x7F that are
// no UTF-8 are taken as Latin-1 letters, as older editors save them.
bool is_text(std::string_view text) {
    while (!text.empty()) {
        const auto byte = static_cast<unsigned char>(text[0]);
        std::size_t length = 1;
        if (byte >= 0x80) {
            char32_t code = 0;
            length = utf8_sequence(text, code);
            if (length == 0 ? byte <= 0x9F : code <= 0x9F) return false;
            length = std::max<std::size_t>(length, 1);
        } else if (is_control(byte)) {
            return false;
        }
        text.remove_prefix(length);
    }
    return true;
}

// Reads a whole decimal number from the front of `text`.
bool take_number(std::string_view& text, long& value) {
    text = trim(text);
    const char* end = text.data() + text.size();
    const auto [rest, error] = std::from_chars(text.data(), end, value);
    // from_chars takes a minus sign but no plus, and fails on empty text or a value too large for
    // long. The number must end at a space, a tab or the end of the text: "12 7" gives 12 and
    // leaves " 7", while "12.5" is refused.
    if (error != std::errc() || (rest != end && *rest != ' ' && *rest != '\t')) return false;
    text.remove_prefix(static_cast<std::size_t>(rest - text.data()));
    return true;
}

// "R G B" and, where `names` allows it, a colour name after them.
bool read_colour_line(import_result& result, std::string_view line, int number, bool names) {
    long rgb[3];
    for (long& value : rgb) {
        if (!take_number(line, value)) {
            result.fault = import_fault::bad_colour_line;
            result.line = number;
            return false;
        }
    }
    if (!names && !trim(line).empty()) {
        result.fault = import_fault::bad_colour_line;
        result.line = number;
        return false;
    }
    add_colour(result, rgb[0], rgb[1], rgb[2]);
    if (result.fault != import_fault::none) result.line = number;
    if (result.beyond.size() == 1 && result.beyond_line == 0) result.beyond_line = number;
    return result.fault == import_fault::none;
}

import_result read_gimp(line_reader lines) {
    import_result result;
    result.kind = palette_kind::gimp;
    std::string_view line;
    lines.next(line);  // the header
    while (lines.next(line)) {
        line = trim(line);
        if (line.empty() || line.front() == '#' || line.starts_with("Name:") ||
            line.starts_with("Columns:")) {
            continue;
        }
        if (!read_colour_line(result, line, lines.number, true)) return result;
    }
    // Without this, a header followed by comments alone would import as a black palette.
    if (result.count == 0) result.fault = import_fault::no_colours;
    return result;
}

import_result read_jasc(line_reader lines) {
    import_result result;
    result.kind = palette_kind::jasc;
    std::string_view line;
    lines.next(line);  // the header
    if (!lines.next(line) || trim(line) != "0100") {
        result.fault = import_fault::bad_version;
        result.line = 2;
        return result;
    }
    std::string_view count_text;
    lines.next(count_text);
    count_text = trim(count_text);
    long count = 0;
    const char* end = count_text.data() + count_text.size();
    const auto [rest, error] = std::from_chars(count_text.data(), end, count);
    // The whole text must be the number, so "16x" is refused. The upper limit also keeps the loop
    // below from ever reaching add_colour's too_many_colours.
    if (error != std::errc() || rest != end || count < 1 || count > palette_colours) {
        result.fault = import_fault::bad_count;
        result.line = 3;
        result.text = count_text.empty() ? "none" : std::string(count_text.substr(0, 32));
        return result;
    }
    // Blank lines are not skipped among the announced colours; one there is a bad_colour_line.
    // Testing the count first leaves the line after the last colour unread for the next loop.
    while (result.count < count && lines.next(line)) {
        if (!read_colour_line(result, line, lines.number, false)) return result;
    }
    while (lines.next(line)) {
        if (!trim(line).empty()) {
            result.fault = import_fault::extra_colours;
            result.line = lines.number;
            return result;
        }
    }
    if (result.count < count) {
        result.fault = import_fault::missing_colours;
        result.value = count;
    }
    return result;
}

// Needs at least 3 * count bytes and a count of at most 256. Bytes cannot leave 0 to 255, so
// add_colour then has no fault to report and none is looked for.
import_result read_rgb(std::span<const std::uint8_t> data, std::size_t count, palette_kind format) {
    import_result result;
    result.kind = format;
    for (std::size_t i = 0; i < count; ++i)
        add_colour(result, data[3 * i], data[3 * i + 1], data[3 * i + 2]);
    return result;
}

import_result read_act(std::span<const std::uint8_t> data) {
    // High byte first: 0x01 0x00 is 256 and 0x00 0x10 is 16. The transparent index after it is not
    // read.
    const long count = data[rgb_bytes] << 8 | data[rgb_bytes + 1];
    if (count < 1 || count > palette_colours) {
        import_result result;
        result.kind = palette_kind::act;
        result.fault = import_fault::bad_count;
        result.text = std::to_string(count);
        return result;
    }
    return read_rgb(data, static_cast<std::size_t>(count), palette_kind::act);
}

// Needs at least a block's length of data. The values are 6-bit already, so they bypass add_colour
// and its shift. On a fault the colours and the count of 256 stay in the result, and value is the
// lowest offending entry.
import_result read_mas_file(std::span<const std::uint8_t> data) {
    import_result result;
    result.kind = palette_kind::mas;
    palette_block block;
    std::copy_n(data.begin(), block.size(), block.begin());
    result.colours = decode_palette(block);
    result.count = palette_colours;
    if (const int entry = first_entry_above_six_bits(result.colours); entry >= 0) {
        result.fault = import_fault::above_six_bits;
        result.value = entry;
    }
    return result;
}

std::string_view first_line(std::string_view text) {
    return trim(text.substr(0, text.find_first_of("\r\n")));
}

bool is_hex_colour(std::string_view text, std::size_t digits) {
    return text.size() == digits && std::all_of(text.begin(), text.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
           });
}

// A line of the hex kinds that holds no colour: blank, or a ';' comment.
bool is_hex_comment(std::string_view line) { return line.empty() || line.front() == ';'; }

// The first line of a hex kind that is meant as a colour, trimmed.
std::string_view first_colour_line(std::string_view text) {
    line_reader lines{text};
    std::string_view line;
    while (lines.next(line)) {
        line = trim(line);
        if (!is_hex_comment(line)) return line;
    }
    return {};
}

// Lospec's HEX: RRGGBB, with or without the '#' that a colour picker
// copies with it.
bool is_hex_line(std::string_view line) {
    if (line.starts_with('#')) line.remove_prefix(1);
    return is_hex_colour(line, 6);
}

// Lospec's HEX (RRGGBB a line) and Paint.NET's palette (AARRGGBB a line);
// ';' comments and blank lines in both.
import_result read_hex_lines(line_reader lines, palette_kind format) {
    import_result result;
    result.kind = format;
    const std::size_t digits = format == palette_kind::hex ? 6 : 8;
    std::string_view line;
    while (lines.next(line)) {
        line = trim(line);
        if (is_hex_comment(line)) continue;
        if (format == palette_kind::hex && line.starts_with('#')) line.remove_prefix(1);
        if (!is_hex_colour(line, digits)) {
            result.fault = import_fault::bad_hex_colour;
            result.line = lines.number;
            return result;
        }
        unsigned long value = 0;
        std::from_chars(line.data() + digits - 6, line.data() + digits, value, 16);
        add_colour(result, static_cast<long>(value >> 16 & 0xFF),
                   static_cast<long>(value >> 8 & 0xFF), static_cast<long>(value & 0xFF));
        if (result.fault != import_fault::none) {
            result.line = lines.number;
            return result;
        }
        if (result.beyond.size() == 1 && result.beyond_line == 0) result.beyond_line = lines.number;
    }
    if (result.count == 0) result.fault = import_fault::no_colours;
    return result;
}

// The first line, after an optional UTF-8 byte-order mark.
std::string_view header_of(std::span<const std::uint8_t> data) {
    return first_line(without_byte_order_mark(as_text(data)));
}
std::string_view text_of(std::span<const std::uint8_t> data) {
    return without_byte_order_mark(as_text(data));
}

// How a text kind's first bytes name it, whatever follows.
bool starts_with_text(std::span<const std::uint8_t> start, std::string_view header) {
    return without_byte_order_mark(as_text(start)).starts_with(header);
}

// Six-bit values as 8-bit ones, by bit replication, as every writer takes them.
std::uint8_t shown(std::uint8_t six_bit) { return eight_bit(std::min<std::uint8_t>(six_bit, 63)); }

std::string mas_file_bytes(std::span<const colour> colours, const std::string&) {
    palette padded{};
    std::copy_n(colours.begin(), std::min(colours.size(), padded.size()), padded.begin());
    // The header is seven zero bytes.
    std::string bytes(palette_header_bytes, '\0');
    const palette_colour_area area = encode_colours(padded);
    bytes.append(area.begin(), area.end());
    return bytes;
}

std::string hex_text(std::span<const colour> colours, const std::string&) {
    std::string text;
    char line[16];
    for (const colour& c : colours) {
        std::snprintf(line, sizeof line, "%02x%02x%02x\n", shown(c.red), shown(c.green),
                      shown(c.blue));
        text += line;
    }
    return text;
}

// Lines end in CR LF, as Paint Shop Pro writes them.
std::string jasc_text(std::span<const colour> colours, const std::string&) {
    std::string text = "JASC-PAL\r\n0100\r\n" + std::to_string(colours.size()) + "\r\n";
    char line[24];
    for (const colour& c : colours) {
        std::snprintf(line, sizeof line, "%d %d %d\r\n", shown(c.red), shown(c.green),
                      shown(c.blue));
        text += line;
    }
    return text;
}

// 768 bytes of RGB, black after the colours, then their count and no
// transparent index (FFFF), both big-endian.
std::string act_bytes_of(std::span<const colour> colours, const std::string&) {
    std::string bytes(act_bytes, '\0');
    for (std::size_t i = 0; i < colours.size() && i < palette_colours; ++i) {
        bytes[3 * i] = static_cast<char>(shown(colours[i].red));
        bytes[3 * i + 1] = static_cast<char>(shown(colours[i].green));
        bytes[3 * i + 2] = static_cast<char>(shown(colours[i].blue));
    }
    const std::size_t count = std::min<std::size_t>(colours.size(), palette_colours);
    bytes[rgb_bytes] = static_cast<char>(count >> 8);
    bytes[rgb_bytes + 1] = static_cast<char>(count & 0xFF);
    bytes[rgb_bytes + 2] = bytes[rgb_bytes + 3] = static_cast<char>(0xFF);
    return bytes;
}

using whole_data = std::span<const std::uint8_t>;

constexpr palette_kind_row kinds[] = {
    {palette_kind::gimp, "GIMP palette", "GIMP", ".gpl",
     [](whole_data data, std::string_view) { return header_of(data) == "GIMP Palette"; },
     recognised_by::text, [](whole_data start) { return starts_with_text(start, "GIMP Palette"); },
     [](whole_data data) { return read_gimp({text_of(data)}); }, gimp_palette_text},
    {palette_kind::jasc, "JASC-PAL palette", "JASC-PAL", ".pal",
     [](whole_data data, std::string_view) { return header_of(data) == "JASC-PAL"; },
     recognised_by::text, [](whole_data start) { return starts_with_text(start, "JASC-PAL"); },
     [](whole_data data) { return read_jasc({text_of(data)}); }, jasc_text},
    {palette_kind::act, "Adobe colour table", "Adobe ACT", ".act",
     [](whole_data data, std::string_view) { return data.size() == act_bytes; },
     recognised_by::length, nullptr, read_act, act_bytes_of},
    {palette_kind::hex, "Lospec HEX palette", "Lospec HEX", ".hex",
     [](whole_data data, std::string_view) {
         return is_hex_line(first_colour_line(text_of(data)));
     },
     recognised_by::text, nullptr,
     [](whole_data data) { return read_hex_lines({text_of(data)}, palette_kind::hex); }, hex_text},
    // After HEX: a first line that is a comment names Paint.NET unless the
    // colours that follow are HEX's.
    {palette_kind::paint_net, "Paint.NET palette", "Paint.NET", ".txt",
     [](whole_data data, std::string_view) {
         return header_of(data).starts_with(';') ||
                is_hex_colour(first_colour_line(text_of(data)), 8);
     },
     recognised_by::text, nullptr,
     [](whole_data data) { return read_hex_lines({text_of(data)}, palette_kind::paint_net); },
     nullptr},
    {palette_kind::aseprite, "Aseprite palette", "Aseprite", ".ase .aseprite",
     [](whole_data data, std::string_view) { return is_aseprite(data); }, recognised_by::content,
     starts_as_aseprite, read_aseprite, nullptr},
    {palette_kind::swatch_exchange, "Adobe swatch exchange file", "Adobe ASE", ".ase",
     [](whole_data data, std::string_view) { return is_swatch_exchange(data); },
     recognised_by::content, starts_as_swatch_exchange, read_swatch_exchange, nullptr},
    {palette_kind::riff, "RIFF palette", "RIFF PAL", ".pal",
     [](whole_data data, std::string_view) { return is_riff_palette(data); },
     recognised_by::content, [](whole_data start) { return is_riff_palette(start); },
     read_riff_palette, nullptr},
    {palette_kind::animator_pro, "Animator Pro COL palette", "Animator Pro COL", ".col",
     [](whole_data data, std::string_view) { return is_animator_pro(data); },
     recognised_by::content, nullptr, read_animator_pro, nullptr},
    {palette_kind::png, "PNG palette", "PNG", ".png",
     [](whole_data data, std::string_view) { return looks_like_png(data); }, recognised_by::content,
     looks_like_png, nullptr, nullptr},
    {palette_kind::animator, "Animator COL palette", "Animator COL", ".col", is_animator,
     recognised_by::length, nullptr, read_animator, nullptr},
    {palette_kind::raw_rgb, "raw RGB palette", "raw 768-byte RGB", ".raw .pal",
     [](whole_data data, std::string_view) { return data.size() == rgb_bytes; },
     recognised_by::length, nullptr,
     [](whole_data data) { return read_rgb(data, palette_colours, palette_kind::raw_rgb); },
     nullptr},
    {palette_kind::mas, "MAS palette", "MAS", ".mas",
     [](whole_data data, std::string_view) { return data.size() == palette_block_bytes; },
     recognised_by::length, nullptr, read_mas_file, mas_file_bytes},
};

// A name's ending, lower-cased: ".gpl".
std::string ending_of(std::string_view name) {
    const std::size_t slash = name.find_last_of("/\\");
    const std::string_view file = slash == std::string_view::npos ? name : name.substr(slash + 1);
    const std::size_t dot = file.rfind('.');
    if (dot == std::string_view::npos || dot == 0) return {};
    std::string ending(file.substr(dot));
    for (char& c : ending) c = c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c;
    return ending;
}

// The first of a row's usual endings: the one zukpal writes.
std::string_view written_ending(const palette_kind_row& row) {
    return row.extensions.substr(0, row.extensions.find(' '));
}

bool is_written(const palette_kind_row& row) {
    return row.write != nullptr || row.kind == palette_kind::png;
}

}  // namespace

const palette_kind_row& row_of(palette_kind kind) {
    for (const palette_kind_row& row : kinds) {
        if (row.kind == kind) return row;
    }
    // A reference cannot be null, so a kind without a row would get the GIMP one.
    return kinds[0];
}

std::span<const palette_kind_row> palette_kinds() { return kinds; }

const palette_kind_row* recognised_kind(std::span<const std::uint8_t> data, std::string_view name) {
    const bool text = is_text(text_of(data));
    for (const recognised_by by :
         {recognised_by::text, recognised_by::content, recognised_by::length}) {
        if (by == recognised_by::text && !text) continue;
        for (const palette_kind_row& row : kinds) {
            if (row.by == by && row.recognises(data, name)) return &row;
        }
    }
    return nullptr;
}
const palette_kind_row* written_kind(std::string_view name) {
    const std::string ending = ending_of(name);
    if (ending.empty()) return nullptr;
    for (const palette_kind_row& row : kinds) {
        if (is_written(row) && written_ending(row) == ending) return &row;
    }
    return nullptr;
}

std::string_view written_ending_of(const palette_kind_row& row) {
    return is_written(row) ? written_ending(row) : std::string_view();
}

std::string written_endings() {
    std::vector<const palette_kind_row*> rows;
    for (const palette_kind_row& row : kinds) {
        if (is_written(row)) rows.push_back(&row);
    }
    std::string text;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (i > 0) text += i + 1 == rows.size() ? " or " : ", ";
        text += written_ending(*rows[i]);
        if (rows[i]->kind == palette_kind::jasc) text += " (JASC-PAL)";
    }
    return text;
}

// Matches a prefix, so the start of a file is enough and a longer first line still counts:
// "JASC-PAL 2" is named here, while recognised_kind wants the line exact.
const palette_kind_row* kind_by_start(std::span<const std::uint8_t> start) {
    for (const palette_kind_row& row : kinds) {
        if (row.starts_as != nullptr && row.starts_as(start)) return &row;
    }
    return nullptr;
}

std::string usage_names() {
    std::string names;
    for (std::size_t i = 0; i < std::size(kinds); ++i) {
        if (i > 0) names += i + 1 == std::size(kinds) ? " or " : ", ";
        names += kinds[i].usage_name;
    }
    return names;
}

// Length alone does not settle it: 1543 bytes that begin like a text kind or a PNG go to that
// kind's row, and the answer is false.
bool is_mas_palette_file(std::span<const std::uint8_t> data) {
    const palette_kind_row* row = recognised_kind(data);
    return row != nullptr && row->kind == palette_kind::mas &&
           read_mas_file(data).fault == import_fault::none;
}

import_result import_palette(std::span<const std::uint8_t> data, std::string_view name,
                             colour_limit limit) {
    const palette_kind_row* row = recognised_kind(data, name);
    if (row != nullptr && row->read != nullptr) {
        import_result result = row->read(data);
        limit_colours(result, limit);
        return result;
    }
    import_result unknown;
    unknown.fault = import_fault::unknown_format;
    return unknown;
}

void limit_colours(import_result& result, colour_limit limit) {
    if (limit == colour_limit::any || result.beyond.empty() || result.fault != import_fault::none) {
        return;
    }
    result.fault = import_fault::too_many_colours;
    result.line = result.beyond_line;
}

namespace {

void add_six_bit(import_result& result, colour c) {
    if (result.count < palette_colours) {
        result.colours[static_cast<std::size_t>(result.count++)] = c;
    } else {
        result.beyond.push_back(c);
    }
}

}  // namespace

void add_colour(import_result& result, long red, long green, long blue) {
    for (const long value : {red, green, blue}) {
        if (value < 0 || value > 255) {
            result.fault = import_fault::value_out_of_range;
            result.value = value;
            return;
        }
    }
    // 8 bits to 6: exact for values saved as v*4, by bit replication or by rounding.
    add_six_bit(result, {static_cast<std::uint8_t>(red >> 2), static_cast<std::uint8_t>(green >> 2),
                         static_cast<std::uint8_t>(blue >> 2)});
}

void add_six_bit_colour(import_result& result, std::uint8_t red, std::uint8_t green,
                        std::uint8_t blue) {
    if (red > 63 || green > 63 || blue > 63) {
        result.fault = import_fault::above_six_bits;
        result.value = result.count + static_cast<long>(result.beyond.size());
        return;
    }
    add_six_bit(result, {red, green, blue});
}

import_result damaged_palette(palette_kind kind, const char* reason) {
    import_result result;
    result.kind = kind;
    result.fault = import_fault::damaged;
    result.text = reason;
    return result;
}

std::vector<colour> colours_read(const import_result& result) {
    std::vector<colour> all(result.colours.begin(), result.colours.begin() + result.count);
    all.insert(all.end(), result.beyond.begin(), result.beyond.end());
    return all;
}

std::string gimp_palette_text(std::span<const colour> colours, const std::string& name) {
    std::string text = "GIMP Palette\nName: " + name + "\nColumns: 16\n#\n";
    char line[64];
    for (std::size_t i = 0; i < colours.size(); ++i) {
        std::snprintf(line, sizeof line, "%3d %3d %3d\tindex %zu\n", eight_bit(colours[i].red),
                      eight_bit(colours[i].green), eight_bit(colours[i].blue), i);
        text += line;
    }
    return text;
}

int first_entry_above_six_bits(const palette& colours) {
    for (std::size_t i = 0; i < colours.size(); ++i) {
        if (colours[i].red > 63 || colours[i].green > 63 || colours[i].blue > 63)
            return static_cast<int>(i);
    }
    return -1;
}

}  // namespace zuk
