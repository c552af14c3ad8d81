// Draws the README's picture of the dithers: three lumps of the art example
// (art.zuk) onto GIMP's Tango palette, each as it is, by the nearest colour,
// and by --dither-method diffusion, search and ordered, through zukpal remap
// and zukpal extract, and by ImageMagick's -dither FloydSteinberg -remap
// (the `convert` on PATH) beside them: the photo-like SPLASH.MXS, the
// sprite IMP.MXS on a flat backdrop, and the tile MOSS.TIL shown 2 x 2, as
// it repeats. The sprite's backdrop (its index 255) is made a pale green
// that the palette holds too, so that a dither that breaks a flat area
// shows it.
//
//   make_fit_picture EXAMPLES_DIR TANGO.gpl SCRATCH_DIR OUT.png
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "fixtures/generated_file.h"
#include "io/whole_file.h"
#include "picture_panels.h"
#include "pictures/picture_text.h"
#include "pictures/png_decoding.h"
#include "pictures/png_encoding.h"

namespace {

using namespace zuk;

struct lump {
    const char* name;
    std::uint32_t width, height;
    std::uint32_t repeat;  // shown repeat x repeat times
};

// The sprite's backdrop, in 8 bits: a pale green that the palette gets too.
constexpr const char* backdrop = "176 208 160";

std::string text_of(const std::string& path) {
    std::vector<std::uint8_t> bytes;
    if (read_whole_file(path.c_str(), std::size_t{1} << 20, bytes) != whole_read::ok) return {};
    return {bytes.begin(), bytes.end()};
}

bool write_text(const std::string& path, const std::string& text) {
    return write_whole_file(path.c_str(), std::vector<std::uint8_t>(text.begin(), text.end()));
}

// The colour lines of a GIMP palette, as 8-bit RGB.
std::vector<std::uint8_t> colours_of(const std::string& gpl) {
    std::vector<std::uint8_t> rgb;
    std::size_t at = 0;
    while (at < gpl.size()) {
        const std::size_t end = gpl.find('\n', at);
        const std::string line =
            gpl.substr(at, end == std::string::npos ? std::string::npos : end - at);
        at = end == std::string::npos ? gpl.size() : end + 1;
        int r = 0, g = 0, b = 0;
        if (std::sscanf(line.c_str(), " %d %d %d", &r, &g, &b) == 3) {
            rgb.insert(rgb.end(), {static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g),
                                   static_cast<std::uint8_t>(b)});
        }
    }
    return rgb;
}

// A PNG file repeated `times` x `times` over, as a tile floors a room.
bool repeated(const std::string& in, const std::string& out, std::uint32_t times) {
    std::vector<std::uint8_t> file;
    rgba_picture tile;
    if (read_whole_file(in.c_str(), std::size_t{1} << 26, file) != whole_read::ok ||
        decode_png(file, tile).fault != png_fault::none)
        return false;
    rgb_picture floor{tile.width * times, tile.height * times, {}};
    for (std::uint32_t y = 0; y < floor.height; ++y) {
        for (std::uint32_t x = 0; x < floor.width; ++x) {
            const std::uint8_t* p =
                &tile.pixels[4 * (std::size_t{y % tile.height} * tile.width + x % tile.width)];
            floor.pixels.insert(floor.pixels.end(), {p[0], p[1], p[2]});
        }
    }
    return write_whole_file(out.c_str(),
                            encode_png(floor, choose_encoding(picture_kind::sheet, floor, {})));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 5) {
        std::printf("usage: make_fit_picture EXAMPLES_DIR TANGO.gpl SCRATCH_DIR OUT.png\n");
        return -1;
    }
    const std::string archive = std::string(argv[1]) + "/art.zuk";
    const std::string scratch = argv[3];
    using examples::run_zukpal;
    // The art with the sprite's backdrop pale green: every index kept, the
    // old palette's entry 255 changed.
    const std::string old_gpl = scratch + "/old.gpl", green = scratch + "/art-green.zuk";
    if (run_zukpal({"export", archive, old_gpl, "--force", "-q"}) != 0) return -1;
    std::string old_text = text_of(old_gpl);
    const std::size_t last = old_text.rfind('\n', old_text.size() - 2);
    old_text = old_text.substr(0, last + 1) + backdrop + "\tbackdrop\n";
    if (!write_text(old_gpl, old_text) ||
        run_zukpal({"import", old_gpl, scratch + "/old.mas", "--force", "-q"}) != 0 ||
        run_zukpal({"remap", archive, scratch + "/old.mas", green, "--keep", "0-255", "--force",
                    "-q"}) != 0)
        return -1;
    // Tango's 27 colours and the backdrop's.
    const std::string palette = scratch + "/tango.gpl";
    const std::string tango = text_of(argv[2]) + backdrop + "\tbackdrop\n";
    const std::vector<std::uint8_t> map_colours = colours_of(tango);
    const std::string targets = "0-" + std::to_string(map_colours.size() / 3 - 1);
    const rgb_picture map{static_cast<std::uint32_t>(map_colours.size() / 3), 1, map_colours};
    const std::string map_png = scratch + "/map.png";
    if (!write_text(palette, tango) ||
        !write_whole_file(map_png.c_str(),
                          encode_png(map, choose_encoding(picture_kind::sheet, map, {}))))
        return -1;

    const lump lumps[] = {
        {"SPLASH.MXS", 320, 180, 1}, {"IMP.MXS", 120, 96, 1}, {"MOSS.TIL", 64, 64, 2}};
    struct column {
        const char* label;
        std::vector<std::string> options;  // of the remap; none for the art as it is
        bool peer = false;                 // ImageMagick's, from the art as it is
    };
    const std::vector<column> columns = {
        {"as drawn", {}},
        {"nearest", {"--targets", targets}},
        {"diffusion", {"--dither-method", "diffusion", "--targets", targets}},
        {"search", {"--dither-method", "search", "--targets", targets}},
        {"ordered", {"--dither-method", "ordered", "--targets", targets}},
        {"ImageMagick FS", {}, true},
    };
    const std::vector<std::string> widths = {"--width",     "SPLASH.MXS=320", "--width",
                                             "IMP.MXS=120", "--width",        "MOSS.TIL=64"};
    constexpr std::uint32_t margin = 14, gap = 12;
    constexpr std::uint32_t label = examples::panel_label_height;
    std::uint32_t width_out = 0, height_out = margin;
    for (const lump& l : lumps) {
        width_out = std::max(width_out, 2 * margin + 6 * l.width * l.repeat + 5 * gap);
        height_out += label + l.height * l.repeat + gap;
    }
    rgb_picture out = blank_picture(width_out, height_out - gap + margin, 40);
    for (std::size_t c = 0; c < columns.size(); ++c) {
        const column& col = columns[c];
        std::string from = green;
        if (!col.options.empty()) {
            from = scratch + "/remapped" + std::to_string(c) + ".zuk";
            std::vector<std::string> remap = {"remap", green, palette, from, "--force", "-q"};
            remap.insert(remap.end(), col.options.begin(), col.options.end());
            remap.insert(remap.end(), widths.begin(), widths.end());
            if (run_zukpal(remap) != 0) return -1;
        }
        std::uint32_t top = margin;
        for (const lump& l : lumps) {
            const std::string png = scratch + "/" + l.name + std::to_string(c) + ".png";
            if (run_zukpal({"extract", from, l.name, png, "--width",
                            std::string(l.name) + "=" + std::to_string(l.width), "--force",
                            "-q"}) != 0)
                return -1;
            std::string shown = png;
            if (col.peer) {
                shown = png + ".im.png";
                const std::string command = "convert " + png + " -dither FloydSteinberg -remap " +
                                            map_png + " -define png:color-type=2 " + shown;
                if (std::system(command.c_str()) != 0) return -1;
            }
            if (l.repeat > 1) {
                const std::string floor = shown + ".floor.png";
                if (!repeated(shown, floor, l.repeat)) return -1;
                shown = floor;
            }
            const std::uint32_t left =
                margin + static_cast<std::uint32_t>(c) * (l.width * l.repeat + gap);
            const std::string caption = c == 0 ? std::string(l.name) : col.label;
            if (!examples::draw_panel(out, left, top, caption.c_str(), shown, l.width * l.repeat,
                                      l.height * l.repeat))
                return -1;
            top += label + l.height * l.repeat + gap;
        }
    }
    return write_whole_file(argv[4], encode_png(out, choose_encoding(picture_kind::sheet, out, {})))
               ? 0
               : -1;
}
