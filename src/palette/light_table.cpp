#include "palette/light_table.h"

#include <vector>

#include "palette/ciede2000.h"
#include "palette/colour_distance.h"

namespace zuk {

table_key rekeyed_positions(const palette& old_colours, const palette& new_colours,
                            const remap_choices& choices) {
    table_key key{};
    std::array<int, palette_colours> sent{};
    sent.fill(-1);
    for (std::size_t i = palette_colours; i-- > 0;) {
        if (choices.mapped[i] >= 0 && !choices.keep.test(i))
            sent[static_cast<std::size_t>(choices.mapped[i])] = static_cast<int>(i);
    }
    const colour_matcher old_search(old_colours, index_set().set(), choices.distance);
    for (std::size_t j = 0; j < key.size(); ++j) {
        int position = 0;
        if (choices.keep.test(j)) {
            position = static_cast<int>(j);
        } else if (sent[j] >= 0) {
            position = sent[j];
        } else {
            position = old_search.nearest(new_colours[j]);
        }
        key[j] = static_cast<unsigned char>(position);
    }
    return key;
}

void rekey_row(std::span<unsigned char> row, const table_key& key,
               const std::array<unsigned char, palette_colours>& translation) {
    std::array<unsigned char, palette_colours> old{};
    for (std::size_t j = 0; j < row.size() && j < old.size(); ++j) old[j] = row[j];
    for (std::size_t j = 0; j < row.size() && j < key.size(); ++j)
        row[j] = translation[old[key[j]]];
}

std::vector<unsigned char> rekeyed_rows(
    std::span<const unsigned char> indices, const table_key& key,
    const std::array<unsigned char, palette_colours>& translation) {
    std::vector<unsigned char> out(indices.begin(), indices.end());
    std::size_t at = 0;
    for (; at + table_row_bytes <= out.size(); at += table_row_bytes)
        rekey_row(std::span(out).subspan(at, table_row_bytes), key, translation);
    for (; at < out.size(); ++at) out[at] = translation[out[at]];
    return out;
}

shade_figures table_shades(std::span<const unsigned char> rows, const palette& old_colours,
                           const palette& new_colours, const remap_table& remap,
                           const table_key& key, const use_counts& uses) {
    // Each pair of an old and a new colour's difference, worked out once.
    std::vector<double> known(palette_colours * palette_colours, -1);
    const auto difference = [&](std::size_t old_index, std::size_t new_index) {
        double& d = known[old_index * palette_colours + new_index];
        if (d < 0) d = colour_difference(old_colours[old_index], new_colours[new_index]);
        return d;
    };
    bool any_use = false;
    for (const std::uint64_t u : uses) any_use = any_use || u > 0;
    double translated = 0, rekeyed = 0, weights = 0;
    for (std::size_t at = 0; at + table_row_bytes <= rows.size(); at += table_row_bytes) {
        const std::span<const unsigned char> row = rows.subspan(at, table_row_bytes);
        for (std::size_t i = 0; i < palette_colours; ++i) {
            const double w = any_use ? static_cast<double>(uses[i]) : 1.0;
            if (w == 0) continue;
            const std::size_t shade = row[i];
            const auto pixel = static_cast<std::size_t>(remap[i] & 0xFF);
            const auto by_translation = static_cast<std::size_t>(remap[row[pixel]] & 0xFF);
            const auto by_key = static_cast<std::size_t>(remap[row[key[pixel]]] & 0xFF);
            translated += difference(shade, by_translation) * w;
            rekeyed += difference(shade, by_key) * w;
            weights += w;
        }
    }
    if (weights == 0) return {};
    return {translated / weights, rekeyed / weights};
}

}  // namespace zuk
