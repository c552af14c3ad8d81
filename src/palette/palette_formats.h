// Palette files of other programs, read into a master palette and written
// from one. The palette of a PNG file is read by pictures/png_palette.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "palette/palette.h"

namespace zuk {

// The kinds of palette file, in the order the usage text names them.
enum class palette_kind {
    gimp,
    jasc,
    act,
    hex,
    paint_net,
    aseprite,
    swatch_exchange,  // Adobe's ASE
    riff,             // RIFF PAL
    animator_pro,     // a COL file with its header
    png,
    animator,  // a COL file of 768 bytes, 6-bit values
    raw_rgb,
    mas
};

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
    damaged,             // a binary palette file that is not whole (text: what is wrong)
    no_palette,          // an Aseprite file without a palette chunk in its first frame
    unsupported_swatch,  // an ASE swatch that is not RGB or grey (value: its number; text: model)
};

struct import_result {
    import_fault fault = import_fault::none;
    palette_kind kind = palette_kind::raw_rgb;
    palette colours{};  // padded with black after `count` colours
    int count = 0;
    int line = 0;    // the line of a fault in a text format, else 0
    long value = 0;  // the value, entry or count that a fault names
    std::string
        text;  // a count that is not one, as the file gives it; why a PNG file is not readable
    std::uint32_t width = 0, height = 0;  // of a PNG image too large to read
    // The colours after the 256th, which no palette holds: refused as
    // too_many_colours unless the reader takes them (palette --base).
    std::vector<colour> beyond;
    int beyond_line = 0;  // the line of the 257th colour in a text format
};

// Whether a read takes the colours after the 256th.
enum class colour_limit { at_most_256, any };

// Larger than any palette file, PNG images with a palette included.
inline constexpr std::size_t largest_palette_file = std::size_t{64} << 20;

// The file starts with the PNG signature.
bool looks_like_png(std::span<const std::uint8_t> data);

// How a kind is told: text kinds are tried first, and only in a file that
// is text (no control byte but tab, CR and LF, a UTF-8 byte-order mark
// dropped); then kinds told by their bytes; a kind told by its length alone
// only when no other is found.
enum class recognised_by { text, content, length };

// One kind of palette file: how it is named, recognised and read, and
// written when zukpal writes it. A new kind is its reader and one row.
struct palette_kind_row {
    palette_kind kind;
    const char* name;  // as import's line names it: "GIMP palette"
    // As the usage text, the unknown kind's message and the documents list
    // it: "GIMP".
    std::string_view usage_name;
    std::string_view extensions;  // the names its files usually end in
    // The whole file is of this kind, as import recognises it: by its
    // content, its name helping only where the content cannot tell (a
    // 768-byte COL file).
    bool (*recognises)(std::span<const std::uint8_t> data, std::string_view name);
    recognised_by by;
    // The file's first bytes say it is of this kind, whatever follows: how a
    // MAS palette file given as another program's is named (null: they can't).
    bool (*starts_as)(std::span<const std::uint8_t> start);
    // Null for PNG, which pictures/png_palette reads.
    import_result (*read)(std::span<const std::uint8_t> data);
    // Null where zukpal writes no file of this kind, and for PNG, which
    // pictures/png_palette writes. The bytes of a file of these colours.
    std::string (*write)(std::span<const colour> colours, const std::string& name);
};

const palette_kind_row& row_of(palette_kind kind);
// Every row, in the order the usage text names them.
std::span<const palette_kind_row> palette_kinds();
// The kind import takes the whole file for, or null; `name` is the file's
// name, as given.
const palette_kind_row* recognised_kind(std::span<const std::uint8_t> data,
                                        std::string_view name = {});
// The kind zukpal writes into a file of this name, by its ending (.mas,
// .gpl, .hex, .pal, .act, .png), or null.
const palette_kind_row* written_kind(std::string_view name);
// The endings written_kind knows, as a message lists them: ".mas, .gpl, ...".
std::string written_endings();
// The ending a file of this kind is written under (".gpl"), or empty when
// zukpal writes none.
std::string_view written_ending_of(const palette_kind_row& row);
// The kind the file's first bytes name, or null.
const palette_kind_row* kind_by_start(std::span<const std::uint8_t> start);
// The kinds as the usage and the unknown kind's message list them: "GIMP,
// JASC-PAL, ... or MAS".
std::string usage_names();

// The one definition of a MAS palette file: exactly one palette block (1543
// bytes), of no other kind, with every colour value 0-63.
bool is_mas_palette_file(std::span<const std::uint8_t> data);

// Reads any kind but PNG, recognised by content (8-bit values become 6-bit
// ones by v >> 2); unknown_format for a file of no kind. More than 256
// colours are refused unless `limit` takes them, in result.beyond.
import_result import_palette(std::span<const std::uint8_t> data, std::string_view name = {},
                             colour_limit limit = colour_limit::at_most_256);

// Refuses the colours after the 256th, as import does.
void limit_colours(import_result& result, colour_limit limit);

// Collects 8-bit RGB triples into a result, as every 8-bit format does;
// past 256 of them, into result.beyond.
void add_colour(import_result& result, long red, long green, long blue);
// The same for a 6-bit colour, as MAS and the older COL files hold them.
void add_six_bit_colour(import_result& result, std::uint8_t red, std::uint8_t green,
                        std::uint8_t blue);

// A binary palette file of this kind that is not whole, and why.
import_result damaged_palette(palette_kind kind, const char* reason);

// Every colour read, the 256 first and those beyond.
std::vector<colour> colours_read(const import_result& result);

// A GIMP palette of the colours, 6-bit values widened to 8 bits by bit
// replication, so that 63 becomes 255 and importing it gives them back.
std::string gimp_palette_text(std::span<const colour> colours, const std::string& name);

// The entry with a component above 63, or -1 when there is none.
int first_entry_above_six_bits(const palette& colours);

}  // namespace zuk
