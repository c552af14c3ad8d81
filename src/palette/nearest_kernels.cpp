#include "palette/nearest_kernels.h"

#include <cstdint>
#include <limits>

#include "io/processor_features.h"
#include "palette/kernel_list.h"

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define ZUK_HAVE_X86_PATHS 1
#endif

namespace zuk {
namespace {

// The new colours' components, one array each, so that the search runs over
// sixteen or more candidates at a time.
struct palette_columns {
    alignas(32) std::int16_t red[palette_colours];
    alignas(32) std::int16_t green[palette_colours];
    alignas(32) std::int16_t blue[palette_colours];
};

// A component difference as col_diff weighs it before its channel's weight:
// taken modulo 128 into -64..63 and squared, with -64 counting as none (its
// square, 4096, is the one the mask clears).
inline std::uint16_t wrapped_square(std::int16_t candidate, std::int16_t target) {
    const auto difference = static_cast<std::int16_t>(((candidate - target + 64) & 127) - 64);
    return static_cast<std::uint16_t>((difference * difference) & 4095);
}

// The search over every candidate with no early exit, so that it runs in
// vector lanes: every distance first (they stay below 9 * 64 * 64, in 16
// bits) and the smallest of them, then the lowest index that has it.
[[gnu::always_inline]] inline void search_all(const palette& old_colours,
                                              const palette& new_colours, remap_table& into) {
    palette_columns columns;
    for (int i = 0; i < palette_colours; ++i) {
        const colour& c = new_colours[static_cast<std::size_t>(i)];
        columns.red[i] = c.red;
        columns.green[i] = c.green;
        columns.blue[i] = c.blue;
    }
    alignas(32) std::uint16_t distances[palette_colours];
    for (std::size_t old = 0; old < into.size(); ++old) {
        const std::int16_t red = old_colours[old].red;
        const std::int16_t green = old_colours[old].green;
        const std::int16_t blue = old_colours[old].blue;
        std::uint16_t lowest = std::numeric_limits<std::uint16_t>::max();
        for (int i = 0; i < palette_colours; ++i) {
            const auto distance =
                static_cast<std::uint16_t>(3 * wrapped_square(columns.red[i], red) +
                                           4 * wrapped_square(columns.green[i], green) +
                                           2 * wrapped_square(columns.blue[i], blue));
            distances[i] = distance;
            lowest = distance < lowest ? distance : lowest;
        }
        std::int16_t first = palette_colours;
        for (std::int16_t i = 0; i < palette_colours; ++i) {
            const std::int16_t candidate =
                distances[i] == lowest ? i : std::int16_t{palette_colours};
            first = candidate < first ? candidate : first;
        }
        into[old] = first;
    }
}

void nearest_plain(const palette& old_colours, const palette& new_colours, remap_table& into) {
    search_all(old_colours, new_colours, into);
}

#ifdef ZUK_HAVE_X86_PATHS
__attribute__((target("avx2"))) void nearest_avx2(const palette& old_colours,
                                                  const palette& new_colours, remap_table& into) {
    search_all(old_colours, new_colours, into);
}
#endif

// Filled once, before main.
const kernel_list<nearest_kernel> available{
#ifdef ZUK_HAVE_X86_PATHS
    {{"avx2", nearest_avx2}, processor_has_avx2()},
#endif
    {{"plain", nearest_plain}, true},
};

}  // namespace

std::span<const nearest_kernel> nearest_kernels() { return available.kernels(); }

}  // namespace zuk
