// Palette files of other programs, read into a master palette and written
// from one. The palette of a PNG file is read by pictures/png_palette.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "palette/palette.h"

namespace zuk {

enum class palette_format { gimp, jasc, act, raw_rgb, mas, png, hex, paint_net };

const char* format_name(palette_format format);

enum class import_fault {
    none,
    unknown_format,      // no format recognised
    bad_colour_line,     // a colour line is not three numbers
    value_out_of_range,  // an 8-bit value above 255 (value)
    too_many_colours,    // more than 256 colours
    bad_version,         // JASC-PAL: the version line is not 0100
    bad_count,           // JASC-PAL or ACT: the count is not 1 to 256 (text)
    missing_colours,     // JASC-PAL: fewer colour lines than the count (value)
    extra_colours,       // JASC-PAL: more colour lines than the count
    above_six_bits,      // MAS: a component above 63 (entry)
    bad_hex_colour,      // Lospec HEX or Paint.NET: a line is not one colour in hex digits
    bad_png,             // PNG: not a readable PNG file (text: the reason)
    png_too_large,       // PNG: larger than the largest picture read (width x height)
    no_colours,          // a text palette without a colour line
};

struct import_result {
    import_fault fault = import_fault::none;
    palette_format format = palette_format::raw_rgb;
    palette colours{};  // padded with black after `count` colours
    int count = 0;
    int line = 0;    // the line of a fault in a text format, else 0
    long value = 0;  // the value, entry or count that a fault names
    std::string
        text;  // a count that is not one, as the file gives it; why a PNG file is not readable
    std::uint32_t width = 0, height = 0;  // of a PNG image too large to read
};

// The file starts with the PNG signature.
bool looks_like_png(std::span<const std::uint8_t> data);

// Another program's palette, told by how a file begins: the GIMP or JASC-PAL
// header (after an optional UTF-8 byte-order mark), or the PNG signature.
enum class foreign_palette { none, gimp, jasc, png };
foreign_palette foreign_palette_kind(std::span<const std::uint8_t> start);

// What a whole palette file is, as import recognises it: the text formats
// by their first line (after an optional UTF-8 byte-order mark), PNG by its
// signature, the others by their exact length. A Lospec HEX file's first
// line is a colour, RRGGBB; a Paint.NET palette's is a ';' comment or a
// colour, AARRGGBB.
enum class palette_file_kind { gimp, jasc, png, hex, paint_net, mas, act, raw_rgb, unknown };
palette_file_kind palette_file_kind_of(std::span<const std::uint8_t> data);

// The one definition of a MAS palette file: exactly one palette block (1543
// bytes), of no other kind, with every colour value 0-63.
bool is_mas_palette_file(std::span<const std::uint8_t> data);

// Reads any format but PNG, recognised by content: a GIMP or JASC-PAL text
// header, a first line of hex digits (Lospec HEX, Paint.NET), or the exact length of a MAS palette
// file (1543), an Adobe colour table with its count (772) or raw RGB triples (768, also a plain ACT
// file). 8-bit values become 6-bit ones by v >> 2.
import_result import_palette(std::span<const std::uint8_t> data);

// Collects 8-bit RGB triples into a result, as every 8-bit format does.
void add_colour(import_result& result, long red, long green, long blue);

// A GIMP palette of the 256 colours, 6-bit values widened to 8 bits by bit
// replication, so that 63 becomes 255 and importing it gives them back.
std::string gimp_palette_text(const palette& colours, const std::string& name);

// The entry with a component above 63, or -1 when there is none.
int first_entry_above_six_bits(const palette& colours);

}  // namespace zuk
