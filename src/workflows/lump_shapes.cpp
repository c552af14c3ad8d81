#include "workflows/lump_shapes.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "archive/lump_name.h"
#include "console/console.h"
#include "console/faults.h"
#include "console/messages.h"
#include "io/whole_file.h"
#include "palette/bestfit.h"
#include "workflows/lag_distances.h"

namespace zuk {
namespace {

// Larger than any list of an archive's lumps.
constexpr std::size_t largest_shapes_file = 16 * 1024 * 1024;
// The narrowest width, and the fewest rows, that the guess considers: a
// thinner shape has too few neighbours above and below to tell.
constexpr std::size_t thinnest = 4;

bool parse_width(std::string_view text, std::uint32_t& width) {
    const char* end = text.data() + text.size();
    const auto [rest, error] = std::from_chars(text.data(), end, width);
    return error == std::errc() && rest == end && width >= 1 && width <= widest_lump;
}

bool is_space(char c) { return c == ' ' || c == '\t' || c == '\r'; }

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && is_space(text.front())) text.remove_prefix(1);
    while (!text.empty() && is_space(text.back())) text.remove_suffix(1);
    return text;
}

// How far a shape of `width` is from a square, in rows and columns.
std::size_t off_square(std::size_t width, std::size_t bytes) {
    const std::size_t rows = bytes / width;
    return width > rows ? width - rows : rows - width;
}

// Rows `width` wide that take turns in tint, as scan lines do: half the
// difference between the mean step from an even row to the next and from an
// odd row to the next, channel by channel, as a weighted distance. `run`
// starts at the lump's start, so that its rows are the lump's.
double turning_tint(std::span<const unsigned char> run, std::size_t width, const palette& colours) {
    if (run.size() <= width) return 0;
    std::array<std::array<std::int64_t, 3>, 2> steps{};
    std::array<std::uint64_t, 2> pairs{};
    for (std::size_t i = 0; i + width < run.size(); ++i) {
        const std::size_t odd = i / width % 2;
        const colour& here = colours[run[i]];
        const colour& below = colours[run[i + width]];
        steps[odd][0] += below.red - here.red;
        steps[odd][1] += below.green - here.green;
        steps[odd][2] += below.blue - here.blue;
        ++pairs[odd];
    }
    if (pairs[0] == 0 || pairs[1] == 0) return 0;
    constexpr std::array<double, 3> weights = {3, 4, 2};
    double tint = 0;
    for (std::size_t c = 0; c < 3; ++c) {
        const double turn = (static_cast<double>(steps[0][c]) / static_cast<double>(pairs[0]) -
                             static_cast<double>(steps[1][c]) / static_cast<double>(pairs[1])) /
                            2;
        tint += weights[c] * turn * turn;
    }
    return tint;
}

}  // namespace

std::string_view take_line(std::string_view& text) {
    const std::size_t end = text.find('\n');
    const std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    return line;
}

shapes_text_result parse_shapes_text(std::string_view text) {
    shapes_text_result result;
    int number = 0;
    while (!text.empty()) {
        ++number;
        std::string_view line = take_line(text);
        line = trimmed(line.substr(0, line.find('#')));
        if (line.empty()) continue;
        named_width shape{};
        // The words after the width, in any order.
        for (bool more = true; more;) {
            more = false;
            for (const std::string_view word : {"nodither", "nowrap", "ordered"}) {
                if (!line.ends_with(word)) continue;
                const std::string_view before = line.substr(0, line.size() - word.size());
                if (before.empty() || !is_space(before.back())) continue;
                line = trimmed(before);
                if (word == "nodither") shape.dither = false;
                if (word == "nowrap") shape.wrap = false;
                if (word == "ordered") shape.method = dither_method::ordered;
                more = true;
            }
        }
        // The width is the last word, so that a name may hold blanks.
        std::size_t gap = line.size();
        while (gap > 0 && !is_space(line[gap - 1])) --gap;
        const std::string_view width_text = line.substr(gap);
        const std::string_view name = trimmed(line.substr(0, gap));
        std::uint32_t width = 0;
        if (name.empty()) {
            result.fault_line = number;
            return result;
        }
        if (!parse_width(width_text, width)) {
            result.fault_line = number;
            result.bad_width = std::string(width_text);
            return result;
        }
        shape.name = upper_cased(name);
        shape.width = width;
        result.widths.push_back(std::move(shape));
    }
    return result;
}

bool read_lump_shapes(const std::vector<std::string>& widths,
                      const std::optional<std::string>& shapes_file, lump_shapes& shapes) {
    for (const std::string& given : widths) {
        const std::size_t equals = given.rfind('=');
        const std::string_view width_text = equals == std::string::npos || equals == 0
                                                ? std::string_view(given)
                                                : std::string_view(given).substr(equals + 1);
        std::uint32_t width = 0;
        if (!parse_width(width_text, width)) {
            write_message(say::bad_width(std::string(width_text).c_str()));
            return false;
        }
        if (width_text.size() == given.size()) {
            shapes.every = width;
        } else {
            named_width named{};
            named.name = upper_cased(std::string_view(given).substr(0, equals));
            named.width = width;
            shapes.named.push_back(std::move(named));
        }
    }
    if (!shapes_file) return true;
    const char* path = shapes_file->c_str();
    std::vector<std::uint8_t> data;
    io_failure failure;
    if (const whole_read read = read_whole_file(path, largest_shapes_file, data, &failure);
        read != whole_read::ok) {
        write_message(say::read_fault(read, read_subject::shapes_file, path, failure.error));
        return false;
    }
    const shapes_text_result parsed = parse_shapes_text(
        std::string_view(reinterpret_cast<const char*>(data.data()), data.size()));
    if (parsed.fault_line > 0) {
        write_message(
            say::bad_shapes_line(path, parsed.fault_line,
                                 parsed.bad_width.empty() ? nullptr : parsed.bad_width.c_str()));
        return false;
    }
    shapes.named.insert(shapes.named.end(), parsed.widths.begin(), parsed.widths.end());
    return true;
}

old_colour_distances::old_colour_distances(const palette& old_colours)
    : colours(old_colours), between(palette_colours * palette_colours) {
    for (std::size_t a = 0; a < palette_colours; ++a) {
        for (std::size_t b = 0; b < palette_colours; ++b) {
            between[a * palette_colours + b] = weighted_distance(old_colours[a], old_colours[b]);
        }
    }
}

std::vector<std::span<const unsigned char>> width_sample(std::span<const unsigned char> indices) {
    if (indices.size() <= width_sample_bytes) return {indices};
    const std::size_t third = width_sample_bytes / 3;
    return {indices.first(third), indices.subspan(indices.size() / 2 - third / 2, third),
            indices.last(third)};
}

lump_shape shape_of(const lump_shapes& shapes, std::string_view name,
                    std::span<const unsigned char> indices, std::size_t index_bytes,
                    const palette& old_colours) {
    const std::span<const unsigned char> whole[] = {indices};
    return shape_of(shapes, name, whole, index_bytes, old_colour_distances(old_colours));
}

lump_shape shape_of(const lump_shapes& shapes, std::string_view name,
                    std::span<const std::span<const unsigned char>> sample, std::size_t index_bytes,
                    const old_colour_distances& distances) {
    const std::string key = upper_cased(name);
    lump_shape shape{0, false, true, true, {}};
    for (const named_width& named : shapes.named) {
        if (named.name != key) continue;
        if (shape.width == 0) shape.width = named.width;
        shape.dither = shape.dither && named.dither;
        shape.wrap = shape.wrap && named.wrap;
        if (!shape.method) shape.method = named.method;
    }
    if (shape.width > 0) return shape;
    if (shapes.every > 0) {
        shape.width = shapes.every;
        return shape;
    }
    shape.width = guess_width(sample, index_bytes, distances);
    shape.guessed = true;
    return shape;
}

std::uint32_t guess_width(std::span<const unsigned char> indices, std::size_t index_bytes,
                          const palette& old_colours) {
    const std::span<const unsigned char> whole[] = {indices};
    return guess_width(whole, index_bytes, old_colour_distances(old_colours));
}

std::uint32_t guess_width(std::span<const std::span<const unsigned char>> sample,
                          std::size_t index_bytes, const old_colour_distances& distances) {
    return guess_width(
        sample, index_bytes, distances,
        lag_distances::colours_fit(distances.colours) ? lag_sums::planes : lag_sums::table);
}

std::uint32_t guess_width(std::span<const std::span<const unsigned char>> sample,
                          std::size_t index_bytes, const old_colour_distances& distances,
                          lag_sums how) {
    const std::int32_t* between = distances.between.data();
    // The sum of the distances between each pixel and the one `lag` bytes
    // later in its run, a pair at a time.
    const auto table_sum = [&](std::size_t lag) {
        lag_sum sum;
        for (const std::span<const unsigned char> run : sample) {
            if (run.size() <= lag) continue;
            const unsigned char* p = run.data();
            const std::size_t n = run.size() - lag;
            for (std::size_t i = 0; i < n; ++i) {
                sum.distance += static_cast<std::uint64_t>(
                    between[std::size_t{p[i]} * palette_colours + p[i + lag]]);
            }
            sum.pairs += n;
        }
        return sum;
    };
    const std::optional<lag_distances> planes =
        how == lag_sums::planes
            ? std::optional<lag_distances>(std::in_place, sample, distances.colours)
            : std::nullopt;
    // The mean distance at each lag, worked out once (the lags beside it
    // with it, from the planes). Sums and counts stay below 2^53, so that
    // equal means compare equal.
    std::vector<double> means(widest_lump + 3, -1);
    const auto mean_of = [](const lag_sum& sum) {
        return sum.pairs == 0 ? std::numeric_limits<double>::infinity()
                              : static_cast<double>(sum.distance) / static_cast<double>(sum.pairs);
    };
    const auto mean_at = [&](std::size_t lag) {
        if (means[lag] >= 0) return means[lag];
        if (!planes) return means[lag] = mean_of(table_sum(lag));
        const std::array<lag_sum, 3> around = planes->around(lag);
        for (std::size_t k = 0; k < 3; ++k) {
            if (lag - 1 + k >= 1 && means[lag - 1 + k] < 0) means[lag - 1 + k] = mean_of(around[k]);
        }
        return means[lag];
    };
    struct candidate {
        std::size_t width = 0;
        double mean = std::numeric_limits<double>::infinity();
    };
    candidate best;        // among every width
    candidate best_below;  // among the widths whose pixel below is nearer than the two beside it
    const auto take = [&](candidate& into, std::size_t width, double mean) {
        const std::size_t off = off_square(width, index_bytes);
        const bool nearer = into.width == 0 || off < off_square(into.width, index_bytes) ||
                            (off == off_square(into.width, index_bytes) && width > into.width);
        if (mean < into.mean || (mean == into.mean && nearer)) into = {width, mean};
    };
    const auto fits = [&](std::size_t width) {
        return width >= thinnest && width <= widest_lump && width * thinnest <= index_bytes &&
               index_bytes % width == 0;
    };
    for (std::size_t width = thinnest; width <= widest_lump && width * thinnest <= index_bytes;
         ++width) {
        if (!fits(width)) continue;
        const double mean = mean_at(width);
        take(best, width, mean);
        if (mean < mean_at(width - 1) && mean < mean_at(width + 1)) take(best_below, width, mean);
    }
    if (best_below.width == 0) {
        return best.width > 0 ? static_cast<std::uint32_t>(best.width) : square_width(index_bytes);
    }
    // Scan lines: when every other row is darker, the pixel two rows down
    // matches better than the one below, so that twice the width wins. Half
    // the width is taken instead when two things show that its rows are
    // scan lines:
    // - its pixel below stands out from the two beside it by at least a
    //   third of what the pixel below does at the width. A tint adds about
    //   as much to the distance of each of the three, so this stays about
    //   what it is two rows down, while half a wrong width lies half a row
    //   over, hardly nearer than its neighbours;
    // - its rows take turns in tint: the mean difference from each row to
    //   the next, channel by channel, one way on even rows and the other on
    //   odd ones, accounts for a tenth or more of what the pixel below costs
    //   over the pixel two rows down. A tile that repeats across within its
    //   width has no such turns.
    // As many times as that holds.
    const auto stand_out = [&](std::size_t lag) {
        return std::min(mean_at(lag - 1), mean_at(lag + 1)) - mean_at(lag);
    };
    std::size_t width = best_below.width;
    double standing = stand_out(width);
    while (width % 2 == 0 && fits(width / 2)) {
        const std::size_t half = width / 2;
        const double half_standing = stand_out(half);
        if (!(half_standing > 0 && 3 * half_standing >= standing)) break;
        const double tint = turning_tint(sample.front(), half, distances.colours);
        if (!(10 * tint >= mean_at(half) - mean_at(width))) break;
        width = half;
        standing = half_standing;
    }
    return static_cast<std::uint32_t>(width);
}

std::uint32_t square_width(std::size_t bytes) {
    if (bytes == 0) return 1;
    const auto root = static_cast<std::size_t>(std::sqrt(static_cast<double>(bytes)));
    for (std::size_t r = root > 0 ? root - 1 : 0; r <= root + 1; ++r) {
        if (r * r == bytes) return static_cast<std::uint32_t>(r);
    }
    for (std::size_t d = root + 1; d < 2 * root; ++d) {
        if (bytes % d == 0) return static_cast<std::uint32_t>(d);
    }
    return 64;
}

}  // namespace zuk
