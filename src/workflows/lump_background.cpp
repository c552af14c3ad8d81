#include "workflows/lump_background.h"

#include <algorithm>
#include <vector>

namespace zuk {

std::size_t enclosed_pixels(std::span<const unsigned char> indices, std::uint32_t width,
                            unsigned char index) {
    const std::size_t columns = width;
    const std::size_t rows = columns > 0 ? indices.size() / columns : 0;
    const std::size_t pixels = rows * columns;
    if (pixels == 0) return 0;
    std::vector<bool> joined(pixels, false);
    std::vector<std::size_t> to_visit;
    const auto reach = [&](std::size_t at) {
        if (indices[at] == index && !joined[at]) {
            joined[at] = true;
            to_visit.push_back(at);
        }
    };
    for (std::size_t x = 0; x < columns; ++x) {
        reach(x);
        reach(pixels - columns + x);
    }
    for (std::size_t y = 0; y < rows; ++y) {
        reach(y * columns);
        reach(y * columns + columns - 1);
    }
    std::size_t reached = 0;
    while (!to_visit.empty()) {
        const std::size_t at = to_visit.back();
        to_visit.pop_back();
        ++reached;
        const std::size_t x = at % columns;
        if (x > 0) reach(at - 1);
        if (x + 1 < columns) reach(at + 1);
        if (at >= columns) reach(at - columns);
        if (at + columns < pixels) reach(at + columns);
    }
    const auto all = static_cast<std::size_t>(
        std::count(indices.begin(), indices.begin() + static_cast<long>(pixels), index));
    return all - reached;
}

std::optional<int> background_index(std::span<const unsigned char> indices, std::uint32_t width) {
    const std::size_t columns = width;
    const std::size_t pixels = columns > 0 ? indices.size() / columns * columns : 0;
    if (pixels == 0) return std::nullopt;
    const unsigned char index = indices[0];
    if (indices[columns - 1] != index || indices[pixels - columns] != index ||
        indices[pixels - 1] != index) {
        return std::nullopt;
    }
    const bool only_it = std::all_of(indices.begin(), indices.begin() + static_cast<long>(pixels),
                                     [&](unsigned char i) { return i == index; });
    if (only_it || enclosed_pixels(indices, width, index) > 0) return std::nullopt;
    return index;
}

}  // namespace zuk
