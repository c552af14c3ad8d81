#include "palette/art_mapping.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace zuk {
namespace {

// Below this alpha a pixel is transparent.
constexpr std::uint8_t opaque_from = 128;

std::uint8_t six_bit(double value) { return static_cast<std::uint8_t>(std::lround(value)); }

// An opaque pixel never becomes the transparent index.
index_set opaque_targets(const art_options& options) {
    index_set targets = options.targets;
    if (options.transparent) targets.reset(static_cast<std::size_t>(*options.transparent));
    return targets;
}

}  // namespace

art_mapper::art_mapper(const palette& colours, const art_options& options, std::uint32_t width)
    : colours_(colours),
      options_(options),
      matcher_(colours, opaque_targets(options), options.distance),
      known_(64 * 64 * 64, -1),
      this_row_(std::size_t{width} + 2, error{}),
      next_row_(std::size_t{width} + 2, error{}) {}

// Art repeats its colours, so each is searched for once.
int art_mapper::nearest(const colour& c) {
    std::int16_t& known = known_[static_cast<std::size_t>(c.red << 12 | c.green << 6 | c.blue)];
    if (known < 0) known = static_cast<std::int16_t>(matcher_.nearest(c));
    return known;
}

bool art_mapper::map_row(std::span<const std::uint8_t> rgba, std::span<unsigned char> indices) {
    const std::size_t width = indices.size();
    if (!options_.dither) {
        // No error to carry: each pixel is its own 6-bit colour.
        for (std::size_t x = 0; x < width; ++x) {
            const std::uint8_t* pixel = &rgba[4 * x];
            if (pixel[3] < opaque_from) {
                if (!options_.transparent) {
                    bad_x_ = static_cast<std::uint32_t>(x);
                    return false;
                }
                indices[x] = static_cast<unsigned char>(*options_.transparent);
                continue;
            }
            const auto key = static_cast<std::size_t>((pixel[0] >> 2) << 12 | (pixel[1] >> 2) << 6 |
                                                      (pixel[2] >> 2));
            std::int16_t& known = known_[key];
            if (known < 0) {
                known = static_cast<std::int16_t>(
                    matcher_.nearest({static_cast<std::uint8_t>(pixel[0] >> 2),
                                      static_cast<std::uint8_t>(pixel[1] >> 2),
                                      static_cast<std::uint8_t>(pixel[2] >> 2)}));
            }
            indices[x] = static_cast<unsigned char>(known);
        }
        return true;
    }
    for (std::size_t x = 0; x < width; ++x) {
        const std::uint8_t* pixel = &rgba[4 * x];
        unsigned char& index = indices[x];
        if (pixel[3] < opaque_from) {
            if (!options_.transparent) {
                bad_x_ = static_cast<std::uint32_t>(x);
                return false;
            }
            // A transparent pixel neither takes error nor passes it on.
            index = static_cast<unsigned char>(*options_.transparent);
            continue;
        }
        error wanted;
        for (std::size_t c = 0; c < 3; ++c) {
            wanted[c] = std::clamp((pixel[c] >> 2) + this_row_[x + 1][c], 0.0, 63.0);
        }
        const int chosen = nearest({six_bit(wanted[0]), six_bit(wanted[1]), six_bit(wanted[2])});
        index = static_cast<unsigned char>(chosen);
        if (!options_.dither) continue;
        const colour& got = colours_[static_cast<std::size_t>(chosen)];
        const error off = {wanted[0] - got.red, wanted[1] - got.green, wanted[2] - got.blue};
        for (std::size_t c = 0; c < 3; ++c) {
            this_row_[x + 2][c] += off[c] * 7 / 16;
            next_row_[x][c] += off[c] * 3 / 16;
            next_row_[x + 1][c] += off[c] * 5 / 16;
            next_row_[x + 2][c] += off[c] * 1 / 16;
        }
    }
    std::swap(this_row_, next_row_);
    std::fill(next_row_.begin(), next_row_.end(), error{});
    return true;
}

mapped_art map_art(const rgba_picture& art, const palette& colours, const art_options& options) {
    mapped_art result;
    const std::size_t width = art.width;
    result.indices.resize(width * art.height);
    art_mapper mapper(colours, options, art.width);
    for (std::size_t y = 0; y < art.height; ++y) {
        const std::span<const std::uint8_t> row(&art.pixels[4 * y * width], 4 * width);
        if (!mapper.map_row(row, std::span(result.indices).subspan(y * width, width))) {
            result.bad_x = mapper.bad_x();
            result.bad_y = static_cast<std::uint32_t>(y);
            return result;
        }
    }
    result.ok = true;
    return result;
}

}  // namespace zuk
