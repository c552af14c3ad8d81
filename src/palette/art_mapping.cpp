#include "palette/art_mapping.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace zuk {
namespace {

// Below this alpha a pixel is transparent.
constexpr std::uint8_t opaque_from = 128;

using error = std::array<double, 3>;

// The index of each 6-bit colour once it has been looked up: art repeats its
// colours, so each is searched for once.
class remembered_matches {
public:
    explicit remembered_matches(const colour_matcher& matcher) : matcher_(matcher), known_(64 * 64 * 64, -1) {}

    int nearest(const colour& c) {
        std::int16_t& known = known_[static_cast<std::size_t>(c.red << 12 | c.green << 6 | c.blue)];
        if (known < 0) known = static_cast<std::int16_t>(matcher_.nearest(c));
        return known;
    }

private:
    const colour_matcher& matcher_;
    std::vector<std::int16_t> known_;
};

std::uint8_t six_bit(double value) { return static_cast<std::uint8_t>(std::lround(value)); }

}  // namespace

mapped_art map_art(const rgba_picture& art, const palette& colours, const art_options& options) {
    mapped_art result;
    const std::size_t width = art.width;
    result.indices.resize(width * art.height);
    // An opaque pixel never becomes the transparent index.
    index_set targets = options.targets;
    if (options.transparent) targets.reset(static_cast<std::size_t>(*options.transparent));
    const colour_matcher matcher(colours, targets, options.distance);
    remembered_matches matches(matcher);
    // The error owed to this row and to the next, one spare entry at each end.
    std::vector<error> this_row(width + 2, error{});
    std::vector<error> next_row(width + 2, error{});
    for (std::size_t y = 0; y < art.height; ++y) {
        for (std::size_t x = 0; x < width; ++x) {
            const std::uint8_t* pixel = &art.pixels[4 * (y * width + x)];
            unsigned char& index = result.indices[y * width + x];
            if (pixel[3] < opaque_from) {
                if (!options.transparent) {
                    result.bad_x = static_cast<std::uint32_t>(x);
                    result.bad_y = static_cast<std::uint32_t>(y);
                    return result;
                }
                // A transparent pixel neither takes error nor passes it on.
                index = static_cast<unsigned char>(*options.transparent);
                continue;
            }
            error wanted;
            for (std::size_t c = 0; c < 3; ++c) {
                wanted[c] = std::clamp((pixel[c] >> 2) + this_row[x + 1][c], 0.0, 63.0);
            }
            const int chosen = matches.nearest({six_bit(wanted[0]), six_bit(wanted[1]), six_bit(wanted[2])});
            index = static_cast<unsigned char>(chosen);
            if (!options.dither) continue;
            const colour& got = colours[static_cast<std::size_t>(chosen)];
            const error off = {wanted[0] - got.red, wanted[1] - got.green, wanted[2] - got.blue};
            for (std::size_t c = 0; c < 3; ++c) {
                this_row[x + 2][c] += off[c] * 7 / 16;
                next_row[x][c] += off[c] * 3 / 16;
                next_row[x + 1][c] += off[c] * 5 / 16;
                next_row[x + 2][c] += off[c] * 1 / 16;
            }
        }
        std::swap(this_row, next_row);
        std::fill(next_row.begin(), next_row.end(), error{});
    }
    result.ok = true;
    return result;
}

}  // namespace zuk
