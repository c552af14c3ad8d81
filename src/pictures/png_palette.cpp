#include "pictures/png_palette.h"

#include <algorithm>
#include <vector>

#include "pictures/png_decoding.h"
#include "pictures/png_encoding.h"

namespace zuk {
namespace {

// Below this alpha a swatch's pixel is transparent, as art's pixels are.
constexpr std::uint8_t opaque_from = 128;

// Of any picture but an indexed one, its distinct opaque colours in reading
// order; of an interlaced one, the passes come in another order, so each
// colour keeps the first place it is found at, and they are put in order at
// the end. Only the colours are held.
class palette_rows final : public rgba_rows {
  public:
    explicit palette_rows(import_result& result) : result_(result) {}

    bool begin(const png_header& header) override {
        width_ = header.width;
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

    bool pass_row(std::uint32_t y, std::uint32_t first_x, std::uint32_t step,
                  std::span<const std::uint8_t> rgba) override {
        if (indexed_) return true;
        for (std::size_t k = 0; 4 * k < rgba.size(); ++k) {
            const std::uint8_t* p = &rgba[4 * k];
            if (p[3] < opaque_from) continue;
            const std::uint32_t key = std::uint32_t{p[0]} << 16 | std::uint32_t{p[1]} << 8 | p[2];
            const std::uint64_t place = std::uint64_t{y} * width_ + first_x + k * step;
            if (slots_.empty()) slots_.assign(std::size_t{1} << 24, 0);
            std::uint16_t& slot = slots_[key];
            if (slot == 0) {
                // One more than a palette holds is enough to refuse it.
                if (found_.size() > palette_colours) return false;
                found_.push_back({place, key});
                slot = static_cast<std::uint16_t>(found_.size());
                continue;
            }
            found_colour& f = found_[slot - 1u];
            f.place = std::min(f.place, place);
        }
        return true;
    }

    // The colours of an interlaced picture, in reading order.
    void finish() {
        std::sort(found_.begin(), found_.end(),
                  [](const found_colour& a, const found_colour& b) { return a.place < b.place; });
        for (const found_colour& f : found_) {
            add_colour(result_, f.key >> 16, f.key >> 8 & 0xFF, f.key & 0xFF);
            if (result_.fault != import_fault::none) return;
        }
    }

  private:
    struct found_colour {
        std::uint64_t place;  // the first, in reading order, that it is found at
        std::uint32_t key;    // 8-bit RGB
    };

    import_result& result_;
    std::uint32_t width_ = 0;
    bool indexed_ = false;
    std::vector<bool> seen_ = std::vector<bool>(std::size_t{1} << 24);  // by 8-bit RGB
    // Of an interlaced picture: the colours found, and by 8-bit RGB, each
    // colour's place among them plus 1 (0 for none yet).
    std::vector<found_colour> found_;
    std::vector<std::uint16_t> slots_;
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
    return encode_indexed_png(count * swatch, swatch, indices, entries, std::nullopt,
                              png_encoding{.level = level}, static_cast<int>(count));
}

import_result import_png_palette(std::span<const std::uint8_t> data, colour_limit limit) {
    import_result result;
    result.kind = palette_kind::png;
    palette_rows rows(result);
    const png_outcome outcome = decode_png(data, rows);
    switch (outcome.fault) {
        case png_fault::none:
            rows.finish();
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
