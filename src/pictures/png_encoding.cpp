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

int filter_choice(png_filter filter) {
    switch (filter) {
        case png_filter::none:
            return SPNG_DISABLE_FILTERING;
        case png_filter::sub:
            return SPNG_FILTER_CHOICE_SUB;
        case png_filter::up:
            return SPNG_FILTER_CHOICE_UP;
        case png_filter::average:
            return SPNG_FILTER_CHOICE_AVG;
        case png_filter::paeth:
            return SPNG_FILTER_CHOICE_PAETH;
        case png_filter::adaptive:
            return SPNG_FILTER_CHOICE_ALL;
    }
    return SPNG_DISABLE_FILTERING;
}

int zlib_strategy(png_strategy strategy) {
    switch (strategy) {
        case png_strategy::standard:
            return Z_DEFAULT_STRATEGY;
        case png_strategy::runs:
            return Z_RLE;
    }
    return Z_DEFAULT_STRATEGY;
}

// An encoder that appends the file to `file`.
png_context encoder(std::vector<std::uint8_t>& file, const png_encoding& encoding) {
    png_context context(spng_ctx_new(SPNG_CTX_ENCODER));
    if (!context || spng_set_png_stream(context.get(), append, &file) != 0 ||
        spng_set_option(context.get(), SPNG_IMG_COMPRESSION_LEVEL,
                        std::clamp(encoding.level, 0, 9)) != 0 ||
        spng_set_option(context.get(), SPNG_FILTER_CHOICE, filter_choice(encoding.filter)) != 0 ||
        spng_set_option(context.get(), SPNG_IMG_COMPRESSION_STRATEGY,
                        zlib_strategy(encoding.strategy)) != 0) {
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

// The first indices that are deflated on trial, to see whether they
// compress: a few pages, a small share of a lump's time.
constexpr std::size_t index_trial_bytes = 4096;
// The rows of a sheet deflated at level 1 on trial, and the share of their
// bytes under which (one in eight) the sheet is flat enough for level 6.
constexpr std::size_t sheet_sample_bytes = 64 * 1024;
constexpr std::size_t flat_sheet_share = 8;

// The bytes zlib deflates `data` to at `level`, its own header and check
// left out; as many as `data` holds when it can't.
std::size_t deflated_bytes(std::span<const unsigned char> data, int level) {
    z_stream stream{};
    if (data.empty() || deflateInit(&stream, level) != Z_OK) return data.size();
    std::vector<unsigned char> out(deflateBound(&stream, static_cast<uLong>(data.size())));
    stream.next_in = const_cast<unsigned char*>(data.data());
    stream.avail_in = static_cast<uInt>(data.size());
    stream.next_out = out.data();
    stream.avail_out = static_cast<uInt>(out.size());
    const bool done = deflate(&stream, Z_FINISH) == Z_STREAM_END;
    const std::size_t made = stream.total_out;
    deflateEnd(&stream);
    constexpr std::size_t stream_overhead = 6;
    return done ? made - std::min(made, stream_overhead) : data.size();
}

}  // namespace

png_encoding choose_encoding(picture_kind kind, const rgb_picture& picture,
                             std::optional<int> level) {
    if (level) return {png_filter::none, png_strategy::standard, *level};
    switch (kind) {
        case picture_kind::report:
            return {png_filter::none, png_strategy::standard, 6};
        case picture_kind::sheet:
            break;
    }
    // Rows spread over the sheet, as many as the sample holds (a row at least).
    const std::size_t row_bytes = 3 * std::size_t{picture.width};
    const std::size_t rows = std::clamp<std::size_t>(
        sheet_sample_bytes / std::max<std::size_t>(row_bytes, 1), 1, std::max(picture.height, 1u));
    std::vector<unsigned char> sample;
    for (std::size_t i = 0; i < rows; ++i) {
        const std::size_t at = i * picture.height / rows * row_bytes;
        if (at + row_bytes > picture.pixels.size()) break;
        sample.insert(sample.end(), picture.pixels.begin() + static_cast<std::ptrdiff_t>(at),
                      picture.pixels.begin() + static_cast<std::ptrdiff_t>(at + row_bytes));
    }
    const bool flat = deflated_bytes(sample, 1) * flat_sheet_share < sample.size();
    return {png_filter::none, png_strategy::standard, flat ? 6 : default_png_level};
}

png_encoding choose_encoding(std::span<const unsigned char> indices, std::optional<int> level) {
    if (level) return {png_filter::none, png_strategy::standard, *level};
    const std::span<const unsigned char> trial =
        indices.first(std::min(indices.size(), index_trial_bytes));
    const bool saves = 100 * deflated_bytes(trial, default_png_level) < 99 * trial.size();
    return {png_filter::none, png_strategy::standard, saves ? default_png_level : 0};
}

std::vector<std::uint8_t> encode_png(const rgb_picture& picture, const png_encoding& encoding) {
    std::vector<std::uint8_t> file;
    if (!picture_fits(picture.width, picture.height) ||
        picture.pixels.size() != 3 * std::size_t{picture.width} * picture.height) {
        return file;
    }
    const png_context context = encoder(file, encoding);
    spng_ihdr ihdr{picture.width, picture.height, 8, SPNG_COLOR_TYPE_TRUECOLOR, 0, 0, 0};
    if (!context || spng_set_ihdr(context.get(), &ihdr) != 0) return {};
    return finish(context.get(), picture.pixels, file);
}

std::vector<std::uint8_t> encode_indexed_png(std::uint32_t width, std::uint32_t height,
                                             std::span<const unsigned char> indices,
                                             const palette& colours, std::optional<int> transparent,
                                             const png_encoding& encoding, int entries) {
    std::vector<std::uint8_t> file;
    // Any lump fits a PNG image's sides (2^31 - 1 each); the indices are held already.
    constexpr std::uint32_t longest_side = 0x7FFFFFFF;
    if (width == 0 || height == 0 || width > longest_side || height > longest_side ||
        indices.size() != std::size_t{width} * height) {
        return file;
    }
    const png_context context = encoder(file, encoding);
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
