// Draws the picture of a shade table before and after it is re-keyed: the
// keep example's COLORMAP.PAL (a row of 256 indices for each of 16 light
// levels) and its SHIELD.MXS shaded by four of the rows, as drawn on the
// keep's palette, then remapped with zukpal remap onto the palette that
// zukpal palette designs for both bundled archives, the table translated
// (as zukremap does) and re-keyed (--tables rekey). Each table is drawn a
// cell a row and a colour index, in the colours its indices show; under the
// remapped ones, the mean dE00 of the shades against those drawn.
//
//   make_shade_picture EXAMPLES_DIR SCRATCH_DIR OUT.png
#include <cstdio>
#include <string>
#include <vector>

#include "fixtures/generated_file.h"
#include "io/whole_file.h"
#include "palette/ciede2000.h"
#include "picture_panels.h"
#include "pictures/picture_text.h"
#include "pictures/png_decoding.h"
#include "pictures/png_encoding.h"

namespace {

constexpr std::uint32_t table_rows = 16, sprite_side = 32;
constexpr std::uint32_t light_rows[] = {0, 5, 9, 13};

// An indexed PNG image as zukpal extract writes it: its indices and the
// colours of its PLTE, as 6-bit values.
struct indexed_image final : zuk::rgba_rows {
    std::uint32_t width = 0;
    std::vector<unsigned char> indices;
    std::vector<zuk::colour> colours;

    bool begin(const zuk::png_header& header) override {
        width = header.width;
        for (std::size_t i = 0; i + 2 < header.colour_map.size(); i += 3) {
            colours.push_back({static_cast<std::uint8_t>(header.colour_map[i] >> 2),
                               static_cast<std::uint8_t>(header.colour_map[i + 1] >> 2),
                               static_cast<std::uint8_t>(header.colour_map[i + 2] >> 2)});
        }
        return header.colour_type == 3 && header.bit_depth == 8;
    }
    bool row(std::uint32_t, std::span<const std::uint8_t>) override { return false; }
    bool pass_row(std::uint32_t, std::uint32_t, std::uint32_t,
                  std::span<const std::uint8_t>) override {
        return false;
    }
    bool indexed_row(std::uint32_t, std::span<const std::uint8_t>,
                     std::span<const std::uint8_t> given) override {
        indices.insert(indices.end(), given.begin(), given.end());
        return true;
    }
};

bool read_indexed(const std::string& path, indexed_image& image) {
    std::vector<std::uint8_t> file;
    return zuk::read_whole_file(path.c_str(), std::size_t{1} << 26, file) == zuk::whole_read::ok &&
           zuk::decode_png(file, image).fault == zuk::png_fault::none && !image.colours.empty();
}

// An archive's table and shield, taken out with zukpal extract.
struct version {
    const char* label;
    indexed_image table, shield;

    zuk::colour shade(std::uint32_t light, unsigned char index) const {
        return table.colours[table.indices[light * 256 + index]];
    }
};

bool extract(const std::string& archive, const std::string& scratch, version& v) {
    const std::string table = scratch + "/table.png", shield = scratch + "/shield.png";
    return zuk::examples::run_zukpal({"extract", archive, "colormap.pal", table, "--width", "256",
                                      "--force", "-q"}) == 0 &&
           zuk::examples::run_zukpal(
               {"extract", archive, "shield.mxs", shield, "--width", "32", "--force", "-q"}) == 0 &&
           read_indexed(table, v.table) && read_indexed(shield, v.shield) &&
           v.table.indices.size() == 256 * table_rows &&
           v.shield.indices.size() == sprite_side * sprite_side;
}

void paint(zuk::rgb_picture& page, std::uint32_t x, std::uint32_t y, std::uint32_t w,
           std::uint32_t h, const zuk::colour& c) {
    const auto wide = [](std::uint8_t v) { return static_cast<std::uint8_t>(v << 2 | v >> 4); };
    zuk::fill_rect(page, x, y, w, h, wide(c.red), wide(c.green), wide(c.blue));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::printf("usage: make_shade_picture EXAMPLES_DIR SCRATCH_DIR OUT.png\n");
        return -1;
    }
    const std::string examples = argv[1], scratch = argv[2];
    const std::string keep = examples + "/keep.zuk", shared = scratch + "/shared.gpl";
    const std::string translated = scratch + "/translated.zuk", rekeyed = scratch + "/rekeyed.zuk";
    using zuk::examples::run_zukpal;
    if (run_zukpal({"palette", examples + "/example.zuk", keep, shared, "--colours", "64",
                    "--force", "-q"}) != 0 ||
        run_zukpal({"remap", keep, shared, translated, "--force", "-q"}) != 0 ||
        run_zukpal({"remap", keep, shared, rekeyed, "--tables", "rekey", "--force", "-q"}) != 0) {
        return -1;
    }
    version versions[3] = {{"keep.zuk as drawn: COLORMAP.PAL on its own palette", {}, {}},
                           {"remapped, the table translated (as zukremap does)", {}, {}},
                           {"remapped with --tables rekey", {}, {}}};
    if (!extract(keep, scratch, versions[0]) || !extract(translated, scratch, versions[1]) ||
        !extract(rekeyed, scratch, versions[2])) {
        return -1;
    }

    constexpr std::uint32_t margin = 16, gap = 12, cell_w = 2, cell_h = 4, scale = 3;
    constexpr std::uint32_t label = 22, table_w = 256 * cell_w, table_h = table_rows * cell_h;
    constexpr std::uint32_t sprite = sprite_side * scale, band = label + sprite + 20;
    const std::uint32_t sprites_left = margin + table_w + 2 * gap;
    const std::uint32_t width = sprites_left + 4 * (sprite + gap) + margin;
    const std::uint32_t height = 2 * margin + 3 * band + 16;
    zuk::rgb_picture page = zuk::blank_picture(width, height, 40);
    const zuk::colour text{235, 235, 235};
    zuk::draw_text(page, static_cast<int>(sprites_left), static_cast<int>(margin + 12),
                   "SHIELD.MXS shaded by rows 0, 5, 9 and 13", 13, text);
    const version& drawn = versions[0];
    for (std::uint32_t v = 0; v < 3; ++v) {
        const version& shown = versions[v];
        const std::uint32_t top = margin + 16 + v * band;
        std::string title = shown.label;
        if (v > 0) {
            // The shades the remapped table gives the remapped shield, against those drawn.
            double sum = 0;
            std::size_t count = 0;
            for (const std::uint32_t light : light_rows) {
                for (std::size_t p = 0; p < shown.shield.indices.size(); ++p) {
                    if (drawn.shield.indices[p] == 0) continue;
                    sum += zuk::colour_difference(drawn.shade(light, drawn.shield.indices[p]),
                                                  shown.shade(light, shown.shield.indices[p]));
                    ++count;
                }
            }
            char figure[64];
            std::snprintf(figure, sizeof figure, ": shades off by a mean dE00 of %.2f",
                          sum / static_cast<double>(count));
            title += figure;
        }
        zuk::draw_text(page, static_cast<int>(margin), static_cast<int>(top + 16), title, 14, text);
        const std::uint32_t art_top = top + label;
        for (std::uint32_t row = 0; row < table_rows; ++row) {
            for (std::uint32_t index = 0; index < 256; ++index) {
                paint(page, margin + index * cell_w, art_top + row * cell_h, cell_w, cell_h,
                      shown.shade(row, static_cast<unsigned char>(index)));
            }
        }
        static const char* const notes[3] = {
            "row 0 (full light) at the top, a column for each old index",
            "a column for each old index still, though the shield's pixels hold new ones",
            "a column for each new index: the 64 colours designed, then the padding"};
        zuk::draw_text(page, static_cast<int>(margin), static_cast<int>(art_top + table_h + 14),
                       notes[v], 11, {170, 170, 170});
        for (std::uint32_t s = 0; s < 4; ++s) {
            const std::uint32_t left = sprites_left + s * (sprite + gap);
            for (std::uint32_t p = 0; p < sprite_side * sprite_side; ++p) {
                const unsigned char index = shown.shield.indices[p];
                if (drawn.shield.indices[p] == 0) continue;  // the game's transparent index
                paint(page, left + p % sprite_side * scale, art_top + p / sprite_side * scale,
                      scale, scale, shown.shade(light_rows[s], index));
            }
        }
    }
    return zuk::write_whole_file(
               argv[3],
               zuk::encode_png(page, zuk::choose_encoding(zuk::picture_kind::report, page, {})))
               ? 0
               : -1;
}
