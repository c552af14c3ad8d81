// Draws the README's picture of new art brought into an archive: a
// truecolour picture, then the same inserted into the bundled example's
// archive with zukpal insert, without and with --dither, and extracted
// again with zukpal extract, side by side.
//
//   make_art_picture EXAMPLES_DIR SCRATCH_DIR OUT.png
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "io/whole_file.h"
#include "palette/picture_text.h"
#include "palette/png_image.h"
#include "palette/png_reading.h"
#include "zukpal/zukpal.h"

namespace {

constexpr std::uint32_t art_width = 160;
constexpr std::uint32_t art_height = 100;

double mix(double from, double to, double t) { return from + (to - from) * t; }

// A dusk sky, darkest at the top, a low sun with a glow, and two hills.
zuk::rgb_picture dusk() {
    zuk::rgb_picture art = zuk::blank_picture(art_width, art_height, 0);
    for (std::uint32_t y = 0; y < art_height; ++y) {
        for (std::uint32_t x = 0; x < art_width; ++x) {
            const double t = y / static_cast<double>(art_height - 1);
            double r = t < 0.6 ? mix(20, 150, t / 0.6) : mix(150, 250, (t - 0.6) / 0.4);
            double g = t < 0.6 ? mix(24, 60, t / 0.6) : mix(60, 170, (t - 0.6) / 0.4);
            double b = t < 0.6 ? mix(90, 120, t / 0.6) : mix(120, 80, (t - 0.6) / 0.4);
            const double dx = x - 110.0, dy = y - 66.0;
            const double from_sun = std::sqrt(dx * dx + dy * dy);
            const double glow = std::exp(-from_sun / 18.0);
            r = mix(r, 255, glow);
            g = mix(g, 235, glow);
            b = mix(b, 190, glow);
            if (from_sun < 9) r = 255, g = 245, b = 215;
            const double near_hill = 82 + 8 * std::sin(x / 17.0);
            const double far_hill = 74 + 8 * std::sin(x / 29.0 + 1.3);
            if (y > near_hill) {
                const double shade = (y - near_hill) / 20.0;
                r = mix(40, 10, shade), g = mix(30, 12, shade), b = mix(45, 20, shade);
            } else if (y > far_hill) {
                const double shade = (y - far_hill) / 20.0;
                r = mix(95, 60, shade), g = mix(60, 40, shade), b = mix(90, 70, shade);
            }
            std::uint8_t* p = &art.pixels[3 * (std::size_t{y} * art_width + x)];
            p[0] = static_cast<std::uint8_t>(std::lround(std::min(255.0, r)));
            p[1] = static_cast<std::uint8_t>(std::lround(std::min(255.0, g)));
            p[2] = static_cast<std::uint8_t>(std::lround(std::min(255.0, b)));
        }
    }
    return art;
}

int zukpal(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), "zukpal");
    std::vector<char*> argv;
    for (std::string& a : arguments) argv.push_back(a.data());
    return zuk::run_zukpal(static_cast<int>(argv.size()), argv.data());
}

bool read(const std::string& path, zuk::rgba_picture& picture) {
    std::vector<std::uint8_t> file;
    return zuk::read_whole_file(path.c_str(), std::size_t{1} << 26, file) == zuk::whole_read::ok &&
           zuk::decode_png(file, picture);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::printf("usage: make_art_picture EXAMPLES_DIR SCRATCH_DIR OUT.png\n");
        return -1;
    }
    const std::string examples = argv[1];
    const std::string scratch = argv[2];
    const std::string sky = scratch + "/dusk.png";
    if (!zuk::write_whole_file(sky.c_str(), zuk::encode_png(dusk()))) return -1;
    const std::string width = std::to_string(art_width);
    for (const bool dither : {false, true}) {
        const std::string zuk_file = scratch + (dither ? "/dithered.zuk" : "/plain.zuk");
        std::vector<std::string> insert = {"insert", examples + "/example.zuk", "dusk.mxs", sky, zuk_file, "--force"};
        if (dither) insert.push_back("--dither");
        if (zukpal(insert) != 0) return -1;
        const std::string png = scratch + (dither ? "/dithered.png" : "/plain.png");
        if (zukpal({"extract", zuk_file, "dusk.mxs", png, "--width", width, "--force"}) != 0) return -1;
    }

    constexpr std::uint32_t scale = 2, margin = 14, gap = 16, label = 24;
    const char* labels[3] = {"the PNG, truecolour", "zukpal insert", "zukpal insert --dither"};
    const std::string files[3] = {sky, scratch + "/plain.png", scratch + "/dithered.png"};
    const std::uint32_t width_out = 2 * margin + 3 * art_width * scale + 2 * gap;
    const std::uint32_t height_out = 2 * margin + label + art_height * scale;
    zuk::rgb_picture out = zuk::blank_picture(width_out, height_out, 40);
    for (std::uint32_t i = 0; i < 3; ++i) {
        zuk::rgba_picture art;
        if (!read(files[i], art) || art.width != art_width || art.height != art_height) return -1;
        const std::uint32_t left = margin + i * (art_width * scale + gap);
        zuk::draw_text(out, static_cast<int>(left), static_cast<int>(margin + 14), labels[i], 14, {235, 235, 235});
        for (std::uint32_t y = 0; y < art_height; ++y) {
            for (std::uint32_t x = 0; x < art_width; ++x) {
                const std::uint8_t* p = &art.pixels[4 * (std::size_t{y} * art_width + x)];
                zuk::fill_rect(out, left + x * scale, margin + label + y * scale, scale, scale, p[0], p[1], p[2]);
            }
        }
    }
    return zuk::write_whole_file(argv[3], zuk::encode_png(out)) ? 0 : -1;
}
