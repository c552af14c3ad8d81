#include "palette/art_mapping.h"

#include "palette/picture_dither.h"

namespace zuk {
namespace {

// Below this alpha a pixel is transparent.
constexpr std::uint8_t opaque_from = 128;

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
      targets_(opaque_targets(options)),
      matcher_(colours, targets_, options.distance),
      matches_(matcher_),
      points_(options.distance),
      dither_(colours, matches_, points_,
              {.distance = options.distance, .strength = options.strength}, width),
      row_(width),
      width_(width) {}

bool art_mapper::map_row(std::span<const std::uint8_t> rgba, std::span<unsigned char> indices,
                         std::span<const std::uint8_t> given) {
    const std::size_t width = indices.size();
    for (std::size_t x = 0; x < width; ++x) {
        const std::uint8_t* pixel = &rgba[4 * x];
        if (pixel[3] < opaque_from) {
            if (!options_.transparent) {
                bad_x_ = static_cast<std::uint32_t>(x);
                return false;
            }
            row_[x] = {.keep = *options_.transparent};
            continue;
        }
        if (x < given.size() && targets_.test(given[x])) {
            row_[x] = {.keep = given[x]};
            continue;
        }
        row_[x] = {.wanted = {static_cast<std::uint8_t>(pixel[0] >> 2),
                              static_cast<std::uint8_t>(pixel[1] >> 2),
                              static_cast<std::uint8_t>(pixel[2] >> 2)}};
    }
    if (options_.dither && options_.method == dither_method::diffusion) {
        dither_.row(std::span(row_).first(width), indices);
        return true;
    }
    if (options_.dither)
        held_.insert(held_.end(), row_.begin(), row_.begin() + static_cast<std::ptrdiff_t>(width));
    for (std::size_t x = 0; x < width; ++x) {
        indices[x] = static_cast<unsigned char>(
            row_[x].keep >= 0 ? row_[x].keep : matches_.nearest(row_[x].wanted));
    }
    return true;
}

void art_mapper::finish(std::span<unsigned char> indices) {
    if (!options_.dither || options_.method == dither_method::diffusion || held_.empty()) return;
    picture_dither picture(colours_, opaque_targets(options_), options_.distance);
    picture.dither(held_, width_, {.method = options_.method, .strength = options_.strength},
                   indices);
}

mapped_art map_art(const rgba_picture& art, const palette& colours, const art_options& options) {
    mapped_art result;
    const std::size_t width = art.width;
    result.indices.resize(width * art.height);
    art_mapper mapper(colours, options, art.width);
    for (std::size_t y = 0; y < art.height; ++y) {
        const std::span<const std::uint8_t> row(art.pixels.data() + 4 * y * width, 4 * width);
        if (!mapper.map_row(row, std::span(result.indices).subspan(y * width, width))) {
            result.bad_x = mapper.bad_x();
            result.bad_y = static_cast<std::uint32_t>(y);
            return result;
        }
    }
    mapper.finish(result.indices);
    result.ok = true;
    return result;
}

}  // namespace zuk
