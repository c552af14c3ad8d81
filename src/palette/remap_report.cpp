#include "palette/remap_report.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "palette/ciede2000.h"

namespace zuk {

remap_report build_remap_report(const palette& old_colours, const palette& new_colours,
                                const remap_table& table, const use_counts& uses,
                                colour_distance chosen_by, const index_set& kept,
                                const index_set& mapped) {
    remap_report report{};
    report.chosen_by = chosen_by;
    report.kept = kept;
    report.mapped = mapped & ~kept;
    std::array<int, palette_colours> landed{};
    std::int64_t total = 0;
    double weighted_total = 0;
    double weighted_de00 = 0;
    for (std::size_t i = 0; i < report.entries.size(); ++i) {
        const auto new_index = static_cast<std::size_t>(table[i] & 0xFF);
        remap_entry& entry = report.entries[i];
        entry = {old_colours[i],
                 static_cast<int>(new_index),
                 new_colours[new_index],
                 weighted_distance(new_colours[new_index], old_colours[i]),
                 uses[i],
                 colour_difference(old_colours[i], new_colours[new_index]),
                 kept.test(i),
                 report.mapped.test(i)};
        report.total_uses += entry.uses;
        if (entry.kept) continue;
        ++report.counted_colours;
        total += entry.distance;
        report.largest_distance = std::max(report.largest_distance, entry.distance);
        ++landed[new_index];
        if (entry.uses == 0) continue;
        ++report.used_colours;
        report.counted_uses += entry.uses;
        weighted_total += static_cast<double>(entry.distance) * static_cast<double>(entry.uses);
        report.largest_used_distance = std::max(report.largest_used_distance, entry.distance);
        weighted_de00 += entry.de00 * static_cast<double>(entry.uses);
        report.largest_used_de00 = std::max(report.largest_used_de00, entry.de00);
    }
    if (report.counted_colours > 0)
        report.mean_distance = static_cast<double>(total) / report.counted_colours;
    if (report.counted_uses > 0) {
        report.weighted_mean_distance = weighted_total / static_cast<double>(report.counted_uses);
        report.weighted_mean_de00 = weighted_de00 / static_cast<double>(report.counted_uses);
    }

    std::vector<int> used;
    for (int i = 0; i < palette_colours; ++i) {
        const remap_entry& entry = report.entries[static_cast<std::size_t>(i)];
        if (entry.uses > 0 && !entry.kept) used.push_back(i);
    }
    // By dE00, the report's own measure, whichever distance chose.
    std::stable_sort(used.begin(), used.end(), [&](int a, int b) {
        return report.entries[static_cast<std::size_t>(a)].de00 >
               report.entries[static_cast<std::size_t>(b)].de00;
    });
    used.resize(std::min(used.size(), worst_listed));
    report.worst_used = used;

    report.shared_new_colours =
        static_cast<int>(std::count_if(landed.begin(), landed.end(), [](int n) { return n > 1; }));
    report.unused_new_colours = static_cast<int>(std::count(landed.begin(), landed.end(), 0));
    return report;
}

std::array<double, palette_colours> remap_differences(const palette& old_colours,
                                                      const palette& new_colours,
                                                      const remap_table& table) {
    std::array<double, palette_colours> differences{};
    for (std::size_t i = 0; i < differences.size(); ++i) {
        differences[i] = colour_difference(old_colours[i],
                                           new_colours[static_cast<std::size_t>(table[i] & 0xFF)]);
    }
    return differences;
}

std::optional<double> mean_difference(const use_counts& uses,
                                      const std::array<double, palette_colours>& differences,
                                      int left_out) {
    double sum = 0;
    std::uint64_t pixels = 0;
    for (std::size_t i = 0; i < uses.size(); ++i) {
        if (static_cast<int>(i) == left_out) continue;
        sum += differences[i] * static_cast<double>(uses[i]);
        pixels += uses[i];
    }
    if (pixels == 0) return std::nullopt;
    return sum / static_cast<double>(pixels);
}

std::optional<double> mean_difference(std::span<const unsigned char> old_indices,
                                      std::span<const unsigned char> new_indices,
                                      const palette& old_colours, const palette& new_colours,
                                      int left_out) {
    // Each pair counted, then its difference worked out once.
    std::vector<std::uint64_t> pairs(palette_colours * palette_colours, 0);
    const std::size_t pixels = std::min(old_indices.size(), new_indices.size());
    std::uint64_t counted = 0;
    for (std::size_t i = 0; i < pixels; ++i) {
        if (old_indices[i] == left_out) continue;
        ++pairs[std::size_t{old_indices[i]} * palette_colours + new_indices[i]];
        ++counted;
    }
    if (counted == 0) return std::nullopt;
    double sum = 0;
    for (std::size_t pair = 0; pair < pairs.size(); ++pair) {
        if (pairs[pair] == 0) continue;
        sum += colour_difference(old_colours[pair / palette_colours],
                                 new_colours[pair % palette_colours]) *
               static_cast<double>(pairs[pair]);
    }
    return sum / static_cast<double>(counted);
}

double channel_difference(std::int32_t distance) {
    return std::sqrt(static_cast<double>(distance) / 9.0) * 255.0 / 63.0;
}

std::int32_t rounded_distance(double distance) {
    // Distances are never negative and far below 2^31: the whole part is
    // exact, and so is the fraction left over.
    auto whole = static_cast<std::int32_t>(distance);
    if (distance - static_cast<double>(whole) >= 0.5) ++whole;
    return whole;
}

}  // namespace zuk
