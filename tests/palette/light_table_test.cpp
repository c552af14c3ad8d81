// Light tables re-keyed for the new palette: a real shade table, made from
// a palette and its darker copies, shades the new art at least as well
// re-keyed as translated, row by row.
#include "palette/light_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "palette/bestfit.h"

namespace zuk {
namespace {

// Eight ramps of 32 shades each, from dark to light, as a game's palette
// has them.
palette ramps(int first_hue) {
    const colour hues[] = {{63, 20, 10}, {20, 63, 10}, {10, 20, 63}, {63, 63, 20},
                           {63, 30, 63}, {20, 63, 63}, {50, 40, 30}, {63, 63, 63}};
    palette colours{};
    for (std::size_t ramp = 0; ramp < 8; ++ramp) {
        const colour& hue = hues[(ramp + static_cast<std::size_t>(first_hue)) % 8];
        for (std::size_t step = 0; step < 32; ++step) {
            const auto shade = [&](std::uint8_t v) {
                return static_cast<std::uint8_t>(v * (step + 1) / 32);
            };
            colours[ramp * 32 + step] = {shade(hue.red), shade(hue.green), shade(hue.blue)};
        }
    }
    return colours;
}

// Row r of the table darkens every colour by r / rows: each entry the
// index of the colour nearest to the darker copy.
std::vector<unsigned char> shade_table(const palette& colours, std::size_t rows) {
    std::vector<unsigned char> table;
    for (std::size_t r = 0; r < rows; ++r) {
        palette darker{};
        for (std::size_t i = 0; i < colours.size(); ++i) {
            const auto dark = [&](std::uint8_t v) {
                return static_cast<std::uint8_t>(v * (rows - r) / rows);
            };
            darker[i] = {dark(colours[i].red), dark(colours[i].green), dark(colours[i].blue)};
        }
        const remap_table row = build_maptable(darker, colours, {});
        for (const std::int32_t entry : row) table.push_back(static_cast<unsigned char>(entry));
    }
    return table;
}

std::array<unsigned char, palette_colours> translation_of(const remap_table& table) {
    std::array<unsigned char, palette_colours> bytes{};
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<unsigned char>(table[i]);
    return bytes;
}

TEST(LightTable, ReKeyedShadesTheNewArtAtLeastAsWellEveryRow) {
    const palette old_colours = ramps(0);
    const std::vector<unsigned char> table = shade_table(old_colours, 32);
    use_counts every{};
    every.fill(1);
    const struct {
        const char* what;
        palette new_colours;
    } cases[] = {
        {"the ramps in another order", ramps(3)},
        {"the ramps in another order, a step lighter",
         [] {
             palette p = ramps(5);
             for (colour& c : p) {
                 c = {static_cast<std::uint8_t>(std::min(63, c.red + 2)),
                      static_cast<std::uint8_t>(std::min(63, c.green + 2)),
                      static_cast<std::uint8_t>(std::min(63, c.blue + 1))};
             }
             return p;
         }()},
        {"the same palette", ramps(0)},
    };
    for (const auto& c : cases) {
        for (const colour_distance distance :
             {colour_distance::weighted, colour_distance::ciede2000}) {
            remap_choices choices;
            choices.distance = distance;
            const remap_table remap = build_maptable(old_colours, c.new_colours, choices);
            const table_key key = rekeyed_positions(old_colours, c.new_colours, choices);
            double translated = 0, rekeyed = 0;
            for (std::size_t row = 0; row < 32; ++row) {
                const shade_figures shades =
                    table_shades(std::span(table).subspan(row * 256, 256), old_colours,
                                 c.new_colours, remap, key, every);
                EXPECT_LE(shades.rekeyed, shades.translated + 1e-9) << c.what << ", row " << row;
                translated += shades.translated;
                rekeyed += shades.rekeyed;
            }
            if (c.new_colours == old_colours) {
                EXPECT_EQ(rekeyed, translated) << c.what;
            } else {
                EXPECT_LT(rekeyed, translated / 2) << c.what;
            }
        }
    }
}

// A row re-keyed: position j takes the old row's value at the key's
// position for j, translated; kept and mapped indices key themselves.
TEST(LightTable, EachPositionTakesTheValueOfTheOldColourItStandsFor) {
    const palette old_colours = ramps(0);
    const palette new_colours = ramps(1);  // ramp k holds the old ramp k + 1
    remap_choices choices;
    choices.keep.set(255);
    choices.mapped[40] = 7;
    const table_key key = rekeyed_positions(old_colours, new_colours, choices);
    EXPECT_EQ(key[0], 32);  // new 0 is the darkest of the old second ramp
    EXPECT_EQ(key[255], 255);
    EXPECT_EQ(key[7], 40);
    const remap_table remap = build_maptable(old_colours, new_colours, choices);
    std::vector<unsigned char> row(256);
    for (std::size_t i = 0; i < row.size(); ++i) row[i] = static_cast<unsigned char>(255 - i);
    const std::vector<unsigned char> old_row = row;
    const std::array<unsigned char, palette_colours> translation = translation_of(remap);
    rekey_row(row, key, translation);
    for (std::size_t j = 0; j < row.size(); ++j)
        EXPECT_EQ(row[j], translation[old_row[key[j]]]) << j;
    // Whole rows re-keyed, a tail after them translated only.
    std::vector<unsigned char> lump = old_row;
    lump.insert(lump.end(), {1, 2, 3});
    const std::vector<unsigned char> out = rekeyed_rows(lump, key, translation);
    EXPECT_TRUE(std::equal(row.begin(), row.end(), out.begin()));
    EXPECT_EQ(out[256], translation[1]);
    EXPECT_EQ(out[258], translation[3]);
}

}  // namespace
}  // namespace zuk
