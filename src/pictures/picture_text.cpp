/*
 * Draws text into an RGB picture by rasterising glyphs of the built-in font with stb_truetype.
 * Measuring and drawing share one walk over the string, which keeps a fractional pen position and
 * hands each glyph to a callback. Measuring passes a callback that does nothing, so the width it
 * gives equals the width drawing returns for the same text and size. Drawing turns each glyph into
 * a coverage bitmap and mixes the paint into the pixels under it.
 */
#include "pictures/picture_text.h"

#include <cmath>
#include <vector>

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb_truetype.h>

namespace zuk {

extern const unsigned char dejavu_sans[];
extern const std::size_t dejavu_sans_size;

namespace {

// The font is parsed once, on the first call, and shared by later ones. The result keeps pointing
// into `dejavu_sans`, so that array must stay in place.
const stbtt_fontinfo& font() {
    static const stbtt_fontinfo info = [] {
        stbtt_fontinfo loaded{};
        stbtt_InitFont(&loaded, dejavu_sans, stbtt_GetFontOffsetForIndex(dejavu_sans, 0));
        return loaded;
    }();
    return info;
}

// Where char is signed, bytes from 0x80 up are negative and fail the first test; where it is
// unsigned they fail the second. Both ways they become '?'.
int shown(char c) { return c >= 0x20 && c < 0x7F ? c : '?'; }

// Walks the glyphs of `text`, handing each its pen position in pixels.
template <typename Glyph>
int lay_out(std::string_view text, float size, Glyph glyph) {
    const stbtt_fontinfo& info = font();
    const float scale = stbtt_ScaleForPixelHeight(&info, size);
    float pen = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const int code = shown(text[i]);
        int advance = 0;
        int bearing = 0;
        stbtt_GetCodepointHMetrics(&info, code, &advance, &bearing);
        glyph(code, pen, scale);
        pen += static_cast<float>(advance) * scale;
        // Kerning belongs to a pair, so the last glyph gets none. The next byte goes through
        // shown() too, so that the pair matches what is drawn.
        if (i + 1 < text.size()) {
            pen +=
                static_cast<float>(stbtt_GetCodepointKernAdvance(&info, code, shown(text[i + 1]))) *
                scale;
        }
    }
    // Rounded up so that a part of a pixel counts: a pen at 20.3 gives 21, and empty text gives 0.
    return static_cast<int>(std::ceil(pen));
}

}  // namespace

int text_width(std::string_view text, float size) {
    return lay_out(text, size, [](int, float, float) {});
}

int draw_text(rgb_picture& picture, int x, int baseline, std::string_view text, float size,
              colour paint) {
    const stbtt_fontinfo& info = font();
    std::vector<unsigned char> coverage;
    return lay_out(text, size, [&](int code, float pen, float scale) {
        // The pen is split into whole pixels and a fraction: at 10.25 the glyph is rasterised 0.25
        // to the right and placed from pixel 10. The box and the bitmap must be given the same
        // shift, or their sizes could differ.
        const float shift = pen - std::floor(pen);
        int x0 = 0;
        int y0 = 0;
        int x1 = 0;
        int y1 = 0;
        stbtt_GetCodepointBitmapBoxSubpixel(&info, code, scale, scale, shift, 0, &x0, &y0, &x1,
                                            &y1);
        const int w = x1 - x0;
        const int h = y1 - y0;
        // A space has an empty box. Only this glyph's drawing is skipped; the pen still advances.
        if (w <= 0 || h <= 0) return;
        coverage.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0);
        stbtt_MakeCodepointBitmapSubpixel(&info, coverage.data(), w, h, w, scale, scale, shift, 0,
                                          code);
        const int left = x + static_cast<int>(std::floor(pen)) + x0;
        const int top = baseline + y0;
        for (int row = 0; row < h; ++row) {
            for (int column = 0; column < w; ++column) {
                const int px = left + column;
                const int py = top + row;
                // Clipping is by pixel, so text may run off any edge. It must come before the
                // casts to size_t, which would turn a negative position into a huge index.
                if (px < 0 || py < 0 || px >= static_cast<int>(picture.width) ||
                    py >= static_cast<int>(picture.height)) {
                    continue;
                }
                const unsigned a = coverage[static_cast<std::size_t>(row * w + column)];
                std::uint8_t* p =
                    &picture.pixels[3 * (static_cast<std::size_t>(py) * picture.width +
                                         static_cast<std::size_t>(px))];
                // Adding 127 rounds to the nearest value: coverage 128 of 255 over 0 gives 32767 /
                // 255 = 128. Coverage 0 leaves the pixel as it was, and 255 replaces it.
                const auto blend = [a](std::uint8_t under, std::uint8_t over) {
                    return static_cast<std::uint8_t>((under * (255 - a) + over * a + 127) / 255);
                };
                p[0] = blend(p[0], paint.red);
                p[1] = blend(p[1], paint.green);
                p[2] = blend(p[2], paint.blue);
            }
        }
    });
}

}  // namespace zuk
