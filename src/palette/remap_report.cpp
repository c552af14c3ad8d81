#include "palette/remap_report.h"

#include <algorithm>
#include <numeric>

#include "palette/bestfit.h"

namespace zuk {

remap_report build_remap_report(const palette& old_colours, const palette& new_colours) {
    const remap_table table = nearest_colours(old_colours, new_colours);
    remap_report report{};
    std::array<int, palette_colours> landed{};
    std::int64_t total = 0;
    for (std::size_t i = 0; i < report.entries.size(); ++i) {
        const auto new_index = static_cast<std::size_t>(table[i] & 0xFF);
        remap_entry& entry = report.entries[i];
        entry = {old_colours[i], static_cast<int>(new_index), new_colours[new_index],
                 weighted_distance(new_colours[new_index], old_colours[i])};
        total += entry.distance;
        report.largest_distance = std::max(report.largest_distance, entry.distance);
        ++landed[new_index];
    }
    report.mean_distance = static_cast<double>(total) / palette_colours;

    std::array<int, palette_colours> order;
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        return report.entries[static_cast<std::size_t>(a)].distance >
               report.entries[static_cast<std::size_t>(b)].distance;
    });
    std::copy_n(order.begin(), worst_listed, report.worst.begin());

    report.shared_new_colours = static_cast<int>(std::count_if(landed.begin(), landed.end(), [](int n) { return n > 1; }));
    report.unused_new_colours = static_cast<int>(std::count(landed.begin(), landed.end(), 0));
    return report;
}

}  // namespace zuk
