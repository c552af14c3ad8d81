// Draws the README's picture of new art brought into an archive: the
// photo-like picture of the art example (SPLASH.MXS of art.zuk, taken out
// with zukpal extract), then the same inserted into the bundled example's
// archive, whose palette is a few ramps, with zukpal insert, without and
// with --dither, and extracted again, side by side.
//
//   make_art_picture EXAMPLES_DIR SCRATCH_DIR OUT.png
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
    if (argc != 4) {
        std::printf("usage: make_art_picture EXAMPLES_DIR SCRATCH_DIR OUT.png\n");
        return -1;
    }
    const std::string examples = argv[1];
    const std::string scratch = argv[2];
    const std::string photo = scratch + "/splash.png";
    if (zuk::examples::run_zukpal(
            {"extract", examples + "/art.zuk", "splash.mxs", photo, "--force"}) != 0)
        return -1;
    const std::string width = "SPLASH.MXS=" + std::to_string(art_width);
    for (const bool dither : {false, true}) {
        const std::string zuk_file = scratch + (dither ? "/dithered.zuk" : "/plain.zuk");
        std::vector<std::string> insert = {
            "insert", examples + "/example.zuk", "splash.mxs", photo, zuk_file, "--force"};
        if (dither) insert.push_back("--dither");
        if (zuk::examples::run_zukpal(insert) != 0) return -1;
        const std::string png = scratch + (dither ? "/dithered.png" : "/plain.png");
        if (zuk::examples::run_zukpal(
                {"extract", zuk_file, "splash.mxs", png, "--width", width, "--force"}) != 0)
            return -1;
    }

    constexpr std::uint32_t margin = 14, gap = 16;
    const char* labels[3] = {"SPLASH.MXS of art.zuk, 255 colours",
                             "zukpal insert, onto example.zuk", "zukpal insert --dither"};
    const std::string files[3] = {photo, scratch + "/plain.png", scratch + "/dithered.png"};
    const std::uint32_t width_out = 2 * margin + 3 * art_width + 2 * gap;
    const std::uint32_t height_out = 2 * margin + zuk::examples::panel_label_height + art_height;
    zuk::rgb_picture out = zuk::blank_picture(width_out, height_out, 40);
    for (std::uint32_t i = 0; i < 3; ++i) {
        const std::uint32_t left = margin + i * (art_width + gap);
        if (!zuk::examples::draw_panel(out, left, margin, labels[i], files[i], art_width,
                                       art_height)) {
            return -1;
        }
    }
    return zuk::write_whole_file(
               argv[3],
               zuk::encode_png(out, zuk::choose_encoding(zuk::picture_kind::report, out, {})))
               ? 0
               : -1;
}
