#include "pictures/png_palette.h"

#include <algorithm>
#include <vector>

#include "pictures/png_decoding.h"
#include "pictures/png_encoding.h"

namespace zuk {
namespace {

// Below this alpha a swatch's pixel is transparent, as art's pixels are.
constexpr std::uint8_t opaque_from = 128;

class palette_rows final : public rgba_rows {
  public:
    explicit palette_rows(import_result& result) : result_(result) {}

    bool begin(const png_header& header) override {
        indexed_ = header.colour_type == 3;
        if (!indexed_) return true;
        for (std::size_t i = 0; i + 2 < header.colour_map.size(); i += 3) {
            add_colour(result_, header.colour_map[i], header.colour_map[i + 1],
                       header.colour_map[i + 2]);
        }
        return true;
    }

    // An indexed image's rows are decoded only to check the file.
    bool row(std::uint32_t, std::span<const std::uint8_t> rgba) override {
        if (indexed_) return true;
        for (std::size_t at = 0; at < rgba.size(); at += 4) {
            const std::uint8_t* p = &rgba[at];
            if (p[3] < opaque_from) continue;
            const std::size_t key = std::size_t{p[0]} << 16 | std::size_t{p[1]} << 8 | p[2];
            if (seen_[key]) continue;
            seen_[key] = true;
            add_colour(result_, p[0], p[1], p[2]);
        }
        return true;
    }

  private:
    import_result& result_;
    bool indexed_ = false;
    std::vector<bool> seen_ = std::vector<bool>(std::size_t{1} << 24);  // by 8-bit RGB
};

}  // namespace

import_result import_any_palette(std::span<const std::uint8_t> data, std::string_view name,
                                 colour_limit limit) {
    const palette_kind_row* kind = recognised_kind(data, name);
    return kind != nullptr && kind->read == nullptr ? import_png_palette(data, limit)
                                                    : import_palette(data, name, limit);
}

std::vector<std::uint8_t> palette_file_bytes(const palette_kind_row& kind,
                                             std::span<const colour> colours,
                                             const std::string& name) {
    if (kind.kind == palette_kind::png) return palette_png(colours, default_png_level);
    if (kind.write == nullptr) return {};
    const std::string bytes = kind.write(colours, name);
    return {bytes.begin(), bytes.end()};
}

std::vector<std::uint8_t> palette_png(std::span<const colour> colours, int level) {
    constexpr std::uint32_t swatch = 16;
    const auto count = static_cast<std::uint32_t>(std::min<std::size_t>(colours.size(), 256));
    palette entries{};
    std::copy_n(colours.begin(), count, entries.begin());
    std::vector<unsigned char> indices(std::size_t{count} * swatch * swatch);
    for (std::uint32_t y = 0; y < swatch; ++y) {
        for (std::uint32_t x = 0; x < count * swatch; ++x)
            indices[std::size_t{y} * count * swatch + x] = static_cast<unsigned char>(x / swatch);
    }
    return encode_indexed_png(count * swatch, swatch, indices, entries, std::nullopt, level,
                              static_cast<int>(count));
}

import_result import_png_palette(std::span<const std::uint8_t> data, colour_limit limit) {
    import_result result;
    result.kind = palette_kind::png;
    palette_rows rows(result);
    const png_outcome outcome = decode_png(data, rows);
    switch (outcome.fault) {
        case png_fault::none:
            if (result.fault == import_fault::none && result.count == 0)
                result.fault = import_fault::no_colours;
            limit_colours(result, limit);
            break;
        case png_fault::unreadable:
            result.fault = import_fault::bad_png;
            result.text = outcome.reason;
            break;
        case png_fault::too_large:
            result.fault = import_fault::png_too_large;
            result.width = outcome.width;
            result.height = outcome.height;
            break;
    }
    return result;
}

}  // namespace zuk
