#include "palette/palette_formats.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "test_fixtures.h"

namespace zuk {
namespace {

using testing::bytes;

using testing::text;

// 256 "R G B" lines of the 8-bit values of a 6-bit palette, saved as v * 4.
std::string rgb_lines(const palette& colours, int count, const char* suffix = "") {
    // Times 4 leaves the low two bits zero, so 63 is written as 252 rather than 255; the import
    // has to give 63 for either.
    std::string lines;
    for (int i = 0; i < count; ++i) {
        const colour& c = colours[static_cast<std::size_t>(i)];
        lines += std::to_string(c.red * 4) + " " + std::to_string(c.green * 4) + " " +
                 std::to_string(c.blue * 4) + suffix + "\n";
    }
    return lines;
}

bytes rgb_bytes(const palette& colours, int count) {
    bytes data;
    for (int i = 0; i < count; ++i) {
        const colour& c = colours[static_cast<std::size_t>(i)];
        // Bit replication: the low two bits are not zero, and are dropped.
        data.insert(data.end(), {eight_bit(c.red), eight_bit(c.green), eight_bit(c.blue)});
    }
    return data;
}

// Fields of the binary kinds, each in the byte order its file uses.
void put_le(bytes& out, std::uint32_t value, int size) {
    for (int i = 0; i < size; ++i) out.push_back(static_cast<unsigned char>(value >> (8 * i)));
}
void put_be(bytes& out, std::uint32_t value, int size) {
    for (int i = size - 1; i >= 0; --i) out.push_back(static_cast<unsigned char>(value >> (8 * i)));
}

// An Aseprite file of one frame holding `chunks` (each a type and its body).
bytes aseprite_file(const std::vector<std::pair<std::uint16_t, bytes>>& chunks) {
    bytes frame;
    for (const auto& [type, body] : chunks) {
        put_le(frame, static_cast<std::uint32_t>(6 + body.size()), 4);  // chunk size
        put_le(frame, type, 2);                                         // chunk type
        frame.insert(frame.end(), body.begin(), body.end());
    }
    bytes file;
    put_le(file, static_cast<std::uint32_t>(128 + 16 + frame.size()), 4);  // file size
    put_le(file, 0xA5E0, 2);                                               // magic
    put_le(file, 1, 2);                                                    // frames
    put_le(file, 16, 2);                                                   // width
    put_le(file, 16, 2);                                                   // height
    put_le(file, 8, 2);                                                    // indexed
    file.resize(128, 0);                                                   // the rest of the header
    put_le(file, static_cast<std::uint32_t>(16 + frame.size()), 4);        // frame size
    put_le(file, 0xF1FA, 2);                                               // frame magic
    put_le(file, static_cast<std::uint32_t>(chunks.size()), 2);            // old chunk count
    put_le(file, 100, 2);                                                  // duration
    put_le(file, 0, 2);                                                    // reserved
    put_le(file, static_cast<std::uint32_t>(chunks.size()), 4);            // new chunk count
    file.insert(file.end(), frame.begin(), frame.end());
    return file;
}

// The new palette chunk's body: entries first to last of `size`, each colour
// as 8 bits; the second entry named.
bytes aseprite_palette_chunk(std::span<const colour> colours, std::uint32_t size,
                             std::uint32_t first, std::uint32_t last) {
    bytes body;
    put_le(body, size, 4);
    put_le(body, first, 4);
    put_le(body, last, 4);
    body.resize(body.size() + 8, 0);  // reserved
    for (std::uint32_t i = first; i <= last; ++i) {
        const colour& c = colours[i];
        const bool named = i == first + 1;
        put_le(body, named ? 1 : 0, 2);  // flags: 1, a name follows
        body.insert(body.end(), {eight_bit(c.red), eight_bit(c.green), eight_bit(c.blue), 255});
        if (named) {
            put_le(body, 4, 2);
            body.insert(body.end(), {'r', 'o', 's', 'e'});
        }
    }
    return body;
}

// An old palette chunk: one packet of `count` colours after skipping none.
bytes aseprite_old_chunk(const palette& colours, int count, bool six_bit) {
    bytes body;
    put_le(body, 1, 2);  // packets
    body.push_back(0);   // entries to skip
    body.push_back(static_cast<unsigned char>(count == 256 ? 0 : count));
    for (int i = 0; i < count; ++i) {
        const colour& c = colours[static_cast<std::size_t>(i)];
        for (const std::uint8_t v : {c.red, c.green, c.blue})
            body.push_back(six_bit ? v : eight_bit(v));
    }
    return body;
}

// An Adobe swatch exchange file: a group holding the swatches, each given
// as its model and its values.
bytes swatch_exchange_file(
    const std::vector<std::pair<std::string, std::vector<float>>>& swatches) {
    bytes file = text("ASEF");
    put_be(file, 1, 2);                                                // major version
    put_be(file, 0, 2);                                                // minor version
    put_be(file, static_cast<std::uint32_t>(swatches.size() + 2), 4);  // blocks
    put_be(file, 0xC001, 2);                                           // a group starts
    put_be(file, 2 + 4, 4);
    put_be(file, 2, 2);  // its name: "g" and its NUL
    put_be(file, 'g', 2);
    put_be(file, 0, 2);
    for (const auto& [model, values] : swatches) {
        bytes block;
        put_be(block, 2, 2);  // the name: "s" and its NUL
        put_be(block, 's', 2);
        put_be(block, 0, 2);
        const bytes model_bytes = text(model);
        block.insert(block.end(), model_bytes.begin(), model_bytes.end());
        for (const float v : values) put_be(block, std::bit_cast<std::uint32_t>(v), 4);
        put_be(block, 2, 2);  // a normal colour
        put_be(file, 0x0001, 2);
        put_be(file, static_cast<std::uint32_t>(block.size()), 4);
        file.insert(file.end(), block.begin(), block.end());
    }
    put_be(file, 0xC002, 2);  // the group ends
    put_be(file, 0, 4);
    return file;
}

// The first `count` colours as RGB swatches.
bytes ase_of(const palette& colours, int count) {
    std::vector<std::pair<std::string, std::vector<float>>> swatches;
    for (int i = 0; i < count; ++i) {
        const colour& c = colours[static_cast<std::size_t>(i)];
        swatches.push_back({"RGB ",
                            {static_cast<float>(eight_bit(c.red)) / 255.0f,
                             static_cast<float>(eight_bit(c.green)) / 255.0f,
                             static_cast<float>(eight_bit(c.blue)) / 255.0f}});
    }
    return swatch_exchange_file(swatches);
}

// A RIFF palette: a chunk the reader passes over, then the data chunk.
bytes riff_file(const palette& colours, int count) {
    bytes data;
    put_le(data, 0x0300, 2);  // version
    put_le(data, static_cast<std::uint32_t>(count), 2);
    for (int i = 0; i < count; ++i) {
        const colour& c = colours[static_cast<std::size_t>(i)];
        data.insert(data.end(), {eight_bit(c.red), eight_bit(c.green), eight_bit(c.blue), 0});
    }
    bytes file = text("RIFF");
    put_le(file, static_cast<std::uint32_t>(4 + 8 + 3 + 1 + 8 + data.size()), 4);
    const bytes pal = text("PAL info");
    file.insert(file.end(), pal.begin(), pal.end());
    put_le(file, 3, 4);  // an odd size, padded to an even one
    file.insert(file.end(), {'a', 'b', 'c', 0});
    const bytes name = text("data");
    file.insert(file.end(), name.begin(), name.end());
    put_le(file, static_cast<std::uint32_t>(data.size()), 4);
    file.insert(file.end(), data.begin(), data.end());
    return file;
}

// Animator Pro's COL file of `count` colours.
bytes animator_pro_file(const palette& colours, int count) {
    bytes file;
    put_le(file, static_cast<std::uint32_t>(8 + 3 * count), 4);  // the file's size
    put_le(file, 0xB123, 2);                                     // magic
    put_le(file, 0, 2);                                          // version
    const bytes rgb = rgb_bytes(colours, count);
    file.insert(file.end(), rgb.begin(), rgb.end());
    return file;
}

bytes six_bit_bytes(const palette& colours) {
    bytes data;
    for (const colour& c : colours) data.insert(data.end(), {c.red, c.green, c.blue});
    return data;
}

bytes without_last(bytes data, std::size_t count) {
    data.erase(data.end() - static_cast<std::ptrdiff_t>(count), data.end());
    return data;
}

// 300 different colours, more than a palette holds.
std::vector<colour> many_colours() {
    std::vector<colour> colours;
    for (int i = 0; i < 300; ++i)
        colours.push_back(
            {static_cast<std::uint8_t>(i % 64), static_cast<std::uint8_t>(i / 64), 9});
    return colours;
}

// The entries from count on stay black. The tests compare whole palettes, so this also checks that
// a short file leaves the rest of the imported palette at zero.
palette first(const palette& colours, int count) {
    palette padded{};
    std::copy_n(colours.begin(), count, padded.begin());
    return padded;
}

TEST(PaletteFormats, ReadsEachFormatWellFormedOrShort) {
    const palette p = testing::distinct_palette();
    bytes act = rgb_bytes(p, 256);
    act.insert(act.end(), {0x00, 0x10, 0xFF, 0xFF});  // 16 colours, no transparent index
    const struct {
        const char* what;
        bytes data;
        palette_kind kind;
        int count;
    } cases[] = {
        {"GIMP",
         text("GIMP Palette\nName: test\nColumns: 16\n#\n" + rgb_lines(p, 256, "\tUntitled")),
         palette_kind::gimp, 256},
        {"GIMP with CRLF and few colours",
         text("GIMP Palette\r\n# made by hand\r\n" + rgb_lines(p, 3)), palette_kind::gimp, 3},
        {"GIMP after a byte-order mark", text("\xEF\xBB\xBFGIMP Palette\n" + rgb_lines(p, 5)),
         palette_kind::gimp, 5},
        {"JASC-PAL", text("JASC-PAL\n0100\n256\n" + rgb_lines(p, 256)), palette_kind::jasc, 256},
        {"JASC-PAL after a byte-order mark",
         text("\xEF\xBB\xBFJASC-PAL\n0100\n1\n" + rgb_lines(p, 1)), palette_kind::jasc, 1},
        {"JASC-PAL short", text("JASC-PAL\r\n0100\r\n2\r\n" + rgb_lines(p, 2) + "\r\n"),
         palette_kind::jasc, 2},
        {"ACT with count", act, palette_kind::act, 16},
        {"raw RGB", rgb_bytes(p, 256), palette_kind::raw_rgb, 256},
        {"MAS", testing::palette_block_data(p, 0x12, 0x34), palette_kind::mas, 256},
        {"Aseprite, its palette chunk after a layer",
         aseprite_file({{0x2004, bytes(18, 0)}, {0x2019, aseprite_palette_chunk(p, 40, 0, 39)}}),
         palette_kind::aseprite, 40},
        {"Aseprite, the new chunk before the old ones",
         aseprite_file({{0x0004, aseprite_old_chunk(testing::reversed(p), 12, false)},
                        {0x2019, aseprite_palette_chunk(p, 12, 0, 11)}}),
         palette_kind::aseprite, 12},
        {"Aseprite, an old 8-bit chunk",
         aseprite_file({{0x0004, aseprite_old_chunk(p, 256, false)}}), palette_kind::aseprite, 256},
        {"Aseprite, an old 6-bit chunk", aseprite_file({{0x0011, aseprite_old_chunk(p, 7, true)}}),
         palette_kind::aseprite, 7},
        {"Adobe swatch exchange", ase_of(p, 9), palette_kind::swatch_exchange, 9},
        {"RIFF PAL", riff_file(p, 20), palette_kind::riff, 20},
        {"Animator Pro COL", animator_pro_file(p, 256), palette_kind::animator_pro, 256},
        {"Animator Pro COL, few colours", animator_pro_file(p, 3), palette_kind::animator_pro, 3},
    };
    for (const auto& c : cases) {
        const import_result result = import_palette(c.data);
        EXPECT_EQ(result.fault, import_fault::none) << c.what << ", line " << result.line;
        EXPECT_EQ(result.kind, c.kind) << c.what;
        EXPECT_EQ(result.count, c.count) << c.what;
        EXPECT_EQ(result.colours, first(p, c.count)) << c.what;
    }
}

TEST(PaletteFormats, RejectsLongAndMalformedFilesWithTheLine) {
    bytes act = rgb_bytes(testing::grey_ramp(), 256);
    act.insert(act.end(), {0x01, 0x01, 0xFF, 0xFF});  // a count of 257
    bytes act_count_0 = act;
    act_count_0[768] = act_count_0[769] = 0;
    bytes mas = testing::palette_block_data(testing::grey_ramp());
    mas[7 + 6 * 9 + 2] = 64;  // green of entry 9
    const struct {
        const char* what;
        bytes data;
        import_fault fault;
        int line;
        long value;
        std::string count = "";  // a bad count as the file gives it
    } cases[] = {
        {"GIMP, 257 colours",
         text("GIMP Palette\n" + rgb_lines(testing::grey_ramp(), 256) + "0 0 0\n"),
         import_fault::too_many_colours, 258, 0},
        {"GIMP, two values", text("GIMP Palette\n1 2 3\n4 5\n"), import_fault::bad_colour_line, 3,
         0},
        {"GIMP, not a number", text("GIMP Palette\n1 2 x3\n"), import_fault::bad_colour_line, 2, 0},
        {"GIMP, 256", text("GIMP Palette\n1 256 3\n"), import_fault::value_out_of_range, 2, 256},
        {"GIMP, negative", text("GIMP Palette\n1 2 -3\n"), import_fault::value_out_of_range, 2, -3},
        {"JASC-PAL, version", text("JASC-PAL\n0200\n1\n0 0 0\n"), import_fault::bad_version, 2, 0},
        {"JASC-PAL, count 0", text("JASC-PAL\n0100\n0\n"), import_fault::bad_count, 3, 0, "0"},
        {"JASC-PAL, count 300", text("JASC-PAL\n0100\n300\n"), import_fault::bad_count, 3, 0,
         "300"},
        {"JASC-PAL, a count past any number", text("JASC-PAL\n0100\n99999999999999999999\n"),
         import_fault::bad_count, 3, 0, "99999999999999999999"},
        {"JASC-PAL, no count", text("JASC-PAL\n0100\n"), import_fault::bad_count, 3, 0, "none"},
        {"GIMP, no colours", text("GIMP Palette\nName: empty\n#\n"), import_fault::no_colours, 0,
         0},
        {"GIMP, no lines at all", text("GIMP Palette"), import_fault::no_colours, 0, 0},
        {"JASC-PAL, fewer lines", text("JASC-PAL\n0100\n3\n0 0 0\n4 4 4\n"),
         import_fault::missing_colours, 0, 3},
        {"JASC-PAL, more lines", text("JASC-PAL\n0100\n1\n0 0 0\n4 4 4\n"),
         import_fault::extra_colours, 5, 0},
        {"JASC-PAL, a name after a colour", text("JASC-PAL\n0100\n1\n0 0 0 black\n"),
         import_fault::bad_colour_line, 4, 0},
        {"ACT, count 257", act, import_fault::bad_count, 0, 0, "257"},
        {"ACT, count 0", act_count_0, import_fault::bad_count, 0, 0, "0"},
        {"MAS, value 64", mas, import_fault::above_six_bits, 0, 9},
        {"Aseprite, no palette chunk", aseprite_file({{0x2004, bytes(18, 0)}}),
         import_fault::no_palette, 0, 0},
        {"Aseprite, cut inside its frame",
         without_last(
             aseprite_file({{0x2019, aseprite_palette_chunk(testing::grey_ramp(), 4, 0, 3)}}), 3),
         import_fault::damaged, 0, 0, "its first frame runs past the end of the file"},
        {"Aseprite, entries past its size",
         aseprite_file({{0x2019, aseprite_palette_chunk(testing::grey_ramp(), 4, 2, 5)}}),
         import_fault::damaged, 0, 0, "its palette chunk runs past its end"},
        {"Aseprite, 300 entries",
         aseprite_file({{0x2019, aseprite_palette_chunk(many_colours(), 300, 0, 299)}}),
         import_fault::too_many_colours, 0, 0},
        {"Adobe swatch exchange, a CMYK swatch",
         swatch_exchange_file({{"RGB ", {0, 0, 0}}, {"CMYK", {0, 0, 0, 1}}}),
         import_fault::unsupported_swatch, 0, 2, "CMYK"},
        {"Adobe swatch exchange, cut short", without_last(ase_of(testing::grey_ramp(), 3), 9),
         import_fault::damaged, 0, 0, "a block runs past the end of the file"},
        {"Adobe swatch exchange, no swatch", swatch_exchange_file({}), import_fault::no_colours, 0,
         0},
        {"RIFF PAL, a count past its data",
         [] {
             bytes riff = riff_file(testing::grey_ramp(), 4);
             riff[riff.size() - 4 * 4 - 2] = 5;
             return riff;
         }(),
         import_fault::damaged, 0, 0, "its data chunk is shorter than its count"},
        {"RIFF PAL, no data chunk", text("RIFFxxxxPAL "), import_fault::damaged, 0, 0,
         "it has no data chunk"},
        {"Animator Pro COL, half a colour",
         [] {
             bytes col = animator_pro_file(testing::grey_ramp(), 2);
             col.push_back(7);
             col[0] = static_cast<unsigned char>(col.size());
             return col;
         }(),
         import_fault::damaged, 0, 0, "its colours are not whole RGB triples"},
        {"767 bytes", bytes(767, 1), import_fault::unknown_format, 0, 0},
        {"empty", {}, import_fault::unknown_format, 0, 0},
        {"other text", text("hello\n"), import_fault::unknown_format, 0, 0},
    };
    for (const auto& c : cases) {
        const import_result result = import_palette(c.data);
        EXPECT_EQ(result.fault, c.fault) << c.what;
        EXPECT_EQ(result.line, c.line) << c.what;
        EXPECT_EQ(result.value, c.value) << c.what;
        EXPECT_EQ(result.text, c.count) << c.what;
    }
}

TEST(PaletteFormats, TellsAnotherProgramsPaletteByHowItBegins) {
    const struct {
        // A std::string and not a plain pointer, so that a case can begin with zero bytes. Seven
        // of them before the GIMP words must give no kind: the words count only at the start or
        // after a byte-order mark.
        std::string start;
        std::optional<palette_kind> kind;
    } cases[] = {
        {"GIMP Palette\nName: x\n", palette_kind::gimp},
        {"\xEF\xBB\xBFGIMP Palette", palette_kind::gimp},
        {"GIMP Pal", std::nullopt},
        {"JASC-PAL\r\n0100", palette_kind::jasc},
        {"\xEF\xBB\xBFJASC-PAL", palette_kind::jasc},
        {"\x89PNG\r\n\x1a\n\0\0", palette_kind::png},
        {std::string(7, '\0') + "GIMP Palette", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        // A null row means that no kind begins this way, and is turned into an empty optional to
        // compare with the table.
        const palette_kind_row* row = kind_by_start(text(c.start));
        EXPECT_EQ(row ? std::optional(row->kind) : std::nullopt, c.kind) << c.start;
    }
}

// A kind told by its content comes before one told by its length alone, so
// a text palette of exactly 768, 772 or 1543 bytes is read as text.
TEST(PaletteFormats, ContentTellsAKindBeforeLength) {
    for (const std::size_t size : {std::size_t{768}, std::size_t{772}, std::size_t{1543}}) {
        std::string hex;
        while (hex.size() + 7 <= size) hex += "0400fc\n";
        hex.resize(size, '\n');
        const import_result result = import_palette(text(hex));
        EXPECT_EQ(result.kind, palette_kind::hex) << size;
        EXPECT_EQ(result.fault, import_fault::none) << size;
        EXPECT_EQ(result.count, static_cast<int>(size / 7)) << size;
    }
    EXPECT_EQ(recognised_kind(bytes(772, 0))->kind, palette_kind::act);
    EXPECT_EQ(recognised_kind(bytes(771, 0)), nullptr);
    EXPECT_EQ(usage_names(),
              "GIMP, JASC-PAL, Adobe ACT, Lospec HEX, Paint.NET, Aseprite, Adobe ASE, RIFF PAL, "
              "Animator Pro COL, PNG, Animator COL, raw 768-byte RGB or MAS");
}

// A palette block, an ACT file or raw RGB whose first bytes are those a text
// kind begins with is still that binary kind: a text kind is only ever
// recognised in a file that is text.
TEST(PaletteFormats, ABinaryFileIsOfNoTextKindWhateverItBeginsWith) {
    const palette p = testing::distinct_palette();
    for (const std::string start : {"GIMP Pa", "JASC-PA", ";Paint.", "; a not", "\xEF\xBB\xBF;abc",
                                    "0400fc\n", "#0400fc", "FF0400f", "\n\n0400f"}) {
        bytes block = testing::palette_block_data(p);
        std::copy(start.begin(), start.end(), block.begin());
        bytes raw = rgb_bytes(p, 256);
        std::copy(start.begin(), start.end(), raw.begin());
        bytes act = raw;
        act.insert(act.end(), {0x01, 0x00, 0xFF, 0xFF});
        palette raw_colours = p;
        for (std::size_t i = 0; i < start.size(); ++i) {
            auto& c = raw_colours[i / 3];
            (i % 3 == 0   ? c.red
             : i % 3 == 1 ? c.green
                          : c.blue) =
                static_cast<std::uint8_t>(static_cast<unsigned char>(start[i]) >> 2);
        }
        for (const auto& [data, kind, colours] :
             {std::tuple(block, palette_kind::mas, p),
              std::tuple(raw, palette_kind::raw_rgb, raw_colours),
              std::tuple(act, palette_kind::act, raw_colours)}) {
            const import_result result = import_palette(data);
            const palette_kind_row* recognised = recognised_kind(data);
            EXPECT_STREQ(recognised ? recognised->name : "no kind", row_of(kind).name)
                << "'" << start << "' at the start of " << data.size() << " bytes";
            EXPECT_EQ(result.fault, import_fault::none) << start << ", " << data.size();
            EXPECT_TRUE(result.colours == colours) << start << ", " << data.size();
        }
    }
}

// Text is UTF-8 or Latin-1 without control bytes but tab, CR and LF; C1
// controls are control bytes in either.
TEST(PaletteFormats, ATextKindIsRecognisedOnlyInText) {
    const struct {
        std::string name;  // of the colour, in a GIMP palette's line
        bool text;
    } cases[] = {
        {"Caf\xC3\xA9 \xE2\x80\x94 \xF0\x9F\x8E\xA8", true},  // UTF-8: two and more bytes
        {"Caf\xE9", true},                                    // Latin-1
        {"tab\tand\r", true},
        {"\x1B[31m", false},
        {std::string("nul\0", 4), false},
        {"del\x7F", false},
        {"\xC2\x9B", false},  // U+009B, a C1 control in UTF-8
        {"\x9B", false},      // the same alone
        {"\xE2\x80", false},  // a sequence cut short, its last byte a C1 control
    };
    for (const auto& c : cases) {
        const import_result result = import_palette(text("GIMP Palette\n1 2 3 " + c.name + "\n"));
        EXPECT_EQ(result.fault, c.text ? import_fault::none : import_fault::unknown_format)
            << c.name;
    }
}

// What a hex palette pasted or saved by hand holds: '#', any line end, a
// byte-order mark, blank lines and comments. The first colour line's digits
// tell HEX from Paint.NET.
TEST(PaletteFormats, HexPalettesTakeWhatIsPasted) {
    const struct {
        const char* what;
        std::string text;
        palette_kind kind;
    } cases[] = {
        {"#RRGGBB", "#0400fc\n#08ff00\n", palette_kind::hex},
        {"some with #", "0400fc\n#08ff00", palette_kind::hex},
        {"CR line ends", "0400fc\r08ff00\r", palette_kind::hex},
        {"CR LF line ends", "0400fc\r\n08ff00\r\n", palette_kind::hex},
        {"a byte-order mark", "\xEF\xBB\xBF#0400fc\n08FF00\n", palette_kind::hex},
        {"blank lines", "\n\n  \n0400fc\n\n\t\n08ff00\n\n", palette_kind::hex},
        {"comments, then RRGGBB", "; made by hand\n0400fc\n08ff00\n", palette_kind::hex},
        {"AARRGGBB", "ff0400fc\nFF08ff00\n", palette_kind::paint_net},
        {"comments, then AARRGGBB", ";paint.net\r;\rff0400fc\r\rFF08ff00", palette_kind::paint_net},
    };
    for (const auto& c : cases) {
        const import_result result = import_palette(text(c.text));
        EXPECT_EQ(result.fault, import_fault::none) << c.what << ", line " << result.line;
        EXPECT_EQ(result.kind, c.kind) << c.what;
        EXPECT_EQ(result.count, 2) << c.what;
        EXPECT_EQ(result.colours[0], (colour{1, 0, 63})) << c.what;
        EXPECT_EQ(result.colours[1], (colour{2, 63, 0})) << c.what;
    }
    // A line of the other kind's digits, or a '#' before eight, is no colour of the kind.
    for (const auto& [data, line] :
         {std::pair("0400fc\nff08ff00\n", 2), std::pair("ff0400fc\r\n#08ff00", 2),
          std::pair("0400fc\n\r\n#ff08ff00\n", 3)}) {
        const import_result result = import_palette(text(data));
        EXPECT_EQ(result.fault, import_fault::bad_hex_colour) << data;
        EXPECT_EQ(result.line, line) << data;
    }
}

// The documents' lists of the kinds, each after the words "the palette
// kinds" in a comment, up to a blank line, a request of the man page or a
// tag of the page: each names every kind as the usage text does.
TEST(PaletteFormats, EveryListOfTheKindsInTheDocumentsNamesEveryKind) {
    const struct {
        const char* document;
        std::size_t lists;
    } documents[] = {{"docs/manual.md", 3}, {"man/zukpal.1.in", 1}, {"web/index.html", 1}};
    for (const auto& d : documents) {
        std::ifstream file(std::string(ZUK_SOURCE_DIR) + "/" + d.document, std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(file)),
                               std::istreambuf_iterator<char>());
        constexpr std::string_view marker = "the palette kinds";
        std::size_t lists = 0;
        for (std::size_t at = text.find(marker); at != std::string::npos;
             at = text.find(marker, at + 1)) {
            ++lists;
            // The list, from the marker on, its lines joined by single spaces.
            std::string list;
            std::size_t from = at + marker.size();
            for (bool first = true;; first = false) {
                const std::size_t end = std::min(text.find('\n', from), text.size());
                const std::string_view line = std::string_view(text).substr(from, end - from);
                const std::size_t word = line.find_first_not_of(' ');
                if (!first &&
                    (word == std::string_view::npos || line[word] == '.' || line[word] == '<')) {
                    break;
                }
                std::istringstream words{std::string(line)};
                for (std::string w; words >> w;) list += w + ' ';
                if (end == text.size()) break;
                from = end + 1;
            }
            for (const palette_kind_row& row : palette_kinds())
                EXPECT_NE(list.find(row.usage_name), std::string::npos)
                    << d.document << ", list " << lists << " leaves out " << row.usage_name << ":\n"
                    << list;
        }
        EXPECT_EQ(lists, d.lists) << d.document;
    }
}

TEST(PaletteFormats, ExportWidensByBitReplicationAndImportGivesItBack) {
    palette p = testing::distinct_palette();
    // The two ends and a small value show the widening: 63 becomes 255, 0 stays 0, and 1 becomes
    // 4, as its high bits are zero.
    p[0] = {63, 0, 1};
    const std::string exported = gimp_palette_text(p, "round");
    // The cut falls inside the second colour's line, so the header, one full line and the padding
    // to three columns are all compared.
    EXPECT_EQ(exported.substr(0, exported.find("index 1\n")),
              "GIMP Palette\nName: round\nColumns: 16\n#\n255   0   4\tindex 0\n  0   0  36\t");
    // Dropping the low two bits undoes the widening: 255 gives 63 and 4 gives 1, so the palette
    // must come back exactly.
    const import_result back = import_palette(text(exported));
    EXPECT_EQ(back.fault, import_fault::none);
    EXPECT_EQ(back.count, 256);
    EXPECT_EQ(back.colours, p);
}

// Kinds are told apart by what the file holds: a name helps only where the
// content cannot tell, for the 768 bytes of an old COL file.
TEST(PaletteFormats, KindsAreToldByTheirContentNotTheirName) {
    const palette p = testing::grey_ramp();
    const bytes aseprite = aseprite_file({{0x2019, aseprite_palette_chunk(p, 4, 0, 3)}});
    const bytes six_bit = six_bit_bytes(p);
    bytes six_bit_and_64 = six_bit;
    six_bit_and_64[100] = 64;
    const struct {
        bytes data;
        const char* name;
        palette_kind kind;
    } cases[] = {
        {aseprite, "sprite.ase", palette_kind::aseprite},
        {aseprite, "sprite.aseprite", palette_kind::aseprite},
        {ase_of(p, 4), "swatches.ase", palette_kind::swatch_exchange},
        {ase_of(p, 4), "swatches.aseprite", palette_kind::swatch_exchange},
        {riff_file(p, 4), "windows.pal", palette_kind::riff},
        {text("JASC-PAL\n0100\n1\n0 0 0\n"), "paint.pal", palette_kind::jasc},
        {animator_pro_file(p, 256), "anything.bin", palette_kind::animator_pro},
        {six_bit, "old.col", palette_kind::animator},
        {six_bit, "OLD.COL", palette_kind::animator},
        {six_bit, "old.pal", palette_kind::raw_rgb},
        {six_bit, "", palette_kind::raw_rgb},
        {six_bit_and_64, "old.col", palette_kind::raw_rgb},
    };
    for (const auto& c : cases) {
        const import_result result = import_palette(c.data, c.name);
        EXPECT_EQ(result.kind, c.kind) << c.name;
        EXPECT_EQ(result.fault, import_fault::none) << c.name;
    }
    // The old COL file's values are 6-bit already.
    EXPECT_EQ(import_palette(six_bit, "old.col").colours, p);
    // Grey swatches are grey; a value outside 0-1 is taken to its end.
    const import_result greys = import_palette(
        swatch_exchange_file({{"Gray", {0.5f}}, {"RGB ", {1.5f, -1.0f, 0.0f}}, {"Gray", {1.0f}}}));
    ASSERT_EQ(greys.count, 3);
    EXPECT_EQ(greys.colours[0], (colour{32, 32, 32}));
    EXPECT_EQ(greys.colours[1], (colour{63, 0, 0}));
    EXPECT_EQ(greys.colours[2], (colour{63, 63, 63}));
}

// A palette of more than 256 colours is refused, unless the reader takes
// them (palette --base), in the file's order.
TEST(PaletteFormats, ColoursPastTheLastEntryAreKeptWhenAsked) {
    const std::vector<colour> many = many_colours();
    std::string gpl = "GIMP Palette\n";
    for (const colour& c : many) {
        gpl += std::to_string(eight_bit(c.red)) + " " + std::to_string(eight_bit(c.green)) + " " +
               std::to_string(eight_bit(c.blue)) + "\n";
    }
    for (const bytes& data :
         {text(gpl), aseprite_file({{0x2019, aseprite_palette_chunk(many, 300, 0, 299)}})}) {
        const import_result refused = import_palette(data);
        EXPECT_EQ(refused.fault, import_fault::too_many_colours);
        const import_result taken = import_palette(data, "", colour_limit::any);
        EXPECT_EQ(taken.fault, import_fault::none);
        EXPECT_EQ(taken.count, 256);
        EXPECT_EQ(colours_read(taken), many);
    }
    EXPECT_EQ(import_palette(text(gpl)).line, 258);
}

// Every kind zukpal writes comes back through import as it went out, few
// colours or 256.
TEST(PaletteFormats, EachWrittenKindReadsBackTheSame) {
    const palette p = testing::distinct_palette();
    for (const char* name : {"out.mas", "OUT.GPL", "out.hex", "out.pal", "out.act"}) {
        const palette_kind_row* row = written_kind(name);
        ASSERT_NE(row, nullptr) << name;
        for (const int count : {5, 256}) {
            const std::string file =
                row->write(std::span(p).first(static_cast<std::size_t>(count)), "test");
            const import_result back = import_palette(text(file), name);
            EXPECT_EQ(back.fault, import_fault::none) << name;
            EXPECT_EQ(back.kind, row->kind) << name;
            // A MAS palette file always holds 256, black after the colours.
            EXPECT_EQ(back.count, row->kind == palette_kind::mas ? 256 : count) << name;
            EXPECT_EQ(back.colours, first(p, count)) << name;
        }
    }
    EXPECT_EQ(written_kind("strip.png")->kind, palette_kind::png);
    EXPECT_EQ(written_kind("notes.txt"), nullptr);
    EXPECT_EQ(written_kind("palette"), nullptr);
    EXPECT_EQ(written_kind("dir.gpl/palette"), nullptr);
    EXPECT_EQ(written_endings(), ".gpl, .pal (JASC-PAL), .act, .hex, .png or .mas");
}

}  // namespace
}  // namespace zuk
