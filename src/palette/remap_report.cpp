#include "palette/remap_report.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace zuk {

remap_report build_remap_report(const palette& old_colours, const palette& new_colours, const remap_table& table,
                                const use_counts& uses, const index_set& kept) {
    remap_report report{};
    report.kept = kept;
    std::array<int, palette_colours> landed{};
    std::int64_t total = 0;
    double weighted_total = 0;
    for (std::size_t i = 0; i < report.entries.size(); ++i) {
        const auto new_index = static_cast<std::size_t>(table[i] & 0xFF);
        remap_entry& entry = report.entries[i];
        entry = {old_colours[i], static_cast<int>(new_index), new_colours[new_index],
                 weighted_distance(new_colours[new_index], old_colours[i]), uses[i], kept.test(i)};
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
    }
    if (report.counted_colours > 0) report.mean_distance = static_cast<double>(total) / report.counted_colours;
    if (report.counted_uses > 0) report.weighted_mean_distance = weighted_total / static_cast<double>(report.counted_uses);

    std::vector<int> used;
    for (int i = 0; i < palette_colours; ++i) {
        const remap_entry& entry = report.entries[static_cast<std::size_t>(i)];
        if (entry.uses > 0 && !entry.kept) used.push_back(i);
    }
    std::stable_sort(used.begin(), used.end(), [&](int a, int b) {
        return report.entries[static_cast<std::size_t>(a)].distance >
               report.entries[static_cast<std::size_t>(b)].distance;
    });
    used.resize(std::min(used.size(), worst_listed));
    report.worst_used = used;

    report.shared_new_colours =
        static_cast<int>(std::count_if(landed.begin(), landed.end(), [](int n) { return n > 1; }));
    report.unused_new_colours = static_cast<int>(std::count(landed.begin(), landed.end(), 0));
    return report;
}

double channel_difference(std::int32_t distance) {
    return std::sqrt(static_cast<double>(distance) / 9.0) * 255.0 / 63.0;
}

}  // namespace zuk
