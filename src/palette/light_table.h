// Light tables: a PAL lump whose indices are rows of 256, each row a shade
// or a translation keyed by colour index, so that position i of a row means
// "old colour i". After a remap the rows should be keyed by the new
// palette: position j means new colour j. Re-keying takes, for each new
// index j, the row position of the old colour that new colour j stands for.
#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <vector>

#include "palette/bestfit.h"
#include "palette/palette.h"
#include "palette/remap_report.h"

namespace zuk {

inline constexpr std::size_t table_row_bytes = 256;

// For each new index j, the old position whose value a re-keyed row puts at
// j: j itself when the old index j is kept (the pixels there are the old
// ones); the lowest old index that --map sends to j; otherwise the old
// index whose old colour is nearest to new colour j, by the remap's distance.
using table_key = std::array<unsigned char, palette_colours>;
table_key rekeyed_positions(const palette& old_colours, const palette& new_colours,
                            const remap_choices& choices);

// One row in place: row[j] = translation[old row[key[j]]].
void rekey_row(std::span<unsigned char> row, const table_key& key,
               const std::array<unsigned char, palette_colours>& translation);

// A lump's indices as the rewrite writes a re-keyed table: each whole row
// of 256 re-keyed, what follows the last only translated.
std::vector<unsigned char> rekeyed_rows(
    std::span<const unsigned char> indices, const table_key& key,
    const std::array<unsigned char, palette_colours>& translation);

// What a table's rows do to the art: for each old pixel i (weighed by its
// uses, or each once when the art uses none) and each row, the shade the old
// row gave it against the shade the new table gives the pixel it becomes,
// remap[i]: the mean dE00 when the rows are only translated, and when they
// are re-keyed.
struct shade_figures {
    double translated = 0;
    double rekeyed = 0;
};
shade_figures table_shades(std::span<const unsigned char> rows, const palette& old_colours,
                           const palette& new_colours, const remap_table& remap,
                           const table_key& key, const use_counts& uses);

}  // namespace zuk
