/*
 * Runs zukpal inside this process and copies a PNG file onto a page. A caller first has zukpal
 * write the file, then passes its path to draw_panel, which leaves the page as it was unless the
 * file decodes at the expected size.
 */
#include "picture_panels.h"

#include "io/whole_file.h"
#include "pictures/png_decoding.h"
#include "zukpal/zukpal.h"

namespace zuk::examples {

int run_zukpal(std::vector<std::string> arguments) {
    // The name goes in first: inserting can move the strings, and the pointers gathered below
    // point into them.
    arguments.insert(arguments.begin(), "zukpal");
    std::vector<char*> argv;
    for (std::string& a : arguments) argv.push_back(a.data());
    return zuk::run_zukpal(static_cast<int>(argv.size()), argv.data());
}

bool draw_panel(rgb_picture& page, std::uint32_t left, std::uint32_t top, const char* label,
                const std::string& png, std::uint32_t width, std::uint32_t height) {
    std::vector<std::uint8_t> file;
    rgba_picture art;
    if (read_whole_file(png.c_str(), std::size_t{1} << 26, file) != whole_read::ok ||
        decode_png(file, art).fault != png_fault::none || art.width != width ||
        art.height != height) {
        return false;
    }
    draw_text(page, static_cast<int>(left), static_cast<int>(top + 14), label, 14, {235, 235, 235});
    for (std::uint32_t y = 0; y < height; ++y) {
        for (std::uint32_t x = 0; x < width; ++x) {
            // Four bytes a pixel; the fourth, alpha, is not used.
            const std::uint8_t* p = &art.pixels[4 * (std::size_t{y} * width + x)];
            fill_rect(page, left + x, top + panel_label_height + y, 1, 1, p[0], p[1], p[2]);
        }
    }
    return true;
}

}  // namespace zuk::examples
