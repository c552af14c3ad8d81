#include "palette/palette_fill.h"

#include <algorithm>
#include <cmath>

#include "palette/bestfit.h"
#include "palette/ciede2000.h"
#include "palette/colour_space.h"
#include "palette/oklab.h"

namespace zuk {
namespace {

// Rounds of moving the free entries: the fill has settled long before.
constexpr int most_rounds = 24;
// The heaviest colours of a free entry's share that the last round tries in
// its place.
constexpr std::size_t medoid_candidates = 24;

std::uint32_t key_of(const colour& c) {
    return static_cast<std::uint32_t>(c.red << 12 | c.green << 6 | c.blue);
}

colour colour_of(std::uint32_t key) {
    return {static_cast<std::uint8_t>(key >> 12 & 63), static_cast<std::uint8_t>(key >> 6 & 63),
            static_cast<std::uint8_t>(key & 63)};
}

// The error of matching an art colour with an entry, by the distance, each
// colour's point in the distance's space worked out once.
class match_errors {
  public:
    explicit match_errors(colour_distance distance) : distance_(distance), space_(distance) {}

    // As the distance weighs it.
    double error(const colour& art, const colour& entry) {
        if (distance_ == colour_distance::weighted) return weighted_distance(entry, art);
        const space_point& a = space_.of(art);
        const space_point& e = space_.of(entry);
        if (distance_ == colour_distance::oklab) {
            return oklab_distance({a[0], a[1], a[2]}, {e[0], e[1], e[2]});
        }
        return ciede2000({a[0], a[1], a[2]}, {e[0], e[1], e[2]});
    }

    // How far apart: the root of the weighted and of the OKLab squared
    // distances, CIEDE2000 itself.
    double length(const colour& art, const colour& entry) {
        const double e = error(art, entry);
        return distance_ == colour_distance::ciede2000 ? e : std::sqrt(e);
    }

    colour_points& points() { return space_; }

  private:
    colour_distance distance_;
    colour_points space_;
};

// The mean of a share is the best centre for the squares of its distances,
// but the error that the art shows is the distance itself, whose best centre
// lies nearer the share's heaviest colours: each free entry takes, of its
// colour and the heaviest colours of its share, the one of the least
// weighed distance to the share, the others left as they are meanwhile.
void polish(fill_result& result, const index_set& targets, colour_distance distance,
            match_errors& errors, const std::vector<art_colours::entry>& points,
            const std::vector<std::size_t>& open) {
    const colour_matcher matcher(result.colours, targets, distance);
    std::vector<std::vector<std::size_t>> shares(palette_colours);
    for (std::size_t p = 0; p < points.size(); ++p) {
        const auto won = static_cast<std::size_t>(matcher.nearest(points[p].c));
        if (result.filled.test(won)) shares[won].push_back(p);
    }
    for (const std::size_t entry : open) {
        std::vector<std::size_t>& share = shares[entry];
        if (share.size() < 2) continue;
        // The heaviest first, a tie the lower colour first.
        std::stable_sort(share.begin(), share.end(), [&](std::size_t a, std::size_t b) {
            return points[a].uses > points[b].uses;
        });
        std::vector<colour> candidates = {result.colours[entry]};
        for (std::size_t n = 0; n < share.size() && n < medoid_candidates; ++n)
            candidates.push_back(points[share[n]].c);
        double lowest = -1;
        for (const colour& candidate : candidates) {
            double total = 0;
            for (const std::size_t p : share) {
                total +=
                    errors.length(points[p].c, candidate) * static_cast<double>(points[p].uses);
            }
            if (lowest < 0 || total < lowest) {
                lowest = total;
                result.colours[entry] = candidate;
            }
        }
    }
}

}  // namespace

void art_colours::add(const colour& c, std::uint64_t uses) {
    if (uses == 0) return;
    const colour six{std::min<std::uint8_t>(c.red, 63), std::min<std::uint8_t>(c.green, 63),
                     std::min<std::uint8_t>(c.blue, 63)};
    std::uint64_t& count = uses_[key_of(six)];
    if (count == 0) ++distinct_;
    count += uses;
}

std::vector<art_colours::entry> art_colours::entries() const {
    std::vector<entry> all;
    all.reserve(distinct_);
    for (std::uint32_t key = 0; key < uses_.size(); ++key) {
        if (uses_[key] > 0) all.push_back({colour_of(key), uses_[key]});
    }
    return all;
}

index_set repeated_entries(const palette& colours, int count, const index_set& targets) {
    index_set repeats;
    for (int i = 1; i < count; ++i) {
        const auto entry = static_cast<std::size_t>(i);
        if (!targets.test(entry)) continue;
        for (std::size_t earlier = 0; earlier < entry; ++earlier) {
            if (targets.test(earlier) && colours[earlier] == colours[entry]) {
                repeats.set(entry);
                break;
            }
        }
    }
    return repeats;
}

double mean_difference(const palette& colours, const index_set& targets, colour_distance distance,
                       const art_colours& art) {
    const colour_matcher matcher(colours, targets, distance);
    double total = 0, uses = 0;
    for (const art_colours::entry& e : art.entries()) {
        const colour& got = colours[static_cast<std::size_t>(matcher.nearest(e.c))];
        total += colour_difference(e.c, got) * static_cast<double>(e.uses);
        uses += static_cast<double>(e.uses);
    }
    return uses > 0 ? total / uses : 0;
}

fill_result fill_palette(const palette& colours, const index_set& targets, const index_set& free,
                         colour_distance distance, const art_colours& art) {
    fill_result result;
    result.colours = colours;
    result.mean_before = mean_difference(colours, targets, distance, art);
    std::vector<std::size_t> open;  // the free entries to fill, ascending
    for (std::size_t i = 0; i < palette_colours; ++i) {
        if (free.test(i) && targets.test(i)) open.push_back(i);
    }
    const index_set fixed = targets & ~free;
    const std::vector<art_colours::entry> points = art.entries();
    if (open.empty() || points.empty()) {
        result.mean_after = result.mean_before;
        return result;
    }

    match_errors errors(distance);
    // Each art colour's error onto the nearest fixed entry, weighed by use.
    std::vector<double> cost(points.size(), 0);
    if (fixed.any()) {
        const colour_matcher matcher(colours, fixed, distance);
        for (std::size_t p = 0; p < points.size(); ++p) {
            const colour& got = colours[static_cast<std::size_t>(matcher.nearest(points[p].c))];
            cost[p] = errors.error(points[p].c, got) * static_cast<double>(points[p].uses);
        }
    } else {
        std::fill(cost.begin(), cost.end(), 1e300);
    }
    std::vector<std::size_t> costly;
    for (std::size_t p = 0; p < points.size(); ++p) {
        if (cost[p] > 0) costly.push_back(p);
    }
    // The largest weighed error first, a tie the lower colour first.
    std::stable_sort(costly.begin(), costly.end(),
                     [&](std::size_t a, std::size_t b) { return cost[a] > cost[b]; });

    if (costly.size() <= open.size()) {
        for (std::size_t n = 0; n < costly.size(); ++n) {
            result.colours[open[n]] = points[costly[n]].c;
            result.filled.set(open[n]);
        }
        result.mean_after = mean_difference(result.colours, targets, distance, art);
        return result;
    }

    // Seeds one at a time, each at the colour whose weighed error onto the
    // entries so far is largest.
    for (const std::size_t entry : open) {
        std::size_t worst = 0;
        for (std::size_t p = 1; p < points.size(); ++p) {
            if (cost[p] > cost[worst]) worst = p;
        }
        const colour seed = points[worst].c;
        result.colours[entry] = seed;
        result.filled.set(entry);
        for (std::size_t p = 0; p < points.size(); ++p) {
            cost[p] = std::min(
                cost[p], errors.error(points[p].c, seed) * static_cast<double>(points[p].uses));
        }
    }

    // Lloyd's rounds: each free entry to the weighed mean, in the distance's
    // space, of the art's colours that it wins.
    colour_points& space = errors.points();
    for (int round = 0; round < most_rounds; ++round) {
        const colour_matcher matcher(result.colours, targets, distance);
        std::vector<space_point> sums(palette_colours, space_point{});
        std::vector<double> weights(palette_colours, 0);
        for (const art_colours::entry& e : points) {
            const auto won = static_cast<std::size_t>(matcher.nearest(e.c));
            if (!result.filled.test(won)) continue;
            const space_point& at = space.of(e.c);
            const auto w = static_cast<double>(e.uses);
            for (std::size_t c = 0; c < 3; ++c) sums[won][c] += at[c] * w;
            weights[won] += w;
        }
        bool moved = false;
        for (const std::size_t entry : open) {
            if (weights[entry] == 0) continue;
            const space_point mean = {sums[entry][0] / weights[entry],
                                      sums[entry][1] / weights[entry],
                                      sums[entry][2] / weights[entry]};
            const colour next = in_gamut(distance, mean).six_bit;
            if (next == result.colours[entry]) continue;
            result.colours[entry] = next;
            moved = true;
        }
        if (!moved) break;
    }
    polish(result, targets, distance, errors, points, open);
    result.mean_after = mean_difference(result.colours, targets, distance, art);
    return result;
}

}  // namespace zuk
