#include "palette/palette_formats.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>

#include "archive_builder.h"

namespace zuk {
namespace {

using testing::bytes;

using testing::text;

// 256 "R G B" lines of the 8-bit values of a 6-bit palette, saved as v * 4.
std::string rgb_lines(const palette& colours, int count, const char* suffix = "") {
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
              "GIMP, JASC-PAL, Adobe ACT, Lospec HEX, Paint.NET, PNG, raw 768-byte RGB or MAS");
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
    p[0] = {63, 0, 1};
    const std::string exported = gimp_palette_text(p, "round");
    EXPECT_EQ(exported.substr(0, exported.find("index 1\n")),
              "GIMP Palette\nName: round\nColumns: 16\n#\n255   0   4\tindex 0\n  0   0  36\t");
    const import_result back = import_palette(text(exported));
    EXPECT_EQ(back.fault, import_fault::none);
    EXPECT_EQ(back.count, 256);
    EXPECT_EQ(back.colours, p);
}

}  // namespace
}  // namespace zuk
