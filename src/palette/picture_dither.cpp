#include "palette/picture_dither.h"

#include <algorithm>
#include <vector>

#include "palette/ordered_dither.h"
#include "palette/search_dither.h"

namespace zuk {
namespace {

// The search starts from the diffusion at the strength of the default dither.
constexpr double search_start_strength = 0.75;

}  // namespace

picture_dither::picture_dither(const palette& colours, const index_set& targets,
                               colour_distance distance)
    : colours_(colours),
      distance_(distance),
      facts_(colours, targets, distance),
      points_(distance),
      reach_(colours, targets) {}

void picture_dither::diffuse(std::span<const dither_pixel> pixels, std::size_t width,
                             double strength, bool wrap, std::span<unsigned char> indices) {
    wrap = wrap && pixels.size() % width == 0;
    error_diffusion diffusion(
        colours_, facts_.matches(), points_,
        dither_settings{
            .distance = distance_, .strength = strength, .serpentine = true, .wrap = wrap},
        width, distance_ == colour_distance::weighted ? nullptr : &reach_);
    const std::size_t rows = (pixels.size() + width - 1) / width;
    if (wrap) {
        // An even count of rows, so that the first row runs from the left.
        const std::size_t lead = std::min(wrap_lead_rows, rows - rows % 2);
        std::vector<unsigned char> thrown(width);
        for (std::size_t y = rows - lead; y < rows; ++y)
            diffusion.row(pixels.subspan(y * width, width), thrown);
    }
    for (std::size_t y = 0; y < rows; ++y) {
        const std::size_t at = y * width, n = std::min(width, pixels.size() - at);
        diffusion.row(pixels.subspan(at, n), indices.subspan(at, n));
    }
}

void picture_dither::dither(std::span<const dither_pixel> pixels, std::size_t width,
                            const picture_dither_settings& settings,
                            std::span<unsigned char> indices) {
    if (width == 0 || pixels.empty()) return;
    switch (settings.method) {
        case dither_method::diffusion:
            diffuse(pixels, width, settings.strength, settings.wrap, indices);
            return;
        case dither_method::search:
            diffuse(pixels, width, search_start_strength, settings.wrap, indices);
            search_dither(pixels, width, settings.wrap, facts_, indices);
            return;
        case dither_method::ordered:
            ordered_dither(pixels, width, facts_, indices);
            return;
    }
}

}  // namespace zuk
