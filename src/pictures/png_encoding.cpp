#include "pictures/png_encoding.h"

#include <spng.h>
#include <zlib.h>

#include <algorithm>
#include <memory>

#include "palette/srgb.h"

namespace zuk {
namespace {

struct context_free {
    void operator()(spng_ctx* context) const { spng_ctx_free(context); }
};
using png_context = std::unique_ptr<spng_ctx, context_free>;

int append(spng_ctx*, void* user, void* data, std::size_t length) {
    auto* file = static_cast<std::vector<std::uint8_t>*>(user);
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    file->insert(file->end(), bytes, bytes + length);
    return 0;
}

// An encoder that appends the file to `file`.
png_context encoder(std::vector<std::uint8_t>& file, int level, int filters, int strategy) {
    png_context context(spng_ctx_new(SPNG_CTX_ENCODER));
    if (!context || spng_set_png_stream(context.get(), append, &file) != 0 ||
        spng_set_option(context.get(), SPNG_IMG_COMPRESSION_LEVEL, std::clamp(level, 0, 9)) != 0 ||
        spng_set_option(context.get(), SPNG_FILTER_CHOICE, filters) != 0 ||
        spng_set_option(context.get(), SPNG_IMG_COMPRESSION_STRATEGY, strategy) != 0) {
        return nullptr;
    }
    return context;
}

std::vector<std::uint8_t> finish(spng_ctx* context, std::span<const std::uint8_t> pixels,
                                 std::vector<std::uint8_t>& file) {
    if (spng_encode_image(context, pixels.data(), pixels.size(), SPNG_FMT_PNG,
                          SPNG_ENCODE_FINALIZE) != 0) {
        return {};
    }
    return std::move(file);
}

}  // namespace

std::vector<std::uint8_t> encode_png(const rgb_picture& picture, int level) {
    std::vector<std::uint8_t> file;
    if (!picture_fits(picture.width, picture.height) ||
        picture.pixels.size() != 3 * std::size_t{picture.width} * picture.height) {
        return file;
    }
    const png_context context = encoder(file, level, SPNG_FILTER_CHOICE_ALL, Z_DEFAULT_STRATEGY);
    spng_ihdr ihdr{picture.width, picture.height, 8, SPNG_COLOR_TYPE_TRUECOLOR, 0, 0, 0};
    if (!context || spng_set_ihdr(context.get(), &ihdr) != 0) return {};
    return finish(context.get(), picture.pixels, file);
}

std::vector<std::uint8_t> encode_indexed_png(std::uint32_t width, std::uint32_t height,
                                             std::span<const unsigned char> indices,
                                             const palette& colours, std::optional<int> transparent,
                                             int level, int entries) {
    std::vector<std::uint8_t> file;
    // Any lump fits a PNG image's sides (2^31 - 1 each); the indices are held already.
    constexpr std::uint32_t longest_side = 0x7FFFFFFF;
    if (width == 0 || height == 0 || width > longest_side || height > longest_side ||
        indices.size() != std::size_t{width} * height) {
        return file;
    }
    const png_context context = encoder(file, level, SPNG_DISABLE_FILTERING, Z_DEFAULT_STRATEGY);
    spng_ihdr ihdr{width, height, 8, SPNG_COLOR_TYPE_INDEXED, 0, 0, 0};
    if (!context || spng_set_ihdr(context.get(), &ihdr) != 0) return {};
    spng_plte plte{};
    plte.n_entries = static_cast<std::uint32_t>(std::clamp(entries, 1, palette_colours));
    for (std::size_t i = 0; i < plte.n_entries; ++i) {
        const colour c = display_colour(colours[i]);
        plte.entries[i] = {c.red, c.green, c.blue, 255};
    }
    if (spng_set_plte(context.get(), &plte) != 0) return {};
    if (transparent && *transparent >= 0 && *transparent < palette_colours) {
        // Entries past the last one listed are opaque.
        spng_trns trns{};
        trns.n_type3_entries = static_cast<std::uint32_t>(*transparent) + 1;
        std::fill_n(trns.type3_alpha, trns.n_type3_entries, std::uint8_t{255});
        trns.type3_alpha[*transparent] = 0;
        if (spng_set_trns(context.get(), &trns) != 0) return {};
    }
    return finish(context.get(), indices, file);
}

}  // namespace zuk
