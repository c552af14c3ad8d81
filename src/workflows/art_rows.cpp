#include "workflows/art_rows.h"

#include <algorithm>

#include "palette/srgb.h"
#include "workflows/dither_options.h"
#include "workflows/remap_options.h"

namespace zuk {

bool read_art_options(const command_line& line, art_options& options, index_set& kept) {
    remap_choices choices;
    if (!read_remap_choices(line, choices)) return false;
    kept = choices.keep;
    options.targets = choices.targets;
    options.distance = choices.distance;
    // New art takes the whole of each pixel's error unless --dither=PERCENT says less.
    dither_request dither;
    if (!read_dither_request(line, dither)) return false;
    options.dither = dither.on;
    options.method = dither.method;
    if (line.dither_percent) options.strength = dither.strength;
    // Read and checked with the choices, which keep it and leave it out of the targets.
    return read_transparent(line, options.transparent);
}

bool is_on_palette(const png_header& header, const palette& colours) {
    if (header.colour_type != 3 || header.bit_depth != 8) return false;
    for (std::size_t i = 0; i < header.colour_map.size() / 3 && i < palette_colours; ++i) {
        const colour shown = display_colour(colours[i]);
        if (header.colour_map[3 * i] != shown.red || header.colour_map[3 * i + 1] != shown.green ||
            header.colour_map[3 * i + 2] != shown.blue) {
            return false;
        }
    }
    return true;
}

bool art_rows::begin(const png_header& header) {
    width = header.width;
    height = header.height;
    indices.assign(std::size_t{width} * height, 0);
    if (header.interlaced && options_.dither) {
        held_.emplace(rgba_picture{width, height,
                                   std::vector<std::uint8_t>(4 * std::size_t{width} * height)});
    } else {
        mapper_.emplace(colours_, options_, width);
    }
    on_this_palette_ = is_on_palette(header, colours_);
    return true;
}

bool art_rows::row(std::uint32_t y, std::span<const std::uint8_t> rgba) {
    return indexed_row(y, rgba, {});
}

bool art_rows::indexed_row(std::uint32_t y, std::span<const std::uint8_t> rgba,
                           std::span<const std::uint8_t> given) {
    if (mapper_->map_row(rgba, std::span(indices).subspan(std::size_t{y} * width, width),
                         on_this_palette_ ? given : std::span<const std::uint8_t>())) {
        // The search and the ordered pattern lay out the whole picture at its end.
        if (y + 1 == height) mapper_->finish(indices);
        return true;
    }
    transparent_at = {mapper_->bad_x(), y};
    return false;
}

bool art_rows::pass_row(std::uint32_t y, std::uint32_t first_x, std::uint32_t step,
                        std::span<const std::uint8_t> rgba) {
    const std::size_t count = rgba.size() / 4;
    if (held_) {
        std::uint8_t* line = held_->pixels.data() + 4 * std::size_t{width} * y;
        for (std::size_t k = 0; k < count; ++k)
            std::copy_n(&rgba[4 * k], 4, line + 4 * (first_x + k * step));
        return true;
    }
    pass_indices_.resize(count);
    if (!mapper_->map_row(rgba, pass_indices_)) {
        transparent_at = {first_x + mapper_->bad_x() * step, y};
        transparent_is_first = false;
        return false;
    }
    unsigned char* line = indices.data() + std::size_t{width} * y;
    for (std::size_t k = 0; k < count; ++k) line[first_x + k * step] = pass_indices_[k];
    return true;
}

void art_rows::finish() {
    if (!held_) return;
    mapped_art mapped = map_art(*held_, colours_, options_);
    held_.reset();
    if (!mapped.ok) {
        transparent_at = {mapped.bad_x, mapped.bad_y};
        return;
    }
    indices = std::move(mapped.indices);
}

}  // namespace zuk
