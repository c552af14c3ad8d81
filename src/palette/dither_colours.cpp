#include "palette/dither_colours.h"

#include <algorithm>

#include "palette/bestfit.h"
#include "palette/ciede2000.h"
#include "palette/oklab.h"
#include "palette/srgb.h"

namespace zuk {
namespace {

constexpr std::size_t six_bit_colours = 64 * 64 * 64;

colour within_six_bits(const colour& c) {
    return {std::min<std::uint8_t>(c.red, 63), std::min<std::uint8_t>(c.green, 63),
            std::min<std::uint8_t>(c.blue, 63)};
}

std::size_t key_of(const colour& six) {
    return static_cast<std::size_t>(six.red << 12 | six.green << 6 | six.blue);
}

// The distance in force between a target and a colour, to rank the targets.
double ranking(colour_distance distance, const colour& target, const colour& wanted) {
    switch (distance) {
        case colour_distance::weighted:
            return weighted_distance(target, wanted);
        case colour_distance::oklab:
            return oklab_distance(oklab_of(target), oklab_of(wanted));
        case colour_distance::ciede2000:
            return colour_difference(target, wanted);
    }
    return 0;
}

double luminance(const std::array<double, 3>& light) {
    return 0.2126 * light[0] + 0.7152 * light[1] + 0.0722 * light[2];
}

}  // namespace

// How the CIEDE2000 difference from a colour grows, squared, with a small
// step in linear light: the second differences of the squared difference
// over steps of `step` along each axis and each pair of axes.
light_metric ciede2000_metric(const std::array<double, 3>& light) {
    constexpr double step = 1.0 / 256;
    const cielab here = cielab_of_linear(light[0], light[1], light[2]);
    const auto squared = [&](double dr, double dg, double db) {
        const double d =
            ciede2000(here, cielab_of_linear(light[0] + dr, light[1] + dg, light[2] + db));
        return d * d;
    };
    const auto along = [&](int axis, double sign) {
        std::array<double, 3> d{};
        d[static_cast<std::size_t>(axis)] = sign * step;
        return squared(d[0], d[1], d[2]);
    };
    const auto across = [&](int first, int second, double sign) {
        std::array<double, 3> d{};
        d[static_cast<std::size_t>(first)] = step;
        d[static_cast<std::size_t>(second)] = sign * step;
        return squared(d[0], d[1], d[2]) + squared(-d[0], -d[1], -d[2]);
    };
    light_metric m{};
    const double h2 = step * step;
    m[0] = (along(0, 1) + along(0, -1)) / (2 * h2);
    m[3] = (along(1, 1) + along(1, -1)) / (2 * h2);
    m[5] = (along(2, 1) + along(2, -1)) / (2 * h2);
    m[1] = (across(0, 1, 1) - across(0, 1, -1)) / (8 * h2);
    m[2] = (across(0, 2, 1) - across(0, 2, -1)) / (8 * h2);
    m[4] = (across(1, 2, 1) - across(1, 2, -1)) / (8 * h2);
    return m;
}

dither_colours::dither_colours(const palette& colours, const index_set& targets,
                               colour_distance distance)
    : colours_(colours),
      distance_(distance),
      matcher_(colours, targets, distance),
      matches_(matcher_),
      reach_(colours, targets),
      slots_(six_bit_colours, -1),
      pattern_slots_(six_bit_colours, -1) {
    for (int i = 0; i < palette_colours; ++i) {
        const auto at = static_cast<std::size_t>(i);
        if (targets.test(at)) targets_.push_back(i);
        light_[at] = linear_rgb(colours[at]);
    }
}

std::size_t dither_colours::slot(const colour& six_bit) {
    const colour six = within_six_bits(six_bit);
    std::int32_t& known = slots_[key_of(six)];
    if (known >= 0) return static_cast<std::size_t>(known);
    colour_facts facts;
    facts.nearest = matches_.nearest(six);
    facts.off = colour_difference(six, colours_[static_cast<std::size_t>(facts.nearest)]);
    facts.exact = facts.off <= exact_enough;
    facts.light = linear_rgb(six);
    // The metric a quarter of the way to the nearest target: where the
    // nearest is far, as a colour that no target is near, a step from the
    // colour itself misjudges how CIEDE2000 grows out to the targets (most
    // of all in the dark, where lightness climbs steeply from black).
    const std::array<double, 3>& to = light_of(facts.nearest);
    std::array<double, 3> at{};
    for (std::size_t c = 0; c < 3; ++c) at[c] = facts.light[c] + (to[c] - facts.light[c]) / 4;
    facts.metric = ciede2000_metric(at);
    // The nearest targets to a colour, nearest first, a tie to the lower index.
    const auto ranked_from = [&](const colour& wanted) {
        std::vector<std::pair<double, int>> ranked;
        ranked.reserve(targets_.size());
        for (const int t : targets_)
            ranked.emplace_back(ranking(distance_, colours_[static_cast<std::size_t>(t)], wanted),
                                t);
        std::sort(ranked.begin(), ranked.end());
        return ranked;
    };
    const auto add = [&](int target) {
        for (std::size_t i = 0; i < facts.count; ++i) {
            if (facts.candidates[i] == target) return false;
        }
        facts.candidates[facts.count++] = static_cast<std::uint8_t>(target);
        return true;
    };
    add(facts.nearest);
    std::size_t taken = 1;
    for (const auto& [d, t] : ranked_from(six)) {
        if (taken == nearest_candidates) break;
        if (add(t)) ++taken;
    }
    const std::array<double, 3>& by = light_of(facts.nearest);
    colour reflected{};
    for (std::size_t c = 0; c < 3; ++c) {
        const std::uint8_t level = six_bit_level(std::clamp(2 * facts.light[c] - by[c], 0.0, 1.0));
        (c == 0 ? reflected.red : c == 1 ? reflected.green : reflected.blue) = level;
    }
    taken = 0;
    for (const auto& [d, t] : ranked_from(reflected)) {
        if (taken == reflected_candidates) break;
        if (add(t)) ++taken;
    }
    known = static_cast<std::int32_t>(facts_.size());
    facts_.push_back(facts);
    return static_cast<std::size_t>(known);
}

const std::array<std::uint8_t, pattern_cells>& dither_colours::pattern_of(const colour& six_bit) {
    const colour six = within_six_bits(six_bit);
    std::int32_t& slot = pattern_slots_[key_of(six)];
    if (slot >= 0) return patterns_[static_cast<std::size_t>(slot)];
    // Each cell takes the target nearest to the colour's reach plus the
    // light that the cells so far have missed it by, so that the pattern's
    // mixture in linear light comes to the reach; aimed past the reach, the
    // light missed would only grow, and the cells run off to far targets.
    const std::array<double, 3> wanted = reach_.of(six);
    std::array<double, 3> owed{};
    std::array<std::uint8_t, pattern_cells> pattern{};
    for (std::uint8_t& cell : pattern) {
        colour attempt{};
        for (std::size_t c = 0; c < 3; ++c) {
            const std::uint8_t level = six_bit_level(std::clamp(wanted[c] + owed[c], 0.0, 1.0));
            (c == 0 ? attempt.red : c == 1 ? attempt.green : attempt.blue) = level;
        }
        const int chosen = matches_.nearest(attempt);
        cell = static_cast<std::uint8_t>(chosen);
        for (std::size_t c = 0; c < 3; ++c) owed[c] += wanted[c] - light_of(chosen)[c];
    }
    // Darkest first, so that the threshold matrix spreads light and dark
    // evenly; a tie by the index.
    std::stable_sort(pattern.begin(), pattern.end(), [&](std::uint8_t a, std::uint8_t b) {
        const double la = luminance(light_of(a)), lb = luminance(light_of(b));
        return la < lb || (la == lb && a < b);
    });
    slot = static_cast<std::int32_t>(patterns_.size());
    patterns_.push_back(pattern);
    return patterns_.back();
}

}  // namespace zuk
