#include "palette/art_mapping.h"

#include "palette/colour_space.h"
#include "palette/error_diffusion.h"

namespace zuk {
namespace {

// Below this alpha a pixel is transparent.
constexpr std::uint8_t opaque_from = 128;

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
    colour_points points(options.distance);
    error_diffusion dither(colours, matches, points,
                           {.distance = options.distance, .strength = options.strength}, width);
    std::vector<dither_pixel> row(width);
    for (std::size_t y = 0; y < art.height; ++y) {
        for (std::size_t x = 0; x < width; ++x) {
            const std::uint8_t* pixel = &art.pixels[4 * (y * width + x)];
            if (pixel[3] < opaque_from) {
                if (!options.transparent) {
                    result.bad_x = static_cast<std::uint32_t>(x);
                    result.bad_y = static_cast<std::uint32_t>(y);
                    return result;
                }
                row[x] = {.keep = *options.transparent};
                continue;
            }
            row[x] = {.wanted = {static_cast<std::uint8_t>(pixel[0] >> 2),
                                 static_cast<std::uint8_t>(pixel[1] >> 2),
                                 static_cast<std::uint8_t>(pixel[2] >> 2)}};
        }
        const std::span<unsigned char> indices(result.indices.data() + y * width, width);
        if (options.dither) {
            dither.row(row, indices);
            continue;
        }
        for (std::size_t x = 0; x < width; ++x) {
            indices[x] = static_cast<unsigned char>(
                row[x].keep >= 0 ? row[x].keep : matches.nearest(row[x].wanted));
        }
    }
    result.ok = true;
    return result;
}

}  // namespace zuk
