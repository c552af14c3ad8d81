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
#include "io/whole_file.h"
#include "pictures/picture_text.h"
#include "pictures/png_decoding.h"
#include "pictures/png_encoding.h"
#include "zukpal/zukpal.h"

namespace {

// The photo-like picture of the art example, as drawn.
constexpr std::uint32_t art_width = 320;
constexpr std::uint32_t art_height = 180;

int zukpal(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), "zukpal");
    arguments.push_back("-q");
    std::vector<char*> argv;
    for (std::string& a : arguments) argv.push_back(a.data());
    return zuk::run_zukpal(static_cast<int>(argv.size()), argv.data());
}

bool read(const std::string& path, zuk::rgba_picture& picture) {
    std::vector<std::uint8_t> file;
    return zuk::read_whole_file(path.c_str(), std::size_t{1} << 26, file) == zuk::whole_read::ok &&
           zuk::decode_png(file, picture).fault == zuk::png_fault::none;
}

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
            std::vector<std::string> remap = {"remap", archive, tango, from, "--force"};
            remap.insert(remap.end(), p.options.begin(), p.options.end());
            if (zukpal(remap) != 0) return -1;
        }
        if (zukpal({"extract", from, "splash.mxs", p.png, "--width", width, "--force"}) != 0)
            return -1;
    }

    constexpr std::uint32_t margin = 14, gap = 16, label = 24;
    const std::uint32_t width_out = 2 * margin + 2 * art_width + gap;
    const std::uint32_t height_out = 2 * margin + 2 * (label + art_height) + gap;
    zuk::rgb_picture out = zuk::blank_picture(width_out, height_out, 40);
    for (std::uint32_t i = 0; i < panels.size(); ++i) {
        zuk::rgba_picture art;
        if (!read(panels[i].png, art) || art.width != art_width || art.height != art_height)
            return -1;
        const std::uint32_t left = margin + i % 2 * (art_width + gap);
        const std::uint32_t top = margin + i / 2 * (label + art_height + gap);
        zuk::draw_text(out, static_cast<int>(left), static_cast<int>(top + 14), panels[i].label, 14,
                       {235, 235, 235});
        for (std::uint32_t y = 0; y < art_height; ++y) {
            for (std::uint32_t x = 0; x < art_width; ++x) {
                const std::uint8_t* p = &art.pixels[4 * (std::size_t{y} * art_width + x)];
                zuk::fill_rect(out, left + x, top + label + y, 1, 1, p[0], p[1], p[2]);
            }
        }
    }
    return zuk::write_whole_file(argv[4], zuk::encode_png(out)) ? 0 : -1;
}
