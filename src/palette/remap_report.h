// How well the new palette carries the old colours: the remap table with the
// distance of each match, weighed by how much of the art each old colour is,
// and a summary of it.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "palette/bestfit.h"
#include "palette/colour_distance.h"
#include "palette/palette.h"

namespace zuk {

// How often each old index occurs among the bytes that the rewrite remaps.
using use_counts = std::array<std::uint64_t, palette_colours>;

struct remap_entry {
    colour old_colour;
    int new_index;
    colour new_colour;
    std::int32_t distance;
    std::uint64_t uses;
    double de00;          // the CIEDE2000 difference of the two colours as shown
    bool kept;            // written unchanged, so left out of every figure of the summary
    bool mapped = false;  // sent by --map to the entry the user named; counted as any other
};

inline constexpr std::size_t worst_listed = 10;

// Every figure but total_uses leaves the kept old colours out.
struct remap_report {
    std::array<remap_entry, palette_colours> entries;
    index_set kept;
    index_set mapped;
    double mean_distance;
    std::int32_t largest_distance;
    std::uint64_t total_uses;            // the bytes remapped, all colours, the kept ones too
    std::uint64_t counted_uses;          // the bytes of the colours not kept
    int counted_colours;                 // old colours not kept
    int used_colours;                    // old colours not kept that occur at all
    double weighted_mean_distance;       // over the bytes remapped; 0 when there are none
    std::int32_t largest_used_distance;  // among the colours that occur; 0 when none does
    // Old indices in use, the largest dE00 first, a tie the lower index
    // first; at most worst_listed of them.
    std::vector<int> worst_used;
    int shared_new_colours;     // new entries that more than one old colour lands on
    int unused_new_colours;     // new entries that no old colour lands on
    double weighted_mean_de00;  // CIEDE2000 over the bytes remapped; 0 when there are none
    double largest_used_de00;   // among the colours that occur; 0 when none does
    colour_distance chosen_by;  // the distance that chose the new colours
};

// The remap `table` from old_colours to new_colours, chosen by `chosen_by`,
// with the distances of every match and how often the art uses it; `kept`
// are the old indices the remap writes unchanged, `mapped` those --map sends.
remap_report build_remap_report(const palette& old_colours, const palette& new_colours,
                                const remap_table& table, const use_counts& uses,
                                colour_distance chosen_by, const index_set& kept = {},
                                const index_set& mapped = {});

// The dE00 of each old colour and the new colour that `table` gives it.
std::array<double, palette_colours> remap_differences(const palette& old_colours,
                                                      const palette& new_colours,
                                                      const remap_table& table);

// The mean of `differences` over pixels of which `uses` counts each index,
// the index `left_out` (a transparent one, or -1 for none) left out; none
// when no pixel is left.
std::optional<double> mean_difference(const use_counts& uses,
                                      const std::array<double, palette_colours>& differences,
                                      int left_out);

// The same over pixels given as pairs, an old index and the new index it
// became (as a dither makes them), the pixels of old index `left_out` left
// out.
std::optional<double> mean_difference(std::span<const unsigned char> old_indices,
                                      std::span<const unsigned char> new_indices,
                                      const palette& old_colours, const palette& new_colours,
                                      int left_out);

// A distance as the root-mean-square difference of the three channels in
// 0-255 units: sqrt(distance / 9) * 255 / 63.
double channel_difference(std::int32_t distance);

// A mean distance rounded to a whole one, halves away from zero, as
// std::lround rounds; for the mean's channel_difference. Computed here so
// that zukremap, which prints no report, needs no maths library at its start.
std::int32_t rounded_distance(double distance);

}  // namespace zuk
