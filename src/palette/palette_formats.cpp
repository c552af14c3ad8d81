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
namespace {

constexpr std::size_t rgb_bytes = palette_colours * 3;
constexpr std::size_t act_bytes = rgb_bytes + 4;  // count and transparent index

std::string_view as_text(std::span<const std::uint8_t> data) {
    return {reinterpret_cast<const char*>(data.data()), data.size()};
}

// A UTF-8 byte-order mark, which some editors put before the first line.
std::string_view without_byte_order_mark(std::string_view text) {
    return text.starts_with("\xEF\xBB\xBF") ? text.substr(3) : text;
}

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
    return result.fault == import_fault::none;
}

import_result read_gimp(line_reader lines) {
    import_result result;
    result.format = palette_format::gimp;
    std::string_view line;
    lines.next(line);  // the header
    while (lines.next(line)) {
        line = trim(line);
        if (line.empty() || line.front() == '#' || line.starts_with("Name:") || line.starts_with("Columns:")) {
            continue;
        }
        if (!read_colour_line(result, line, lines.number, true)) return result;
    }
    if (result.count == 0) result.fault = import_fault::no_colours;
    return result;
}

import_result read_jasc(line_reader lines) {
    import_result result;
    result.format = palette_format::jasc;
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
    if (error != std::errc() || rest != end || count < 1 || count > palette_colours) {
        result.fault = import_fault::bad_count;
        result.line = 3;
        result.text = count_text.empty() ? "none" : std::string(count_text.substr(0, 32));
        return result;
    }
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

import_result read_rgb(std::span<const std::uint8_t> data, std::size_t count, palette_format format) {
    import_result result;
    result.format = format;
    for (std::size_t i = 0; i < count; ++i) add_colour(result, data[3 * i], data[3 * i + 1], data[3 * i + 2]);
    return result;
}

import_result read_act(std::span<const std::uint8_t> data) {
    const long count = data[rgb_bytes] << 8 | data[rgb_bytes + 1];
    if (count < 1 || count > palette_colours) {
        import_result result;
        result.format = palette_format::act;
        result.fault = import_fault::bad_count;
        result.text = std::to_string(count);
        return result;
    }
    return read_rgb(data, static_cast<std::size_t>(count), palette_format::act);
}

import_result read_mas_file(std::span<const std::uint8_t> data) {
    import_result result;
    result.format = palette_format::mas;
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
import_result read_hex_lines(line_reader lines, palette_format format) {
    import_result result;
    result.format = format;
    const std::size_t digits = format == palette_format::hex ? 6 : 8;
    std::string_view line;
    while (lines.next(line)) {
        line = trim(line);
        if (line.empty() || (format == palette_format::paint_net && line.front() == ';')) continue;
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
    }
    if (result.count == 0) result.fault = import_fault::no_colours;
    return result;
}

}  // namespace

const char* format_name(palette_format format) {
    switch (format) {
        case palette_format::gimp:
            return "GIMP palette";
        case palette_format::jasc:
            return "JASC-PAL palette";
        case palette_format::act:
            return "Adobe colour table";
        case palette_format::raw_rgb:
            return "raw RGB palette";
        case palette_format::mas:
            return "MAS palette";
        case palette_format::png:
            return "PNG palette";
        case palette_format::hex:
            return "Lospec HEX palette";
        case palette_format::paint_net:
            return "Paint.NET palette";
    }
    return "palette";
}

bool looks_like_png(std::span<const std::uint8_t> data) {
    static constexpr std::uint8_t signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    return data.size() >= sizeof signature && std::equal(std::begin(signature), std::end(signature), data.begin());
}

foreign_palette foreign_palette_kind(std::span<const std::uint8_t> start) {
    if (looks_like_png(start)) return foreign_palette::png;
    const std::string_view text = without_byte_order_mark(as_text(start));
    if (text.starts_with("GIMP Palette")) return foreign_palette::gimp;
    if (text.starts_with("JASC-PAL")) return foreign_palette::jasc;
    return foreign_palette::none;
}

void add_colour(import_result& result, long red, long green, long blue) {
    if (result.count == palette_colours) {
        result.fault = import_fault::too_many_colours;
        return;
    }
    for (const long value : {red, green, blue}) {
        if (value < 0 || value > 255) {
            result.fault = import_fault::value_out_of_range;
            result.value = value;
            return;
        }
    }
    // 8 bits to 6: exact for values saved as v*4, by bit replication or by rounding.
    result.colours[static_cast<std::size_t>(result.count++)] = {static_cast<std::uint8_t>(red >> 2),
                                                               static_cast<std::uint8_t>(green >> 2),
                                                               static_cast<std::uint8_t>(blue >> 2)};
}

palette_file_kind palette_file_kind_of(std::span<const std::uint8_t> data) {
    const std::string_view header = first_line(without_byte_order_mark(as_text(data)));
    if (header == "GIMP Palette") return palette_file_kind::gimp;
    if (header == "JASC-PAL") return palette_file_kind::jasc;
    if (is_hex_colour(header, 6)) return palette_file_kind::hex;
    if (header.starts_with(';') || is_hex_colour(header, 8)) return palette_file_kind::paint_net;
    if (looks_like_png(data)) return palette_file_kind::png;
    switch (data.size()) {
        case palette_block_bytes:
            return palette_file_kind::mas;
        case act_bytes:
            return palette_file_kind::act;
        case rgb_bytes:
            return palette_file_kind::raw_rgb;
        default:
            return palette_file_kind::unknown;
    }
}

bool is_mas_palette_file(std::span<const std::uint8_t> data) {
    return palette_file_kind_of(data) == palette_file_kind::mas && read_mas_file(data).fault == import_fault::none;
}

import_result import_palette(std::span<const std::uint8_t> data) {
    const std::string_view text = without_byte_order_mark(as_text(data));
    switch (palette_file_kind_of(data)) {
        case palette_file_kind::gimp:
            return read_gimp({text});
        case palette_file_kind::jasc:
            return read_jasc({text});
        case palette_file_kind::hex:
            return read_hex_lines({text}, palette_format::hex);
        case palette_file_kind::paint_net:
            return read_hex_lines({text}, palette_format::paint_net);
        case palette_file_kind::mas:
            return read_mas_file(data);
        case palette_file_kind::act:
            return read_act(data);
        case palette_file_kind::raw_rgb:
            return read_rgb(data, palette_colours, palette_format::raw_rgb);
        case palette_file_kind::png:
        case palette_file_kind::unknown:
            break;
    }
    import_result unknown;
    unknown.fault = import_fault::unknown_format;
    return unknown;
}

std::string gimp_palette_text(const palette& colours, const std::string& name) {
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
        if (colours[i].red > 63 || colours[i].green > 63 || colours[i].blue > 63) return static_cast<int>(i);
    }
    return -1;
}

}  // namespace zuk
