// The page's commands: what the page shows comes from the same code as
// zukpal's report and preview, so it must say what they say.
#include "web/page_commands.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "archive_cases.h"
#include "console/exit_status.h"
#include "palette/ciede2000.h"
#include "palette/palette_formats.h"
#include "palette/srgb.h"
#include "pictures/preview_picture.h"
#include "png_files.h"
#include "scratch_dir.h"
#include "test_fixtures.h"
#include "tool_runs.h"

namespace zuk {
namespace {

using nlohmann::json;
using testing::archive_builder;
using testing::bytes;

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// (Put together with append: g++ 12 warns wrongly of "T" + ... + ".TIL".)
std::string tile_name(int n, const char* start, const char* end) {
    std::string name = start;
    name.append(std::to_string(n)).append(end);
    return name;
}

std::string joined(const json& cells) {
    std::string text;
    for (const json& cell : cells) text += cell.get<std::string>();
    return text;
}

// A record of page-index's OUT.bin, read back.
struct index_record {
    std::uint64_t offset = 0;
    std::int32_t size = 0;
    int kind = 0;
    std::string name;
    std::vector<std::pair<int, std::uint32_t>> uses;  // each index used, and how often
};

std::vector<index_record> index_records(const bytes& data) {
    std::vector<index_record> records;
    std::size_t at = 0;
    const auto number = [&](int size) {
        std::uint64_t value = 0;
        for (int i = 0; i < size; ++i) value |= std::uint64_t{data.at(at++)} << (8 * i);
        return value;
    };
    while (at < data.size()) {
        index_record r;
        r.offset = number(8);
        r.size = static_cast<std::int32_t>(number(4));
        r.kind = static_cast<int>(number(1));
        const std::size_t length = number(1);
        r.name.assign(data.begin() + static_cast<std::ptrdiff_t>(at),
                      data.begin() + static_cast<std::ptrdiff_t>(at + length));
        at += length;
        for (std::size_t used = number(2); used > 0; --used) {
            const int index = static_cast<int>(number(1));
            r.uses.emplace_back(index, static_cast<std::uint32_t>(number(4)));
        }
        records.push_back(r);
    }
    return records;
}

// The offsets of the records, as --at takes them.
std::string offsets_of(const std::vector<index_record>& records, std::size_t from,
                       std::size_t count) {
    std::string list;
    for (std::size_t i = from; i < from + count; ++i) {
        if (!list.empty()) list.push_back(',');
        list.append(std::to_string(records[i].offset));
    }
    return list;
}

class PageCommands : public ::testing::Test {
  protected:
    testing::scratch_dir dir;
    palette old_colours = testing::distinct_palette();
    // An archive of every kind of lump, a name in Latin-1 among them.
    std::string archive =
        dir.write("game.zuk", archive_builder()
                                  .lump("readme.txt", testing::text("hello"))
                                  .lump("palette.mas", testing::old_colours_block())
                                  .lump("hero.mxs", ramp(32, 5))
                                  .lump("floor.til", ramp(16, 1))
                                  .lump("fire.pal", ramp(17, 3))
                                  .lump("caf\xe9.mxs", ramp(9, 7))
                                  .build());
    std::string reversed = dir.write("reversed.mas", testing::reversed_palette_file());
    std::string sixteen = dir.write("sixteen.gpl", sixteen_colours());
    std::string answer = dir.path("answer.json");
    std::string pixels = dir.path("answer.rgba");
    std::string records = dir.path("answer.bin");
    std::string indices = dir.path("answer.idx");

    static bytes ramp(std::size_t count, int step) {
        bytes data(count);
        for (std::size_t i = 0; i < count; ++i)
            data[i] = static_cast<unsigned char>(i * static_cast<std::size_t>(step));
        return data;
    }

    static bytes sixteen_colours() {
        std::string text = "GIMP Palette\nName: sixteen\n#\n";
        for (int i = 0; i < 16; ++i) {
            text += std::to_string(i * 16) + " " + std::to_string(255 - i * 16) + " " +
                    std::to_string(i * 7) + "\tc\n";
        }
        return testing::text(text);
    }

    testing::run_result page(std::vector<std::string> arguments) {
        return testing::run_page_module(arguments);
    }

    json answered() const {
        const bytes text = testing::read_file(answer);
        return json::parse(text.begin(), text.end());
    }
};

TEST_F(PageCommands, TheReportsRowsAreZukpalReportsAndTheListsAreAsRead) {
    std::vector<int> all(256);
    for (int i = 0; i < 256; ++i) all[static_cast<std::size_t>(i)] = i;
    const struct {
        std::string palette_file;
        std::vector<std::string> options;
        std::vector<int> keep, targets;
        int count;
    } cases[] = {
        {reversed, {}, {}, all, 256},
        {sixteen, {"--keep", "0,255", "--targets", "0-3,9"}, {0, 255}, {0, 1, 2, 3, 9}, 16},
        {sixteen, {"--distance", "oklab"}, {}, all, 16},
    };
    for (const auto& c : cases) {
        std::vector<std::string> report_line = {"report", archive, c.palette_file};
        report_line.insert(report_line.end(), c.options.begin(), c.options.end());
        std::vector<std::string> page_line = {"page-report", archive, c.palette_file, answer};
        page_line.insert(page_line.end(), c.options.begin(), c.options.end());
        const testing::run_result cli = testing::run_zukpal(report_line);
        const testing::run_result shown = page(page_line);
        ASSERT_EQ(shown.status, 0) << shown.console;
        const json report = answered();

        // The header and the 256 rows follow the lines before them.
        std::vector<std::string> lines = lines_of(cli.console);
        const auto header = std::find(lines.begin(), lines.end(), joined(report["headings"]));
        ASSERT_NE(header, lines.end()) << cli.console;
        ASSERT_EQ(report["rows"].size(), 256u);
        for (std::size_t i = 0; i < 256; ++i) {
            const json& row = report["rows"][i];
            ASSERT_EQ(joined(row["cells"]), header[static_cast<std::ptrdiff_t>(i) + 1]) << i;
            EXPECT_EQ(row["old"], i);
            EXPECT_EQ(row["oldHex"], hex_text(old_colours[i]).data());
            EXPECT_NE(
                header[static_cast<std::ptrdiff_t>(i) + 1].find(row["newHex"].get<std::string>()),
                std::string::npos);
        }
        // The summary after the table is the answer's; the console is the
        // rest of the report's lines, those before the table and after the summary.
        const std::string summary = report["summary"]["text"];
        const std::size_t summary_lines = lines_of(summary).size();
        std::string rest;
        std::string after_table;
        for (auto l = lines.begin(); l != header; ++l) rest += *l + "\n";
        for (auto l = header + 257; l != lines.end(); ++l) {
            if (l < header + 257 + static_cast<std::ptrdiff_t>(summary_lines)) {
                after_table += *l + "\n";
            } else {
                rest += *l + "\n";
            }
        }
        EXPECT_EQ(summary, after_table);
        EXPECT_EQ(shown.console, rest);
        EXPECT_NE(summary.find("mean dE00 weighted by use"), std::string::npos);

        EXPECT_EQ(report["keep"].get<std::vector<int>>(), c.keep);
        EXPECT_EQ(report["targets"].get<std::vector<int>>(), c.targets);
        EXPECT_EQ(report["palette"]["count"], c.count);
        ASSERT_EQ(report["palette"]["colours"].size(), 256u);
    }
    // The new palette's colours, padding and all.
    ASSERT_EQ(page({"page-report", archive, sixteen, answer}).status, 0);
    const json colours = answered()["palette"]["colours"];
    EXPECT_EQ(colours[0], "#00ff00");
    EXPECT_EQ(colours[15], "#f30c69");  // 240 15 105 as 6 bits, widened again
    EXPECT_EQ(colours[16], "#000000");
}

TEST_F(PageCommands, TheArchiveIsCountedOnceForEveryReportOnIt) {
    // The index counts the whole archive's indices as the report does.
    ASSERT_EQ(page({"page-index", archive, answer, records}).status, 0);
    const std::vector<std::uint64_t> uses = answered()["uses"];
    ASSERT_EQ(page({"page-report", archive, sixteen, answer, "--keep", "5"}).status, 0);
    const json counted = answered();
    for (std::size_t i = 0; i < 256; ++i) ASSERT_EQ(counted["rows"][i]["uses"], uses[i]) << i;
    // Handed back, they make the same report without a walk; a file that is
    // no counts is counted again.
    bytes counts;
    for (const std::uint64_t n : uses) {
        for (int b = 0; b < 8; ++b) counts.push_back(static_cast<unsigned char>(n >> (8 * b)));
    }
    for (const bytes& handed : {counts, testing::text("no counts")}) {
        const std::string file = dir.write("uses.bin", handed);
        ASSERT_EQ(page({"page-report-again", archive, sixteen, answer, file, "--keep", "5"}).status,
                  0);
        EXPECT_EQ(answered(), counted);
    }
    // Counts that are not the archive's show that it was not read for them.
    bytes sevens(8 * 256, 0);
    for (std::size_t i = 0; i < 256; ++i) sevens[8 * i] = 7;
    ASSERT_EQ(page({"page-report-again", archive, sixteen, answer, dir.write("sevens.bin", sevens)})
                  .status,
              0);
    EXPECT_EQ(answered()["rows"][200]["uses"], 7);
    // A damaged archive is not walked again, so its counts are only ever an
    // earlier walk's: the page takes them from its index, which fails on it.
    bytes cut = testing::read_file(archive);
    cut.resize(1700);
    EXPECT_EQ(page({"page-index", dir.write("damaged.zuk", cut), answer, records}).status,
              exit_failed);
}

// A MAS lump, then 70 tiles of 16 bytes, each of one index, and a lump of
// 256 x 128 to be shrunk.
class PageOfLumps : public PageCommands {
  protected:
    bytes wide = wide_lump();
    std::string tiles = dir.write("tiles.zuk", tiles_archive(wide));

    static bytes wide_lump() {
        bytes wide(256 * 128);
        for (std::size_t i = 0; i < wide.size(); ++i)
            wide[i] = static_cast<unsigned char>(i % 256 / 4 + i / 256 / 4 * 64);
        return wide;
    }

    static bytes tiles_archive(const bytes& wide) {
        archive_builder built;
        built.lump("palette.mas", testing::old_colours_block());
        for (int n = 0; n < 70; ++n)
            built.lump(tile_name(n, "t", ".til"), bytes(16, static_cast<unsigned char>(n)));
        built.lump("wide.mxs", wide).lump("notes.txt", testing::text("x"));
        return built.build();
    }
};

TEST_F(PageOfLumps, TheIndexHoldsEveryColourIndexLumpWhereItIsWithTheIndicesItUses) {
    ASSERT_EQ(page({"page-index", tiles, answer, records}).status, 0);
    const json counts = answered();
    EXPECT_EQ(counts["found"], 71);
    EXPECT_EQ(counts["lumps"], 73);
    EXPECT_EQ(counts["kinds"],
              json::parse(R"({"master palette":1,"colour-index":71,"palette-index":0,"other":1})"));
    for (std::size_t i = 0; i < 256; ++i)
        EXPECT_EQ(counts["palette"][i], hex_text(old_colours[i]).data());

    const bytes archived = testing::read_file(tiles);
    const std::vector<index_record> listed = index_records(testing::read_file(records));
    ASSERT_EQ(listed.size(), 71u);
    for (std::size_t n = 0; n < 71; ++n) {
        const index_record& r = listed[n];
        const std::string name = n < 70 ? tile_name(static_cast<int>(n), "T", ".TIL") : "WIDE.MXS";
        EXPECT_EQ(r.name, name);
        EXPECT_EQ(r.kind, 1);
        EXPECT_EQ(r.size, n < 70 ? 16 : 256 * 128);
        // The lump's own name, in the case it is stored in, and its NUL begin at its offset.
        std::string stored = name;
        for (char& c : stored) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        stored.push_back('\0');
        ASSERT_LT(r.offset + stored.size(), archived.size());
        const auto first = archived.begin() + static_cast<std::ptrdiff_t>(r.offset);
        EXPECT_EQ(std::string(first, first + static_cast<std::ptrdiff_t>(stored.size())), stored);
        if (n < 70) {
            EXPECT_EQ(r.uses,
                      (std::vector<std::pair<int, std::uint32_t>>{{static_cast<int>(n), 16u}}));
        }
    }
    // The wide lump uses every index, each in a block of 4 x 4 pixels, in 8 of its blocks.
    const auto& wide_uses = listed[70].uses;
    ASSERT_EQ(wide_uses.size(), 256u);
    for (int i = 0; i < 256; ++i) {
        EXPECT_EQ(wide_uses[static_cast<std::size_t>(i)], std::make_pair(i, 128u)) << i;
    }
    // A PAL lump's header is no index of it.
    ASSERT_EQ(page({"page-index", archive, answer, records}).status, 0);
    const std::vector<index_record> mixed = index_records(testing::read_file(records));
    ASSERT_EQ(mixed.size(), 4u);
    EXPECT_EQ(mixed[2].name, "FIRE.PAL");
    EXPECT_EQ(mixed[2].kind, 2);
    std::uint32_t pal_indices = 0;
    for (const auto& used : mixed[2].uses) pal_indices += used.second;
    EXPECT_EQ(pal_indices, 10u);
}

TEST_F(PageOfLumps, APageIsTheLumpsAtItsOffsetsWithTheirShapesAndThumbnails) {
    ASSERT_EQ(page({"page-index", tiles, answer, records}).status, 0);
    const std::vector<index_record> listed = index_records(testing::read_file(records));
    const testing::run_result shown =
        page({"page-lumps", tiles, answer, pixels, "--at", offsets_of(listed, 65, 6), "--width",
              "T66.TIL=2", "--width", "WIDE.MXS=256"});
    ASSERT_EQ(shown.status, 0) << shown.console;
    // The shapes' lines are the preview's for the same lumps.
    const testing::run_result preview =
        testing::run_zukpal({"preview", tiles, reversed, "--png", dir.path("p.png"), "--from", "66",
                             "--width", "T66.TIL=2", "--width", "WIDE.MXS=256"});
    ASSERT_EQ(preview.status, 0) << preview.console;
    for (const std::string& line : lines_of(shown.console)) {
        EXPECT_NE(preview.console.find(line + "\n"), std::string::npos) << line;
    }
    const json shown_lumps = answered()["shown"];
    ASSERT_EQ(shown_lumps.size(), 6u);
    const bytes thumbnails = testing::read_file(pixels);
    std::size_t at = 0;
    for (std::size_t i = 0; i < 5; ++i) {
        const json& lump = shown_lumps[i];
        const std::string name = tile_name(static_cast<int>(65 + i), "T", ".TIL");
        EXPECT_EQ(lump["name"], name);
        EXPECT_EQ(lump["kind"], "colour-index");
        EXPECT_EQ(lump["size"], 16);
        const bool given = i == 1;
        EXPECT_EQ(lump["width"], given ? 2 : 4) << name;
        EXPECT_EQ(lump["guessed"], !given);
        EXPECT_EQ(lump["label"], name + (given ? ", 2 x 8" : ", 4 x 4 (width guessed)"));
        EXPECT_EQ(lump["thumbnail"], given ? json::array({2, 8}) : json::array({4, 4}));
        const colour c = old_colours[65 + i];
        for (std::size_t p = 0; p < 16; ++p, at += 4) {
            EXPECT_EQ(thumbnails[at], eight_bit(c.red));
            EXPECT_EQ(thumbnails[at + 1], eight_bit(c.green));
            EXPECT_EQ(thumbnails[at + 2], eight_bit(c.blue));
            EXPECT_EQ(thumbnails[at + 3], 255);
        }
    }
    // The wide lump, shrunk to 64 x 32: every fourth pixel of every fourth row.
    EXPECT_EQ(shown_lumps[5]["thumbnail"], json::array({64, 32}));
    ASSERT_EQ(thumbnails.size(), at + 64 * 32 * 4);
    for (std::size_t y = 0; y < 32; ++y) {
        for (std::size_t x = 0; x < 64; ++x) {
            const colour c = old_colours[wide[y * 4 * 256 + x * 4]];
            const std::size_t p = at + 4 * (y * 64 + x);
            ASSERT_EQ((colour{thumbnails[p], thumbnails[p + 1], thumbnails[p + 2]}),
                      (colour{eight_bit(c.red), eight_bit(c.green), eight_bit(c.blue)}))
                << x << ", " << y;
        }
    }
    // Any lumps in any order: as the page sorts them.
    ASSERT_EQ(page({"page-lumps", tiles, answer, pixels, "--at",
                    std::to_string(listed[70].offset) + "," + std::to_string(listed[3].offset)})
                  .status,
              0);
    EXPECT_EQ(answered()["shown"][0]["name"], "WIDE.MXS");
    EXPECT_EQ(answered()["shown"][1]["name"], "T3.TIL");
}

TEST_F(PageCommands, NamesGoBackByteForByte) {
    ASSERT_EQ(page({"page-index", archive, answer, records}).status, 0);
    const std::vector<index_record> listed = index_records(testing::read_file(records));
    ASSERT_EQ(listed.size(), 4u);
    EXPECT_EQ(listed[3].name, "CAF\xe9.MXS");
    ASSERT_EQ(
        page({"page-lumps", archive, answer, pixels, "--at", offsets_of(listed, 0, 4)}).status, 0);
    const json lumps = answered();
    ASSERT_EQ(lumps["shown"].size(), 4u);
    EXPECT_EQ(lumps["shown"][2]["kind"], "palette-index");
    EXPECT_EQ(lumps["shown"][2]["indexBytes"], 10);
    const json& latin = lumps["shown"][3];
    EXPECT_EQ(latin["name"], "CAF\xc3\xa9.MXS");  // 0xE9 as é
    EXPECT_EQ(latin["bytes"], "434146e92e4d5853");
    EXPECT_EQ(page({"page-art", archive, answer, pixels, indices, "--lump", "CAF\xe9.MXS"}).status,
              0);
    const json by_name = answered();
    EXPECT_EQ(by_name["indexBytes"], 9);
    // The lump read at its offset is the lump of its name.
    EXPECT_EQ(page({"page-art", archive, answer, pixels, indices, "--at", offsets_of(listed, 3, 1)})
                  .status,
              0);
    EXPECT_EQ(answered(), by_name);
}

TEST_F(PageCommands, ALumpsPixelsAreItsColoursBeforeAndAfterTheRemap) {
    // HERO.MXS at 5 wide: indices 0, 5, ... 155, six rows and two pixels; 10 is transparent.
    const testing::run_result shown =
        page({"page-lump", archive, reversed, answer, pixels, indices, "--lump", "hero.mxs",
              "--width", "5", "--transparent", "10"});
    ASSERT_EQ(shown.status, 0) << shown.console;
    EXPECT_EQ(shown.console, "HERO.MXS: 5 x 7, width given\n");
    const json lump = answered();
    EXPECT_EQ(lump["width"], 5);
    EXPECT_EQ(lump["rows"], 7);
    EXPECT_EQ(lump["drawnRows"], 7);
    const bytes rgba = testing::read_file(pixels);
    ASSERT_EQ(rgba.size(), 3u * 5 * 7 * 4);
    const palette new_colours = testing::reversed(old_colours);
    // Before, after, and the heat of each pixel's dE00.
    for (std::size_t third = 0; third < 3; ++third) {
        for (std::size_t p = 0; p < 35; ++p) {
            const std::uint8_t* got = &rgba[(third * 35 + p) * 4];
            if (p >= 32) {
                EXPECT_EQ(got[3], 0) << p;
                continue;
            }
            const std::size_t index = p * 5;
            const std::uint8_t grey =
                checker_grey(static_cast<std::uint32_t>(p % 5), static_cast<std::uint32_t>(p / 5));
            const colour c = third == 0 ? old_colours[index] : new_colours[255 - index];
            colour expected{eight_bit(c.red), eight_bit(c.green), eight_bit(c.blue)};
            if (third == 2) {
                std::uint8_t heat[3];
                heat_colour(colour_difference(old_colours[index], new_colours[255 - index]), heat);
                expected = {heat[0], heat[1], heat[2]};
            }
            if (index == 10) expected = {grey, grey, grey};
            EXPECT_EQ((colour{got[0], got[1], got[2]}), expected) << third << " " << p;
            EXPECT_EQ(got[3], 255);
        }
    }
    // Each pixel's old index, then its new one, as the remap writes it (the
    // transparent index as it was), and the dE00 of each pair once.
    const bytes written = testing::read_file(indices);
    ASSERT_EQ(written.size(), 2u * 32);
    const std::set<std::pair<int, int>> pairs_held = [&] {
        std::set<std::pair<int, int>> held;
        for (const json& pair : lump["pairs"]) {
            const int o = pair[0];
            const int n = pair[1];
            EXPECT_TRUE(held.emplace(o, n).second) << o << " " << n;
            EXPECT_NEAR(pair[2].get<double>(),
                        colour_difference(old_colours[static_cast<std::size_t>(o)],
                                          new_colours[static_cast<std::size_t>(n)]),
                        0.005);
        }
        return held;
    }();
    for (std::size_t p = 0; p < 32; ++p) {
        const int old_index = static_cast<int>(p * 5);
        const int new_index = old_index == 10 ? 10 : 255 - old_index;
        EXPECT_EQ(written[p], old_index);
        EXPECT_EQ(written[32 + p], new_index) << p;
        EXPECT_TRUE(pairs_held.contains({old_index, new_index})) << p;
    }
    EXPECT_EQ(pairs_held.size(), 32u);
    EXPECT_EQ(lump["dithered"], false);
    // The heat's legend: its colours are the heat image's.
    const json& heat = lump["heat"];
    EXPECT_EQ(heat["ticks"], json::parse("[0.0, 2.3, 5.0, 10.0, 20.0]"));
    EXPECT_EQ(heat["stops"].size(), 41u);
    for (const json& stop : heat["stops"]) {
        std::uint8_t c[3];
        heat_colour(stop[0].get<double>(), c);
        char hex[8];
        std::snprintf(hex, sizeof hex, "#%02x%02x%02x", c[0], c[1], c[2]);
        EXPECT_EQ(stop[1], hex) << stop[0];
    }
    EXPECT_EQ(heat["beyond"], "#ffffff");
    EXPECT_EQ(heat["caption"], heat_caption);
    // Before a new palette is chosen: the pixels and their indices before only.
    ASSERT_EQ(
        page({"page-art", archive, answer, pixels, indices, "--lump", "hero.mxs", "--width", "5"})
            .status,
        0);
    EXPECT_EQ(testing::read_file(pixels).size(), 5u * 7 * 4);
    EXPECT_EQ(testing::read_file(indices).size(), 32u);
    EXPECT_FALSE(answered().contains("pairs"));
}

TEST_F(PageCommands, ADitheredLumpIsDrawnAsTheDitheredRemapWritesIt) {
    // A tile of 16 x 16 in smooth greys, onto the sixteen colours: the dither
    // changes it from the nearest colours, and the page shows what remap wrote.
    bytes greys(256);
    for (std::size_t i = 0; i < greys.size(); ++i) greys[i] = static_cast<unsigned char>(i);
    palette ramp = testing::grey_ramp();
    const std::string tiles =
        dir.write("greys.zuk", archive_builder()
                                   .lump("palette.mas", testing::palette_block_data(ramp))
                                   .lump("grey.til", greys)
                                   .build());
    const std::string remapped = dir.path("remapped.zuk");
    const std::string art = dir.path("grey.png");
    for (const std::vector<std::string>& dither :
         {std::vector<std::string>{}, {"--dither=60"}, {"--dither-method", "search"}}) {
        std::vector<std::string> remap = {"remap",   tiles, sixteen,  remapped,
                                          "--width", "16",  "--force"};
        std::vector<std::string> shown = {"page-lump", tiles,    sixteen,    answer,    pixels,
                                          indices,     "--lump", "GREY.TIL", "--width", "16"};
        remap.insert(remap.end(), dither.begin(), dither.end());
        shown.insert(shown.end(), dither.begin(), dither.end());
        ASSERT_EQ(testing::run_zukpal(remap).status, 0);
        ASSERT_EQ(page(shown).status, 0);
        // A dithered lump's blurred dE00 beside its plain one, as the preview labels it.
        const json lump = answered();
        EXPECT_EQ(lump.contains("blurredDe00"), !dither.empty());
        ASSERT_EQ(
            testing::run_zukpal({"extract", remapped, "GREY.TIL", art, "--width", "16", "--force"})
                .status,
            0);
        rgb_picture written;
        ASSERT_TRUE(testing::read_png(art, written));
        const bytes rgba = testing::read_file(pixels);
        ASSERT_EQ(rgba.size(), 3u * 256 * 4);
        for (std::size_t p = 0; p < 256; ++p) {
            const std::uint8_t* after = &rgba[(256 + p) * 4];
            ASSERT_EQ((colour{after[0], after[1], after[2]}),
                      testing::pixel(written, static_cast<std::uint32_t>(p % 16),
                                     static_cast<std::uint32_t>(p / 16)))
                << (dither.empty() ? "nearest, " : "dithered, ") << p;
        }
    }
}

// The palette kinds as the page lists them: every kind import reads, and
// for each that zukpal writes, the ending under which export writes a file
// that import takes for that kind again.
TEST_F(PageCommands, ThePaletteKindsAreTheTablesAndEachWrittenOneReadsBack) {
    ASSERT_EQ(page({"page-kinds", answer}).status, 0);
    const json kinds = answered()["kinds"];
    ASSERT_EQ(kinds.size(), palette_kinds().size());
    std::set<std::string> written;
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        const palette_kind_row& row = palette_kinds()[i];
        EXPECT_EQ(kinds[i]["name"], row.name);
        EXPECT_EQ(kinds[i]["usage"], std::string(row.usage_name));
        if (kinds[i]["written"].is_null()) continue;
        const std::string ending = kinds[i]["written"].get<std::string>();
        written.insert(ending);
        const std::string out = dir.path("exported" + ending);
        const auto run = page({"export", reversed, out, "--force"});
        ASSERT_EQ(run.status, 0) << row.name << ": " << run.console;
        const palette_kind_row* read = recognised_kind(testing::read_file(out), out);
        ASSERT_NE(read, nullptr) << row.name;
        EXPECT_EQ(read->kind, row.kind) << row.name;
    }
    EXPECT_EQ(written, (std::set<std::string>{".gpl", ".pal", ".act", ".hex", ".png", ".mas"}));
}

TEST_F(PageCommands, AFaultIsSaidAsZukpalSaysIt) {
    const std::string png = dir.path("p.png");
    bytes cut = testing::read_file(archive);
    cut.resize(1700);
    const std::string damaged = dir.write("damaged.zuk", cut);
    const struct {
        std::vector<std::string> page, zukpal;
    } cases[] = {
        {{"page-report", archive, dir.path("none.gpl"), answer},
         {"report", archive, dir.path("none.gpl")}},
        {{"page-report", damaged, reversed, answer}, {"report", damaged, reversed}},
        {{"page-report", archive, reversed, answer, "--keep", "300"},
         {"report", archive, reversed, "--keep", "300"}},
        {{"page-lump", archive, reversed, answer, pixels, indices, "--lump", "sky.mxs"},
         {"preview", archive, reversed, "--png", png, "--lump", "sky.mxs"}},
        {{"page-lump", archive, reversed, answer, pixels, indices, "--lump", "hero.mxs", "--width",
          "0"},
         {"preview", archive, reversed, "--png", png, "--lump", "hero.mxs", "--width", "0"}},
        {{"page-art", archive, answer, pixels, indices, "--lump", "hero.mxs", "--transparent", "x"},
         {"preview", archive, reversed, "--png", png, "--lump", "hero.mxs", "--transparent", "x"}},
    };
    for (const auto& c : cases) {
        const testing::run_result shown = page(c.page);
        const testing::run_result cli = testing::run_zukpal(c.zukpal);
        EXPECT_EQ(shown.status, 1) << c.page[0];
        EXPECT_EQ(cli.status, 1) << c.zukpal[0];
        const std::string error = cli.console.substr(cli.console.find("ERROR: "));
        EXPECT_TRUE(shown.console.ends_with(error)) << shown.console << "\n" << cli.console;
        EXPECT_FALSE(testing::file_exists(answer));
    }
    // A lump is drawn once it is read: a fault after it is the report's to find.
    EXPECT_EQ(page({"page-lump", damaged, reversed, answer, pixels, indices, "--lump", "hero.mxs"})
                  .status,
              0);
    // An archive with no colour-index lump has an empty index.
    const std::string palettes = dir.write(
        "palettes.zuk", archive_builder().lump("p.mas", testing::old_colours_block()).build());
    ASSERT_EQ(page({"page-index", palettes, answer, records}).status, 0);
    EXPECT_EQ(answered()["found"], 0);
    EXPECT_TRUE(testing::read_file(records).empty());
}

// The page builds its own command lines; one that the parser refuses is said
// as zukpal says such a line, naming the page's command.
TEST_F(PageCommands, ALineTheParserRefusesIsSaidWithItsCommand) {
    const struct {
        std::vector<std::string> line;
        std::string said;
    } cases[] = {
        {{"page-report", archive, reversed, answer, "--strict"},
         "ERROR: page-report does not take --strict\n"},
        {{"page-report", archive}, "ERROR: page-report needs NEWPALETTE\n"},
        {{"page-report", archive, reversed, answer, "extra"},
         "ERROR: extra operand extra: page-report takes ARCHIVE NEWPALETTE OUT.json\n"},
    };
    for (const auto& c : cases) {
        const testing::run_result run = page(c.line);
        EXPECT_EQ(run.status, 2) << c.said;
        EXPECT_EQ(run.console, c.said);
    }
}

TEST_F(PageCommands, OffsetsThatNameNoColourIndexLumpAreRefused) {
    ASSERT_EQ(page({"page-index", archive, answer, records}).status, 0);
    const std::vector<index_record> listed = index_records(testing::read_file(records));
    const std::string hero = std::to_string(listed[0].offset);
    const struct {
        std::vector<std::string> line;
        std::string error;
    } cases[] = {
        // The first lump, readme.txt, holds no indices; one past the end holds nothing.
        {{"page-lumps", archive, answer, pixels, "--at", hero + ",0"},
         "ERROR: no colour-index lump at offset 0 of input file " + archive + "\n"},
        {{"page-art", archive, answer, pixels, indices, "--at", "100000"},
         "ERROR: no colour-index lump at offset 100000 of input file " + archive + "\n"},
        {{"page-lumps", archive, answer, pixels, "--at", hero + ",,1"},
         "ERROR: --at '" + hero + ",,1' is not a list of offsets, such as 0,1580\n"},
        {{"page-lumps", archive, answer, pixels, "--at", "-1"},
         "ERROR: --at '-1' is not a list of offsets, such as 0,1580\n"},
    };
    for (const auto& c : cases) {
        const testing::run_result shown = page(c.line);
        EXPECT_EQ(shown.status, exit_failed) << c.error;
        EXPECT_TRUE(shown.console.ends_with(c.error)) << shown.console;
    }
    // page-lumps reads lumps only at their offsets; page-lump takes one lump, named or at its
    // offset.
    for (const std::vector<std::string>& usage : {
             std::vector<std::string>{"page-lumps", archive, answer, pixels},
             {"page-lump", archive, reversed, answer, pixels, indices, "--at", hero, "--lump",
              "hero.mxs"},
             {"page-art", archive, answer, pixels, indices, "--at", hero + "," + hero},
             {"page-report", archive, reversed, answer, "--at", hero},
         }) {
        const testing::run_result shown = page(usage);
        EXPECT_EQ(shown.status, exit_usage) << usage[0];
        EXPECT_NE(shown.console.find("usage: zukpal"), std::string::npos) << shown.console;
    }
}

}  // namespace
}  // namespace zuk
