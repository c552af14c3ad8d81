// Draws the README's picture of new art brought into an archive: the
// photo-like picture of the art example (SPLASH.MXS of art.zuk, taken out
// with zukpal extract), then the same inserted into the bundled example's
// archive, whose palette is a few ramps, with zukpal insert, without and
// with --dither, and extracted again, side by side.
//
//   make_art_picture EXAMPLES_DIR SCRATCH_DIR OUT.png
#include <algorithm>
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
    if (argc != 4) {
        std::printf("usage: make_art_picture EXAMPLES_DIR SCRATCH_DIR OUT.png\n");
        return -1;
    }
    const std::string examples = argv[1];
    const std::string scratch = argv[2];
    const std::string photo = scratch + "/splash.png";
    if (zukpal({"extract", examples + "/art.zuk", "splash.mxs", photo, "--force"}) != 0) return -1;
    const std::string width = "SPLASH.MXS=" + std::to_string(art_width);
    for (const bool dither : {false, true}) {
        const std::string zuk_file = scratch + (dither ? "/dithered.zuk" : "/plain.zuk");
        std::vector<std::string> insert = {
            "insert", examples + "/example.zuk", "splash.mxs", photo, zuk_file, "--force"};
        if (dither) insert.push_back("--dither");
        if (zukpal(insert) != 0) return -1;
        const std::string png = scratch + (dither ? "/dithered.png" : "/plain.png");
        if (zukpal({"extract", zuk_file, "splash.mxs", png, "--width", width, "--force"}) != 0)
            return -1;
    }

    constexpr std::uint32_t scale = 1, margin = 14, gap = 16, label = 24;
    const char* labels[3] = {"SPLASH.MXS of art.zuk, 255 colours",
                             "zukpal insert, onto example.zuk", "zukpal insert --dither"};
    const std::string files[3] = {photo, scratch + "/plain.png", scratch + "/dithered.png"};
    const std::uint32_t width_out = 2 * margin + 3 * art_width * scale + 2 * gap;
    const std::uint32_t height_out = 2 * margin + label + art_height * scale;
    zuk::rgb_picture out = zuk::blank_picture(width_out, height_out, 40);
    for (std::uint32_t i = 0; i < 3; ++i) {
        zuk::rgba_picture art;
        if (!read(files[i], art) || art.width != art_width || art.height != art_height) return -1;
        const std::uint32_t left = margin + i * (art_width * scale + gap);
        zuk::draw_text(out, static_cast<int>(left), static_cast<int>(margin + 14), labels[i], 14,
                       {235, 235, 235});
        for (std::uint32_t y = 0; y < art_height; ++y) {
            for (std::uint32_t x = 0; x < art_width; ++x) {
                const std::uint8_t* p = &art.pixels[4 * (std::size_t{y} * art_width + x)];
                zuk::fill_rect(out, left + x * scale, margin + label + y * scale, scale, scale,
                               p[0], p[1], p[2]);
            }
        }
    }
    return zuk::write_whole_file(argv[3], zuk::encode_png(out)) ? 0 : -1;
}
