// The design works in the difference space (palette/difference_space), where
// a straight distance is close to the CIEDE2000 difference:
//
//   1. k-means++ places the open entries one at a time, each at a colour of
//      the art drawn with a chance in proportion to its weighed distance
//      from the entries so far (the fixed ones included); of a few such
//      draws, the one that lowers the sum of weighed distances most;
//   2. rounds of Lloyd's method move each open entry towards the weighed
//      median of the colours it wins (a Weiszfeld step): the error that the
//      art shows is the distance, not its square, so a median serves it
//      better than a mean;
//   3. each entry is taken to a 6-bit colour, and rounds of the remap itself
//      (each colour to its nearest entry by the remap's own distance) move
//      each entry to the best of its colour, its 26 neighbours on the 6-bit
//      grid and the next Weiszfeld step, until none moves.
//
// Every pass over the art is cut into chunks of a fixed size whose sums are
// added in chunk order, so that the result is the same however many threads
// run them, and on every target.
#include "palette/palette_design.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>

#include "io/ordered_jobs.h"
#include "palette/bestfit.h"
#include "palette/ciede2000.h"
#include "palette/difference_space.h"
#include "palette/srgb.h"

namespace zuk {
namespace {

// The art's colours in one chunk of a pass.
constexpr std::size_t chunk_points = 1024;
// Draws for each seed: more gain little on real art, at a pass over it each.
constexpr std::size_t seed_draws = 3;
// Art of more colours than this is seeded in coarser cells.
constexpr std::size_t seeding_points = 16384;
// Rounds of Lloyd's method, and of the remap: the design has settled long before.
constexpr int most_rounds = 40;
constexpr int most_remap_rounds = 8;
// A round in which no entry moves farther than this (a squared distance,
// about a hundredth of a dE00) ends the rounds.
constexpr double settled = 1e-4;
// A colour this near its entry weighs in a Weiszfeld step as one this far.
constexpr double nearest_weighed = 0.05;

struct art_point {
    colour c;
    double weight;
    space_point at;  // in the difference space
};

space_point point_of_colour(const colour& c) { return difference_point_of(cielab_of(c)); }

// Runs chunks of a pass on a set of threads that lives as long as the
// design, each chunk's result in its place, whatever thread ran it.
class chunk_runner {
  public:
    explicit chunk_runner(unsigned threads) : jobs_(threads), threads_(threads) {}

    // work(first, end) over chunks of `count` items, the results in chunk order.
    template <typename Result>
    std::vector<Result> run(std::size_t count, std::size_t chunk,
                            const std::function<Result(std::size_t, std::size_t)>& work) {
        const std::size_t chunks = (count + chunk - 1) / chunk;
        std::vector<Result> results(chunks);
        if (chunks <= 1 || threads_ < 2) {
            for (std::size_t i = 0; i < chunks; ++i)
                results[i] = work(i * chunk, std::min(count, (i + 1) * chunk));
            return results;
        }
        for (std::size_t i = 0; i < chunks; ++i) {
            jobs_.give([&, i] {
                results[i] = work(i * chunk, std::min(count, (i + 1) * chunk));
                return 0;
            });
        }
        int done = 0;
        while (jobs_.take(done)) {
        }
        return results;
    }

  private:
    ordered_jobs<int> jobs_;
    unsigned threads_;
};

// A fixed sequence of numbers, the same on every target: splitmix64.
class number_sequence {
  public:
    std::uint64_t next() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15u);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
        return z ^ (z >> 31);
    }
    // In [0, 1), from 53 of its bits.
    double unit() { return static_cast<double>(next() >> 11) / 9007199254740992.0; }

  private:
    std::uint64_t state_ = 0x5A4B3C2D1E0F1234u;
};

// The nearest of a set of points in the difference space: the points in
// order of their lightness, so that a search stops once the lightness alone
// is farther than the best.
class nearest_search {
  public:
    explicit nearest_search(const std::vector<space_point>& points) : points_(points) {
        order_.resize(points.size());
        for (std::size_t i = 0; i < order_.size(); ++i) order_[i] = i;
        std::stable_sort(order_.begin(), order_.end(),
                         [&](std::size_t a, std::size_t b) { return points[a][0] < points[b][0]; });
        lightness_.resize(order_.size());
        for (std::size_t i = 0; i < order_.size(); ++i) lightness_[i] = points[order_[i]][0];
    }

    // The nearest point's index, the lower of two as near; its squared
    // distance in `best`.
    std::size_t nearest(const space_point& p, double& best) const {
        std::size_t up = static_cast<std::size_t>(
            std::lower_bound(lightness_.begin(), lightness_.end(), p[0]) - lightness_.begin());
        std::size_t down = up;
        best = std::numeric_limits<double>::max();
        std::size_t found = 0;
        const auto consider = [&](std::size_t at) {
            const std::size_t i = order_[at];
            const double d = difference_distance(p, points_[i]);
            if (d < best || (d == best && i < found)) {
                best = d;
                found = i;
            }
        };
        bool going_up = true, going_down = true;
        while (going_up || going_down) {
            if (going_up) {
                const double dl = up < order_.size() ? lightness_[up] - p[0] : 0;
                going_up = up < order_.size() && dl * dl <= best;
                if (going_up) consider(up++);
            }
            if (going_down) {
                const double dl = down > 0 ? p[0] - lightness_[down - 1] : 0;
                going_down = down > 0 && dl * dl <= best;
                if (going_down) consider(--down);
            }
        }
        return found;
    }

  private:
    const std::vector<space_point>& points_;
    std::vector<std::size_t> order_;
    std::vector<double> lightness_;
};

colour step_of(const colour& c, int dr, int dg, int db, bool& inside) {
    const int r = c.red + dr, g = c.green + dg, b = c.blue + db;
    inside = r >= 0 && r <= 63 && g >= 0 && g <= 63 && b >= 0 && b <= 63;
    return {static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g),
            static_cast<std::uint8_t>(b)};
}

// The 6-bit colour whose point is nearest to `target`: from the colour of
// the inverse, a step at a time to the nearest of its neighbours.
colour colour_at(const space_point& target) {
    const std::array<double, 3> rgb = linear_of_cielab(cielab_of_difference_point(target));
    colour best{six_bit_level(std::clamp(rgb[0], 0.0, 1.0)),
                six_bit_level(std::clamp(rgb[1], 0.0, 1.0)),
                six_bit_level(std::clamp(rgb[2], 0.0, 1.0))};
    double lowest = difference_distance(point_of_colour(best), target);
    for (int step = 0; step < 64; ++step) {
        const colour from = best;
        for (int dr = -1; dr <= 1; ++dr) {
            for (int dg = -1; dg <= 1; ++dg) {
                for (int db = -1; db <= 1; ++db) {
                    bool inside = false;
                    const colour c = step_of(from, dr, dg, db, inside);
                    if (!inside) continue;
                    const double d = difference_distance(point_of_colour(c), target);
                    if (d < lowest) {
                        lowest = d;
                        best = c;
                    }
                }
            }
        }
        if (best == from) break;
    }
    return best;
}

struct centre_sums {
    std::vector<space_point> sums;
    std::vector<double> weights;
};

class design_run {
  public:
    design_run(std::vector<art_point> points, chunk_runner& chunks)
        : points_(std::move(points)), chunks_(chunks) {}

    // Steps 1 and 2: the open centres, after the fixed ones. The seeds are
    // placed among the art's colours gathered into cells of a coarser grid
    // when it has more colours than seeding_points: Lloyd's rounds, over
    // every colour, move them from there.
    std::vector<space_point> cluster(const std::vector<space_point>& fixed, std::size_t open) {
        std::vector<space_point> centres = fixed;
        if (points_.size() > seeding_points) {
            design_run coarse(coarse_points(), chunks_);
            coarse.place_seeds(centres, open);
        } else {
            place_seeds(centres, open);
        }
        for (int round = 0; round < most_rounds; ++round) {
            if (!weiszfeld_round(centres, fixed.size())) break;
        }
        return centres;
    }

    // Step 3, on the palette as it is, `open` among its `targets`.
    void refine(palette& colours, const index_set& targets, const std::vector<std::size_t>& open,
                colour_distance distance) {
        for (int round = 0; round < most_remap_rounds; ++round) {
            const std::vector<std::size_t> won = remap(colours, targets, distance);
            std::vector<std::vector<std::size_t>> shares(palette_colours);
            for (std::size_t p = 0; p < points_.size(); ++p) shares[won[p]].push_back(p);
            const std::vector<colour> moved =
                chunks_.run<colour>(open.size(), 1, [&](std::size_t first, std::size_t) {
                    return best_colour(colours[open[first]], shares[open[first]]);
                });
            bool any = false;
            for (std::size_t k = 0; k < open.size(); ++k) {
                any = any || moved[k] != colours[open[k]];
                colours[open[k]] = moved[k];
            }
            if (!any) break;
        }
    }

    const std::vector<art_point>& points() const { return points_; }

  private:
    // Sums over the points in chunk order.
    double sum_over_points(const std::function<double(std::size_t)>& term) {
        const std::vector<double> parts = chunks_.run<double>(
            points_.size(), chunk_points, [&](std::size_t first, std::size_t end) {
                double sum = 0;
                for (std::size_t p = first; p < end; ++p) sum += term(p);
                return sum;
            });
        double total = 0;
        for (const double part : parts) total += part;
        return total;
    }

    void place_seeds(std::vector<space_point>& centres, std::size_t open) {
        // Each colour's weighed distance from the nearest centre so far; with
        // no centre yet, its weight, so that the first is drawn by weight.
        std::vector<double> cost(points_.size());
        for (std::size_t p = 0; p < points_.size(); ++p) cost[p] = points_[p].weight;
        if (!centres.empty()) {
            const nearest_search search(centres);
            sum_over_points([&](std::size_t p) {
                double d = 0;
                search.nearest(points_[p].at, d);
                cost[p] = std::sqrt(d) * points_[p].weight;
                return 0.0;
            });
        }
        number_sequence numbers;
        for (std::size_t k = 0; k < open; ++k) {
            const std::vector<double> parts = chunks_.run<double>(
                points_.size(), chunk_points, [&](std::size_t first, std::size_t end) {
                    double sum = 0;
                    for (std::size_t p = first; p < end; ++p) sum += cost[p];
                    return sum;
                });
            double total = 0;
            for (const double part : parts) total += part;
            std::size_t chosen = 0;
            double lowest = std::numeric_limits<double>::max();
            for (std::size_t draw = 0; draw < seed_draws; ++draw) {
                // The colour at that share of the total: its chunk first.
                double at = numbers.unit() * total;
                std::size_t drawn = points_.size() - 1;
                std::size_t chunk = 0;
                while (chunk + 1 < parts.size() && at >= parts[chunk]) at -= parts[chunk++];
                for (std::size_t p = chunk * chunk_points; p < points_.size(); ++p) {
                    if (at < cost[p]) {
                        drawn = p;
                        break;
                    }
                    at -= cost[p];
                }
                const space_point& seed = points_[drawn].at;
                const bool first = centres.empty();
                const double after = sum_over_points([&](std::size_t p) {
                    const double d =
                        std::sqrt(difference_distance(points_[p].at, seed)) * points_[p].weight;
                    return first ? d : std::min(cost[p], d);
                });
                if (after < lowest) {
                    lowest = after;
                    chosen = drawn;
                }
            }
            const space_point seed = points_[chosen].at;
            const bool first = centres.empty();
            centres.push_back(seed);
            sum_over_points([&](std::size_t p) {
                const double d =
                    std::sqrt(difference_distance(points_[p].at, seed)) * points_[p].weight;
                cost[p] = first ? d : std::min(cost[p], d);
                return 0.0;
            });
        }
    }

    // One round of Lloyd's method with Weiszfeld steps; whether a centre moved.
    bool weiszfeld_round(std::vector<space_point>& centres, std::size_t fixed) {
        const nearest_search search(centres);
        const std::vector<centre_sums> parts = chunks_.run<centre_sums>(
            points_.size(), chunk_points, [&](std::size_t first, std::size_t end) {
                centre_sums part{std::vector<space_point>(centres.size(), space_point{}),
                                 std::vector<double>(centres.size(), 0)};
                for (std::size_t p = first; p < end; ++p) {
                    double d = 0;
                    const std::size_t won = search.nearest(points_[p].at, d);
                    const double w = points_[p].weight / std::max(std::sqrt(d), nearest_weighed);
                    for (std::size_t c = 0; c < 3; ++c) part.sums[won][c] += points_[p].at[c] * w;
                    part.weights[won] += w;
                }
                return part;
            });
        double moved = 0;
        for (std::size_t i = fixed; i < centres.size(); ++i) {
            space_point sum{};
            double weight = 0;
            for (const centre_sums& part : parts) {
                for (std::size_t c = 0; c < 3; ++c) sum[c] += part.sums[i][c];
                weight += part.weights[i];
            }
            if (weight == 0) continue;
            const space_point next = {sum[0] / weight, sum[1] / weight, sum[2] / weight};
            moved = std::max(moved, difference_distance(next, centres[i]));
            centres[i] = next;
        }
        return moved >= settled;
    }

    // The entry each colour of the art goes to: by the remap's distance, or
    // for CIEDE2000 by the difference space, which stands for it here.
    std::vector<std::size_t> remap(const palette& colours, const index_set& targets,
                                   colour_distance distance) {
        std::vector<std::size_t> won(points_.size());
        if (distance == colour_distance::ciede2000) {
            std::vector<std::size_t> entries;
            std::vector<space_point> at;
            for (std::size_t i = 0; i < palette_colours; ++i) {
                if (!targets.test(i)) continue;
                entries.push_back(i);
                at.push_back(point_of_colour(colours[i]));
            }
            const nearest_search search(at);
            sum_over_points([&](std::size_t p) {
                double d = 0;
                won[p] = entries[search.nearest(points_[p].at, d)];
                return 0.0;
            });
            return won;
        }
        const colour_matcher matcher(colours, targets, distance);
        sum_over_points([&](std::size_t p) {
            won[p] = static_cast<std::size_t>(matcher.nearest(points_[p].c));
            return 0.0;
        });
        return won;
    }

    // Of the entry's colour, its neighbours and the next Weiszfeld step, the
    // one of the least weighed distance from the colours it won.
    colour best_colour(const colour& now, const std::vector<std::size_t>& share) const {
        if (share.empty()) return now;
        const space_point at = point_of_colour(now);
        space_point sum{};
        double weights = 0;
        for (const std::size_t p : share) {
            const double w =
                points_[p].weight /
                std::max(std::sqrt(difference_distance(points_[p].at, at)), nearest_weighed);
            for (std::size_t c = 0; c < 3; ++c) sum[c] += points_[p].at[c] * w;
            weights += w;
        }
        std::vector<colour> candidates = {
            now, colour_at({sum[0] / weights, sum[1] / weights, sum[2] / weights})};
        for (int dr = -1; dr <= 1; ++dr) {
            for (int dg = -1; dg <= 1; ++dg) {
                for (int db = -1; db <= 1; ++db) {
                    bool inside = false;
                    const colour c = step_of(now, dr, dg, db, inside);
                    if (inside && c != now) candidates.push_back(c);
                }
            }
        }
        double lowest = std::numeric_limits<double>::max();
        colour best = now;
        for (const colour& candidate : candidates) {
            const space_point to = point_of_colour(candidate);
            double total = 0;
            for (const std::size_t p : share) {
                total += std::sqrt(difference_distance(points_[p].at, to)) * points_[p].weight;
                if (total >= lowest) break;
            }
            if (total < lowest) {
                lowest = total;
                best = candidate;
            }
        }
        return best;
    }

    // The art's colours gathered into cells of 5 bits a component: each
    // cell's weight, and the weighed mean of its colours' points.
    std::vector<art_point> coarse_points() const {
        std::vector<art_point> cells(32768, art_point{{0, 0, 0}, 0, {}});
        for (const art_point& p : points_) {
            art_point& cell = cells[static_cast<std::size_t>(
                (p.c.red >> 1) << 10 | (p.c.green >> 1) << 5 | (p.c.blue >> 1))];
            cell.c = p.c;
            for (std::size_t c = 0; c < 3; ++c) cell.at[c] += p.at[c] * p.weight;
            cell.weight += p.weight;
        }
        std::vector<art_point> kept;
        for (art_point& cell : cells) {
            if (cell.weight == 0) continue;
            for (std::size_t c = 0; c < 3; ++c) cell.at[c] /= cell.weight;
            kept.push_back(cell);
        }
        return kept;
    }

    std::vector<art_point> points_;
    chunk_runner& chunks_;
};

std::vector<art_point> points_of(const art_colours& art) {
    std::vector<art_point> points;
    for (const art_colours::entry& e : art.entries())
        points.push_back({e.c, static_cast<double>(e.uses), point_of_colour(e.c)});
    return points;
}

// Darkest first, then by the colour's value: a designed palette reads from
// dark to light in a paint program.
void in_lightness_order(std::vector<colour>& colours) {
    std::vector<std::pair<double, colour>> keyed;
    for (const colour& c : colours) keyed.push_back({cielab_of(c).l, c});
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) {
        if (a.first != b.first) return a.first < b.first;
        return (a.second.red << 12 | a.second.green << 6 | a.second.blue) <
               (b.second.red << 12 | b.second.green << 6 | b.second.blue);
    });
    for (std::size_t i = 0; i < colours.size(); ++i) colours[i] = keyed[i].second;
}

}  // namespace

design_result design_palette(const design_request& request, const art_colours& art,
                             unsigned threads) {
    design_result result;
    result.colours = request.colours;
    if (request.fixed.any())
        result.mean_before = mean_difference(request.colours, request.fixed, request.distance, art);
    std::vector<std::size_t> open;
    for (std::size_t i = 0; i < palette_colours; ++i) {
        if (request.open.test(i) && !request.fixed.test(i)) open.push_back(i);
    }
    std::vector<art_point> points = points_of(art);
    std::vector<space_point> fixed;
    for (std::size_t i = 0; i < palette_colours; ++i) {
        if (request.fixed.test(i)) fixed.push_back(point_of_colour(request.colours[i]));
    }
    // The colours that no fixed entry holds already.
    std::vector<colour> missing;
    for (const art_point& p : points) {
        bool held = false;
        for (std::size_t i = 0; i < palette_colours && !held; ++i)
            held = request.fixed.test(i) && request.colours[i] == p.c;
        if (!held) missing.push_back(p.c);
    }
    std::vector<colour> chosen;
    if (missing.size() <= open.size()) {
        chosen = missing;
    } else {
        chunk_runner chunks(threads);
        design_run run(std::move(points), chunks);
        const std::vector<space_point> centres = run.cluster(fixed, open.size());
        palette trial = request.colours;
        index_set targets = request.fixed;
        for (std::size_t k = 0; k < open.size(); ++k) {
            trial[open[k]] = colour_at(centres[fixed.size() + k]);
            targets.set(open[k]);
        }
        run.refine(trial, targets, open, request.distance);
        for (const std::size_t entry : open) chosen.push_back(trial[entry]);
    }
    in_lightness_order(chosen);
    for (std::size_t k = 0; k < chosen.size(); ++k) {
        result.colours[open[k]] = chosen[k];
        result.chosen.set(open[k]);
    }
    result.mean_after =
        mean_difference(result.colours, request.fixed | result.chosen, request.distance, art);
    return result;
}

std::vector<std::size_t> pick_colours(const std::vector<colour>& candidates, std::size_t count,
                                      const art_colours& art) {
    std::vector<std::size_t> picked;
    for (std::size_t i = 0; i < candidates.size(); ++i) picked.push_back(i);
    if (count >= candidates.size()) return picked;
    const std::vector<art_point> points = points_of(art);
    std::vector<space_point> at;
    for (const colour& c : candidates) at.push_back(point_of_colour(c));
    // Each art colour's nearest and second nearest candidate still in, and
    // their distances; one is left out at a time, the one whose loss costs
    // the art least.
    std::vector<bool> in(candidates.size(), true);
    struct two_nearest {
        std::size_t first = 0, second = 0;
        double d1 = 0, d2 = 0;
    };
    std::vector<two_nearest> near(points.size());
    const auto find = [&](std::size_t p) {
        two_nearest n;
        n.d1 = n.d2 = std::numeric_limits<double>::max();
        for (std::size_t c = 0; c < candidates.size(); ++c) {
            if (!in[c]) continue;
            const double d = std::sqrt(difference_distance(points[p].at, at[c]));
            if (d < n.d1) {
                n.second = n.first;
                n.d2 = n.d1;
                n.first = c;
                n.d1 = d;
            } else if (d < n.d2) {
                n.second = c;
                n.d2 = d;
            }
        }
        near[p] = n;
    };
    for (std::size_t p = 0; p < points.size(); ++p) find(p);
    for (std::size_t left = candidates.size(); left > count; --left) {
        std::vector<double> loss(candidates.size(), 0);
        for (std::size_t p = 0; p < points.size(); ++p)
            loss[near[p].first] += (near[p].d2 - near[p].d1) * points[p].weight;
        std::size_t out = candidates.size();
        for (std::size_t c = 0; c < candidates.size(); ++c) {
            if (in[c] && (out == candidates.size() || loss[c] < loss[out])) out = c;
        }
        in[out] = false;
        for (std::size_t p = 0; p < points.size(); ++p) {
            if (near[p].first == out || near[p].second == out) find(p);
        }
    }
    picked.clear();
    for (std::size_t c = 0; c < candidates.size(); ++c) {
        if (in[c]) picked.push_back(c);
    }
    return picked;
}

}  // namespace zuk
