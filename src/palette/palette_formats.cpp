// Palette formats, recognised by content:
//
//   format      recognised by                 colours
//   GIMP        first line "GIMP Palette"     lines "R G B [name]", 0-255; "Name:",
//                                             "Columns:" and "#" lines skipped
//   JASC-PAL    first line "JASC-PAL"         "0100", a count, then count lines "R G B"
//   Lospec HEX  first line RRGGBB             lines RRGGBB, hex digits; blank lines skipped
//   Paint.NET   first line ";..." or AARRGGBB  lines AARRGGBB, hex digits, the alpha
//                                             ignored; ";" lines and blank lines skipped
//   MAS         exactly 1543 bytes            a palette block, values 0-63
//   ACT         exactly 772 bytes             768 bytes of RGB, then a 16-bit
//                                             big-endian count and transparent index
//   raw RGB     exactly 768 bytes             256 RGB triples (also a plain ACT file)
#include "palette/palette_formats.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <string_view>

#include "palette/palette_block.h"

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

// The lines of a text, one at a time, numbered from 1: nothing is held but
// the place reached, however many lines the text has.
struct line_reader {
    std::string_view rest;
    int number = 0;

    // Takes the remainder when no line feed is left, so an unfinished last line is still read. A
    // line feed at the very end adds no empty line: "a\n" gives one line, "a\n\nb" three with the
    // middle one empty. At the end, line and number keep their values.
    bool next(std::string_view& line) {
        if (rest.empty()) return false;
        const std::size_t end = rest.find('\n');
        line = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        ++number;
        return true;
    }
};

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
    // Each take_number has shortened line, so only what follows the third number is left: "255 0 0
    // red" leaves " red", a name to GIMP and a fault in JASC-PAL.
    if (!names && !trim(line).empty()) {
        result.fault = import_fault::bad_colour_line;
        result.line = number;
        return false;
    }
    add_colour(result, rgb[0], rgb[1], rgb[2]);
    // The readers stop at the first fault, so one found here was just set by add_colour, which
    // knows no line numbers.
    if (result.fault != import_fault::none) result.line = number;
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

std::string_view first_line(std::string_view text) { return trim(text.substr(0, text.find('\n'))); }

bool is_hex_colour(std::string_view text, std::size_t digits) {
    return text.size() == digits && std::all_of(text.begin(), text.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
           });
}

// Lospec's HEX (RRGGBB a line) and Paint.NET's palette (AARRGGBB a line, ';' comments).
import_result read_hex_lines(line_reader lines, palette_kind format) {
    import_result result;
    result.kind = format;
    const std::size_t digits = format == palette_kind::hex ? 6 : 8;
    std::string_view line;
    while (lines.next(line)) {
        line = trim(line);
        // A ";" line is a comment to Paint.NET only; in Lospec HEX it goes on to fail as
        // bad_hex_colour.
        if (line.empty() || (format == palette_kind::paint_net && line.front() == ';')) continue;
        if (!is_hex_colour(line, digits)) {
            result.fault = import_fault::bad_hex_colour;
            result.line = lines.number;
            return result;
        }
        unsigned long value = 0;
        // The digits are checked above, so the conversion cannot fail. Starting at digits - 6
        // steps over the alpha: "FF336699" is read as 0x336699, giving 51, 102 and 153, which
        // add_colour stores as 12, 25 and 38.
        std::from_chars(line.data() + digits - 6, line.data() + digits, value, 16);
        add_colour(result, static_cast<long>(value >> 16 & 0xFF),
                   static_cast<long>(value >> 8 & 0xFF), static_cast<long>(value & 0xFF));
        if (result.fault != import_fault::none) {
            result.line = lines.number;
            return result;
        }
    }
    // A Paint.NET file can be recognised by a ";" line alone, so it may get here without a colour.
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

// Row order counts: usage_names lists the rows as they stand, and the searches return the first
// match. A null starts_as keeps a kind out of kind_by_start.
constexpr palette_kind_row kinds[] = {
    {palette_kind::gimp, "GIMP palette", "GIMP", ".gpl",
     [](std::span<const std::uint8_t> data) { return header_of(data) == "GIMP Palette"; }, false,
     [](std::span<const std::uint8_t> start) { return starts_with_text(start, "GIMP Palette"); },
     [](std::span<const std::uint8_t> data) { return read_gimp({text_of(data)}); },
     gimp_palette_text},
    {palette_kind::jasc, "JASC-PAL palette", "JASC-PAL", ".pal",
     [](std::span<const std::uint8_t> data) { return header_of(data) == "JASC-PAL"; }, false,
     [](std::span<const std::uint8_t> start) { return starts_with_text(start, "JASC-PAL"); },
     [](std::span<const std::uint8_t> data) { return read_jasc({text_of(data)}); }, nullptr},
    {palette_kind::act, "Adobe colour table", "Adobe colour table (ACT)", ".act",
     [](std::span<const std::uint8_t> data) { return data.size() == act_bytes; }, true, nullptr,
     read_act, nullptr},
    {palette_kind::hex, "Lospec HEX palette", "Lospec HEX", ".hex",
     [](std::span<const std::uint8_t> data) { return is_hex_colour(header_of(data), 6); }, false,
     nullptr,
     [](std::span<const std::uint8_t> data) {
         return read_hex_lines({text_of(data)}, palette_kind::hex);
     },
     nullptr},
    {palette_kind::paint_net, "Paint.NET palette", "Paint.NET", ".txt",
     [](std::span<const std::uint8_t> data) {
         const std::string_view header = header_of(data);
         return header.starts_with(';') || is_hex_colour(header, 8);
     },
     false, nullptr,
     [](std::span<const std::uint8_t> data) {
         return read_hex_lines({text_of(data)}, palette_kind::paint_net);
     },
     nullptr},
    {palette_kind::png, "PNG palette", "PNG", ".png", looks_like_png, false, looks_like_png,
     nullptr, nullptr},
    {palette_kind::raw_rgb, "raw RGB palette", "raw 768-byte RGB", ".raw .pal",
     [](std::span<const std::uint8_t> data) { return data.size() == rgb_bytes; }, true, nullptr,
     [](std::span<const std::uint8_t> data) {
         return read_rgb(data, palette_colours, palette_kind::raw_rgb);
     },
     nullptr},
    {palette_kind::mas, "MAS palette", "MAS", ".mas",
     [](std::span<const std::uint8_t> data) { return data.size() == palette_block_bytes; }, true,
     nullptr, read_mas_file, nullptr},
};

}  // namespace

const palette_kind_row& row_of(palette_kind kind) {
    for (const palette_kind_row& row : kinds) {
        if (row.kind == kind) return row;
    }
    // A reference cannot be null, so a kind without a row would get the GIMP one.
    return kinds[0];
}

const palette_kind_row* recognised_kind(std::span<const std::uint8_t> data) {
    // All content tests run before any length test, wherever the rows stand: a 772-byte text whose
    // first line is RRGGBB is Lospec HEX, although the ACT row comes earlier.
    for (const bool by_length : {false, true}) {
        for (const palette_kind_row& row : kinds) {
            if (row.by_length == by_length && row.recognises(data)) return &row;
        }
    }
    return nullptr;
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

import_result import_palette(std::span<const std::uint8_t> data) {
    const palette_kind_row* row = recognised_kind(data);
    // A PNG is recognised but its row has no reader, so it too ends as unknown_format.
    if (row != nullptr && row->read != nullptr) return row->read(data);
    import_result unknown;
    unknown.fault = import_fault::unknown_format;
    return unknown;
}

void add_colour(import_result& result, long red, long green, long blue) {
    // Fullness is tested before the values, so a 257th colour is too_many_colours whatever it
    // holds. On either fault nothing is stored and count stays.
    if (result.count == palette_colours) {
        result.fault = import_fault::too_many_colours;
        return;
    }
    // The check must come before the shift and the narrowing: 300 >> 2 is 75, which fits a byte
    // but is no 6-bit value.
    for (const long value : {red, green, blue}) {
        if (value < 0 || value > 255) {
            result.fault = import_fault::value_out_of_range;
            result.value = value;
            return;
        }
    }
    // 8 bits to 6: exact for values saved as v*4, by bit replication or by rounding.
    result.colours[static_cast<std::size_t>(result.count++)] = {
        static_cast<std::uint8_t>(red >> 2), static_cast<std::uint8_t>(green >> 2),
        static_cast<std::uint8_t>(blue >> 2)};
}

std::string gimp_palette_text(const palette& colours, const std::string& name) {
    std::string text = "GIMP Palette\nName: " + name + "\nColumns: 16\n#\n";
    char line[64];
    for (std::size_t i = 0; i < colours.size(); ++i) {
        // The tab and "index n" form the colour name that read_gimp allows. With three-digit
        // values a line has 22 characters, well within the buffer.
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
