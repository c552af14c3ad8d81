// Draws the README's picture of the ways to make a new palette fit: the
// photo-like picture of the art example (SPLASH.MXS of art.zuk) as it is,
// then remapped onto GIMP's Tango palette with zukpal remap by the nearest
// colour, with 16 free entries filled for the art (--fill --free 27-42),
// and dithered (--dither), each extracted again with zukpal extract.
//
//   make_fit_picture EXAMPLES_DIR TANGO.gpl SCRATCH_DIR OUT.png
#include <cstdio>
#include <string>
#include <vector>

#include "fixtures/generated_file.h"
#include "picture_panels.h"
#include "pictures/picture_text.h"
#include "pictures/png_encoding.h"

namespace {

// The photo-like picture of the art example, as drawn.
constexpr std::uint32_t art_width = 320;
constexpr std::uint32_t art_height = 180;

}  // namespace

int main(int argc, char** argv) {
    if (argc != 5) {
        std::printf("usage: make_fit_picture EXAMPLES_DIR TANGO.gpl SCRATCH_DIR OUT.png\n");
        return -1;
    }
    const std::string archive = std::string(argv[1]) + "/art.zuk";
    const std::string tango = argv[2];
    const std::string scratch = argv[3];
    const std::string width = "SPLASH.MXS=" + std::to_string(art_width);
    struct panel {
        const char* label;
        std::vector<std::string> options;  // of the remap; none for the art as it is
        std::string png;
    };
    std::vector<panel> panels = {
        {"before: SPLASH.MXS of art.zuk, 255 colours", {}, {}},
        {"zukpal remap onto Tango.gpl (27 colours)", {"--targets", "0-26"}, {}},
        {"--fill --free 27-42: 16 colours for the art",
         {"--fill", "--free", "27-42", "--targets", "0-42"},
         {}},
        {"--dither: the error spread, 75%", {"--dither", "--targets", "0-26"}, {}},
    };
    for (std::size_t i = 0; i < panels.size(); ++i) {
        panel& p = panels[i];
        p.png = scratch + "/panel" + std::to_string(i) + ".png";
        std::string from = archive;
        if (i > 0) {
            from = scratch + "/remapped" + std::to_string(i) + ".zuk";
            std::vector<std::string> remap = {"remap", archive, tango, from, "--force", "-q"};
            remap.insert(remap.end(), p.options.begin(), p.options.end());
            if (zuk::examples::run_zukpal(remap) != 0) return -1;
        }
        if (zuk::examples::run_zukpal(
                {"extract", from, "splash.mxs", p.png, "--width", width, "--force", "-q"}) != 0)
            return -1;
    }

    constexpr std::uint32_t margin = 14, gap = 16;
    constexpr std::uint32_t label = zuk::examples::panel_label_height;
    const std::uint32_t width_out = 2 * margin + 2 * art_width + gap;
    const std::uint32_t height_out = 2 * margin + 2 * (label + art_height) + gap;
    zuk::rgb_picture out = zuk::blank_picture(width_out, height_out, 40);
    for (std::uint32_t i = 0; i < panels.size(); ++i) {
        const std::uint32_t left = margin + i % 2 * (art_width + gap);
        const std::uint32_t top = margin + i / 2 * (label + art_height + gap);
        if (!zuk::examples::draw_panel(out, left, top, panels[i].label, panels[i].png, art_width,
                                       art_height)) {
            return -1;
        }
    }
    return zuk::write_whole_file(
               argv[4],
               zuk::encode_png(out, zuk::choose_encoding(zuk::picture_kind::report, out, {})))
               ? 0
               : -1;
}
