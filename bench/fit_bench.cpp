// Measures what a new palette costs real art, and how well each dither wins
// it back, against other programs run on the same pictures: never part of
// the tests.
//
//   fit_bench SCRATCH_DIR PALETTE... -- KIND:PICTURE.png...
//
// KIND is art, photo or tile. Each picture stands for a lump: its own 256
// colours are chosen for it by the fill (a clustering of its pixels onto an
// empty palette), and its pixels become the nearest of them. That lump is
// then remapped onto each palette (its own colours only, as the peers take
// them), by zukpal's methods, in memory, and by the peers, on the lump's
// picture and the palette's colours as a display shows them:
//   im-fs, im-riemersma   ImageMagick's convert -dither FloydSteinberg or
//                         Riemersma -remap
//   pnmremap-fs           netpbm's pnmremap -fs
//   gimp-fs               GIMP's indexed conversion with Floyd-Steinberg, onto
//                         the palette as a custom one (gimp-console, one run)
//   liq                   libimagequant with every colour of the palette fixed
//                         (QUANT_REMAP, the bench's own small program)
// Each result is judged against the lump's picture by the mean CIEDE2000 of
// its pixels (plain), after a Gaussian blur of sigma 1 and of sigma 2 in
// linear light (blurred_difference), and by an S-CIELAB-style measure that
// the search's eye does not use: opponent channels (Zhang and Wandell's)
// blurred apart, lightness by sigma 1.5 and the colour channels by 3 and 4.5,
// then CIEDE2000.
//
// Printed: every case's figures, then the tables: each method's means by
// palette and by kind; the cases that the search wins against every peer;
// the flat areas kept exact; each dither against its own nearest remap; the
// tiles' seams; the time of each method; and every target with its verdict.
// Each picture's lump is also written as SCRATCH_DIR/NAME.zuk (its colours in
// a MAS lump, the lump as NAME.MXS or NAME.TIL), for the command line.
#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "fixtures/archive_builder.h"
#include "fixtures/generated_file.h"
#include "io/whole_file.h"
#include "palette/blurred_difference.h"
#include "palette/ciede2000.h"
#include "palette/colour_distance.h"
#include "palette/dither_colours.h"
#include "palette/index_dither.h"
#include "palette/palette_block.h"
#include "palette/palette_fill.h"
#include "palette/palette_formats.h"
#include "palette/srgb.h"
#include "pictures/png_decoding.h"
#include "pictures/png_encoding.h"

namespace {

using namespace zuk;
using rgb_bytes = std::vector<std::uint8_t>;

struct lump_art {
    std::string name, kind;  // kind: art, photo or tile
    std::size_t width = 0, height = 0;
    palette colours{};  // its own 256
    std::vector<unsigned char> indices;
    rgb_bytes shown;  // the lump as a display shows it
};

rgb_bytes shown(std::span<const unsigned char> indices, const palette& colours) {
    rgb_bytes rgb;
    rgb.reserve(indices.size() * 3);
    for (const unsigned char i : indices) {
        const colour c = display_colour(colours[i]);
        rgb.insert(rgb.end(), {c.red, c.green, c.blue});
    }
    return rgb;
}

bool load(const std::string& path, lump_art& art) {
    std::vector<std::uint8_t> file;
    rgba_picture picture;
    if (read_whole_file(path.c_str(), std::size_t{1} << 30, file) != whole_read::ok ||
        (decode_png(file, picture).fault != png_fault::none)) {
        return false;
    }
    art.width = picture.width;
    art.height = picture.height;
    art_colours pixels;
    std::vector<colour> six;
    for (std::size_t i = 0; i < picture.pixels.size(); i += 4) {
        six.push_back({static_cast<std::uint8_t>(picture.pixels[i] >> 2),
                       static_cast<std::uint8_t>(picture.pixels[i + 1] >> 2),
                       static_cast<std::uint8_t>(picture.pixels[i + 2] >> 2)});
        pixels.add(six.back(), 1);
    }
    art.colours = fill_palette(palette{}, index_set().set(), index_set().set(),
                               colour_distance::weighted, pixels)
                      .colours;
    const colour_matcher matcher(art.colours, index_set().set(), colour_distance::weighted);
    remembered_matches matches(matcher);
    for (const colour& c : six)
        art.indices.push_back(static_cast<unsigned char>(matches.nearest(c)));
    art.shown = shown(art.indices, art.colours);
    return true;
}

// The figures of one result against the lump's picture.
struct figures {
    double plain = 0, sigma1 = 0, sigma2 = 0, opponent = 0;
};

double plain_difference(const rgb_bytes& a, const rgb_bytes& b) {
    double total = 0;
    for (std::size_t i = 0; i < a.size(); i += 3) {
        total += ciede2000(cielab_of_srgb(a[i], a[i + 1], a[i + 2]),
                           cielab_of_srgb(b[i], b[i + 1], b[i + 2]));
    }
    return total / static_cast<double>(a.size() / 3);
}

// Linear sRGB to XYZ (D65), and XYZ to the opponent channels.
constexpr double to_xyz[3][3] = {
    {0.4124, 0.3576, 0.1805}, {0.2126, 0.7152, 0.0722}, {0.0193, 0.1192, 0.9505}};
constexpr double to_opponent[3][3] = {
    {0.279, 0.72, -0.107}, {-0.449, 0.29, -0.077}, {0.086, -0.59, 0.501}};

std::array<std::array<double, 3>, 3> times(const double a[3][3], const double b[3][3]) {
    std::array<std::array<double, 3>, 3> m{};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            for (int k = 0; k < 3; ++k) m[i][j] += a[i][k] * b[k][j];
    return m;
}

std::array<std::array<double, 3>, 3> inverse(const std::array<std::array<double, 3>, 3>& m) {
    const double det = m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) -
                       m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
                       m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
    std::array<std::array<double, 3>, 3> r{};
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            const int a = (j + 1) % 3, b = (j + 2) % 3, c = (i + 1) % 3, d = (i + 2) % 3;
            r[i][j] = (m[a][c] * m[b][d] - m[a][d] * m[b][c]) / det;
        }
    }
    return r;
}

// One channel of a picture blurred across and down, the edges extended.
std::vector<double> blur_channel(const std::vector<double>& v, std::size_t w, std::size_t h,
                                 double sigma) {
    const int reach = static_cast<int>(3 * sigma + 0.5);
    std::vector<double> g(static_cast<std::size_t>(2 * reach + 1));
    double sum = 0;
    for (int k = -reach; k <= reach; ++k)
        sum += g[static_cast<std::size_t>(k + reach)] = std::exp(-k * k / (2 * sigma * sigma));
    for (double& x : g) x /= sum;
    std::vector<double> across(v.size()), down(v.size());
    const auto W = static_cast<long>(w), H = static_cast<long>(h);
    for (long y = 0; y < H; ++y)
        for (long x = 0; x < W; ++x) {
            double s = 0;
            for (int k = -reach; k <= reach; ++k)
                s += g[static_cast<std::size_t>(k + reach)] *
                     v[static_cast<std::size_t>(y * W + std::clamp<long>(x + k, 0, W - 1))];
            across[static_cast<std::size_t>(y * W + x)] = s;
        }
    for (long y = 0; y < H; ++y)
        for (long x = 0; x < W; ++x) {
            double s = 0;
            for (int k = -reach; k <= reach; ++k)
                s += g[static_cast<std::size_t>(k + reach)] *
                     across[static_cast<std::size_t>(std::clamp<long>(y + k, 0, H - 1) * W + x)];
            down[static_cast<std::size_t>(y * W + x)] = s;
        }
    return down;
}

double opponent_difference(const rgb_bytes& a, const rgb_bytes& b, std::size_t w, std::size_t h) {
    const auto forward = times(to_opponent, to_xyz);
    const auto back = inverse(forward);
    constexpr double sigmas[3] = {1.5, 3.0, 4.5};
    const auto seen = [&](const rgb_bytes& rgb) {
        std::array<std::vector<double>, 3> channels;
        for (auto& c : channels) c.resize(w * h);
        for (std::size_t i = 0; i < w * h; ++i) {
            const double l[3] = {linear_light(rgb[3 * i]), linear_light(rgb[3 * i + 1]),
                                 linear_light(rgb[3 * i + 2])};
            for (int c = 0; c < 3; ++c)
                channels[static_cast<std::size_t>(c)][i] =
                    forward[c][0] * l[0] + forward[c][1] * l[1] + forward[c][2] * l[2];
        }
        for (int c = 0; c < 3; ++c)
            channels[static_cast<std::size_t>(c)] =
                blur_channel(channels[static_cast<std::size_t>(c)], w, h, sigmas[c]);
        std::vector<cielab> lab(w * h);
        for (std::size_t i = 0; i < w * h; ++i) {
            double l[3];
            for (int c = 0; c < 3; ++c)
                l[c] = back[c][0] * channels[0][i] + back[c][1] * channels[1][i] +
                       back[c][2] * channels[2][i];
            lab[i] = cielab_of_linear(l[0], l[1], l[2]);
        }
        return lab;
    };
    const std::vector<cielab> la = seen(a), lb = seen(b);
    double total = 0;
    for (std::size_t i = 0; i < la.size(); ++i) total += ciede2000(la[i], lb[i]);
    return total / static_cast<double>(la.size());
}

figures judge(const lump_art& art, const rgb_bytes& result) {
    return {plain_difference(art.shown, result),
            blurred_difference(art.shown, result, art.width, art.height, 1.0).mean(),
            blurred_difference(art.shown, result, art.width, art.height, 2.0).mean(),
            opponent_difference(art.shown, result, art.width, art.height)};
}

// The pixels in flat areas (an 8 x 8 square of one colour holds them) whose
// nearest target is exact enough, and how many of them a result keeps on it.
struct flat_count {
    std::size_t pixels = 0, exact = 0;
};

std::vector<bool> flat_pixels(const lump_art& art) {
    std::vector<bool> flat(art.indices.size(), false);
    const std::size_t w = art.width, h = art.height;
    for (std::size_t y = 0; y + 8 <= h; ++y)
        for (std::size_t x = 0; x + 8 <= w; ++x) {
            const unsigned char c = art.indices[y * w + x];
            bool same = true;
            for (std::size_t dy = 0; dy < 8 && same; ++dy)
                for (std::size_t dx = 0; dx < 8 && same; ++dx)
                    same = art.indices[(y + dy) * w + x + dx] == c;
            if (!same) continue;
            for (std::size_t dy = 0; dy < 8; ++dy)
                for (std::size_t dx = 0; dx < 8; ++dx) flat[(y + dy) * w + x + dx] = true;
        }
    return flat;
}

flat_count flat_kept(const lump_art& art, const std::vector<bool>& flat, const palette& colours,
                     const index_set& targets, colour_distance distance,
                     std::span<const unsigned char> out) {
    dither_colours facts(colours, targets, distance);
    flat_count count;
    for (std::size_t i = 0; i < out.size(); ++i) {
        if (!flat[i]) continue;
        const colour_facts& f = facts.of(art.colours[art.indices[i]]);
        if (!f.exact) continue;
        ++count.pixels;
        if (out[i] == f.nearest) ++count.exact;
    }
    return count;
}

// The blurred difference across the wrap of a 2 x 2 tiling against inside
// the tile: the mean over the pixels within 2 of the lines where the tiles
// meet, and over the rest of the tiling away from its outer edges.
std::pair<double, double> seam_and_inside(const lump_art& art, const rgb_bytes& result) {
    const std::size_t w = art.width, h = art.height;
    const auto tiled = [&](const rgb_bytes& tile) {
        rgb_bytes out(4 * tile.size());
        for (std::size_t y = 0; y < 2 * h; ++y)
            for (std::size_t x = 0; x < 2 * w; ++x)
                for (std::size_t c = 0; c < 3; ++c)
                    out[(y * 2 * w + x) * 3 + c] = tile[((y % h) * w + x % w) * 3 + c];
        return out;
    };
    const std::vector<double> d =
        blurred_differences(tiled(art.shown), tiled(result), 2 * w, 2 * h);
    double seam = 0, inside = 0;
    std::size_t seams = 0, insides = 0;
    const auto near_line = [](std::size_t v, std::size_t line) {
        return v + 2 >= line && v < line + 2;
    };
    for (std::size_t y = 4; y + 4 < 2 * h; ++y)
        for (std::size_t x = 4; x + 4 < 2 * w; ++x) {
            const double v = d[y * 2 * w + x];
            if (near_line(x, w) || near_line(y, h)) {
                seam += v;
                ++seams;
            } else {
                inside += v;
                ++insides;
            }
        }
    return {seam / static_cast<double>(seams), inside / static_cast<double>(insides)};
}

// The same with the seam taken apart from what the tile holds there: the
// blurred difference at the pixels next to the wrap, against the same
// pixels of the tile rolled by half, dithered so, where they lie inside.
// Near 1 when the wrap costs nothing.
double seam_against_rolled(const lump_art& art, const rgb_bytes& result,
                           const rgb_bytes& rolled_result) {
    const std::size_t w = art.width, h = art.height;
    const auto tiled = [&](const rgb_bytes& tile) {
        rgb_bytes out(4 * tile.size());
        for (std::size_t y = 0; y < 2 * h; ++y)
            for (std::size_t x = 0; x < 2 * w; ++x)
                for (std::size_t c = 0; c < 3; ++c)
                    out[(y * 2 * w + x) * 3 + c] = tile[((y % h) * w + x % w) * 3 + c];
        return out;
    };
    rgb_bytes rolled_art(art.shown.size());
    for (std::size_t y = 0; y < h; ++y)
        for (std::size_t x = 0; x < w; ++x)
            for (std::size_t c = 0; c < 3; ++c)
                rolled_art[(y * w + x) * 3 + c] =
                    art.shown[(((y + h / 2) % h) * w + (x + w / 2) % w) * 3 + c];
    const std::vector<double> d =
        blurred_differences(tiled(art.shown), tiled(result), 2 * w, 2 * h);
    const std::vector<double> r =
        blurred_differences(tiled(rolled_art), tiled(rolled_result), 2 * w, 2 * h);
    const auto near_wrap = [](std::size_t v, std::size_t n) { return v % n < 2 || v % n + 2 >= n; };
    double seam = 0, same = 0;
    for (std::size_t y = 4; y + 4 < 2 * h; ++y)
        for (std::size_t x = 4; x + 4 < 2 * w; ++x) {
            if (!near_wrap(x, w) && !near_wrap(y, h)) continue;
            seam += d[y * 2 * w + x];
            // The same pixel of the tile, in the rolled tiling.
            const std::size_t rx = (x + w - w / 2) % (2 * w), ry = (y + h - h / 2) % (2 * h);
            same += r[ry * 2 * w + rx];
        }
    return seam / same;
}

// The peers.
bool run(const std::string& command) { return std::system(command.c_str()) == 0; }

bool read_png_rgb(const std::string& path, std::size_t pixels, rgb_bytes& rgb) {
    std::vector<std::uint8_t> file;
    rgba_picture got;
    if (read_whole_file(path.c_str(), std::size_t{1} << 30, file) != whole_read::ok ||
        decode_png(file, got).fault != png_fault::none ||
        std::size_t{got.width} * got.height != pixels)
        return false;
    rgb.clear();
    for (std::size_t i = 0; i < got.pixels.size(); i += 4)
        rgb.insert(rgb.end(), {got.pixels[i], got.pixels[i + 1], got.pixels[i + 2]});
    return true;
}

bool read_raw_rgb(const std::string& path, std::size_t pixels, rgb_bytes& rgb) {
    return read_whole_file(path.c_str(), std::size_t{1} << 30, rgb) == whole_read::ok &&
           rgb.size() == 3 * pixels;
}

struct palette_file {
    std::string name;
    palette colours{};
    int count = 0;
    index_set own;
};

const char* const peers[] = {"im-fs", "im-riemersma", "pnmremap-fs", "gimp-fs", "liq"};

struct method {
    std::string name;
    bool dither;  // false: the nearest remap
    dither_method how;
    colour_distance distance;
};

std::vector<method> methods() {
    std::vector<method> all;
    const std::pair<const char*, colour_distance> distances[] = {
        {"weighted", colour_distance::weighted},
        {"oklab", colour_distance::oklab},
        {"ciede2000", colour_distance::ciede2000}};
    for (const auto& [label, d] : distances) {
        all.push_back({std::string("nearest/") + label, false, dither_method::diffusion, d});
        all.push_back({std::string("diffusion/") + label, true, dither_method::diffusion, d});
        all.push_back({std::string("search/") + label, true, dither_method::search, d});
        all.push_back({std::string("ordered/") + label, true, dither_method::ordered, d});
    }
    return all;
}

std::string file_name(const std::string& path) { return path.substr(path.find_last_of('/') + 1); }

struct case_result {
    std::string picture, kind, palette;
    std::map<std::string, figures> by;  // method or peer
};

double mean_of(const std::vector<const case_result*>& cases, const std::string& who,
               double figures::*field) {
    double total = 0;
    int n = 0;
    for (const case_result* c : cases) {
        const auto at = c->by.find(who);
        if (at == c->by.end()) continue;
        total += at->second.*field;
        ++n;
    }
    return n > 0 ? total / n : -1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::printf("usage: fit_bench SCRATCH_DIR PALETTE... -- KIND:PICTURE.png...\n");
        return -1;
    }
    const std::string scratch = argv[1];
    const char* quant = std::getenv("QUANT_REMAP");
    std::vector<std::string> palette_paths, picture_args;
    bool past = false;
    for (int i = 2; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--") {
            past = true;
        } else {
            (past ? picture_args : palette_paths).push_back(a);
        }
    }
    std::vector<palette_file> palettes;
    for (const std::string& path : palette_paths) {
        std::vector<std::uint8_t> file;
        if (read_whole_file(path.c_str(), 1 << 20, file) != whole_read::ok) return -1;
        const import_result imported = import_palette(file);
        if (imported.fault != import_fault::none) return -1;
        palette_file p;
        p.name = file_name(path).substr(0, file_name(path).find('.'));
        p.colours = imported.colours;
        p.count = imported.count;
        for (int i = 0; i < imported.count; ++i) p.own.set(static_cast<std::size_t>(i));
        palettes.push_back(p);
        // The palette as the peers see it: the display's colours.
        rgb_picture map{static_cast<std::uint32_t>(p.count), 1, {}};
        rgb_bytes raw;
        for (int i = 0; i < p.count; ++i) {
            const colour c = display_colour(p.colours[static_cast<std::size_t>(i)]);
            map.pixels.insert(map.pixels.end(), {c.red, c.green, c.blue});
            raw.insert(raw.end(), {c.red, c.green, c.blue});
        }
        if (!write_whole_file((scratch + "/map-" + p.name + ".png").c_str(),
                              encode_png(map, choose_encoding(picture_kind::sheet, map, {}))) ||
            !write_whole_file((scratch + "/map-" + p.name + ".rgb").c_str(), raw) ||
            !run("pngtopnm " + scratch + "/map-" + p.name + ".png > " + scratch + "/map-" + p.name +
                 ".ppm"))
            return -1;
    }
    std::vector<lump_art> arts;
    for (const std::string& arg : picture_args) {
        lump_art art;
        const std::size_t colon = arg.find(':');
        art.kind = arg.substr(0, colon);
        const std::string path = arg.substr(colon + 1);
        art.name = file_name(path).substr(0, file_name(path).rfind('.'));
        if (!load(path, art)) {
            std::printf("%s: not a readable PNG image\n", path.c_str());
            return -1;
        }
        const std::string base = scratch + "/lump-" + art.name;
        rgb_picture lump{static_cast<std::uint32_t>(art.width),
                         static_cast<std::uint32_t>(art.height), art.shown};
        rgb_bytes rgba;
        for (std::size_t i = 0; i < art.shown.size(); i += 3)
            rgba.insert(rgba.end(), {art.shown[i], art.shown[i + 1], art.shown[i + 2], 255});
        const std::string lump_name = art.name + (art.kind == "tile" ? ".til" : ".mxs");
        const std::vector<std::uint8_t> archive =
            archive_builder()
                .lump("colours.mas", palette_block_data(art.colours))
                .lump(lump_name, {art.indices.begin(), art.indices.end()})
                .build();
        if (!write_whole_file((base + ".png").c_str(),
                              encode_png(lump, choose_encoding(picture_kind::sheet, lump, {}))) ||
            !write_whole_file((base + ".rgba").c_str(), rgba) ||
            !write_whole_file((scratch + "/" + art.name + ".zuk").c_str(), archive) ||
            !run("pngtopnm " + base + ".png > " + base + ".ppm"))
            return -1;
        arts.push_back(std::move(art));
    }

    // GIMP, once for every case: each palette made a custom one, each lump
    // converted onto it with Floyd-Steinberg and saved as RGB.
    if (std::getenv("ZUK_FIT_METHODS") == nullptr) {
        std::string script = "(begin\n";
        for (const palette_file& p : palettes) {
            script += "(gimp-palette-new \"zuk-" + p.name + "\")\n";
            for (int i = 0; i < p.count; ++i) {
                const colour c = display_colour(p.colours[static_cast<std::size_t>(i)]);
                script += "(gimp-palette-add-entry \"zuk-" + p.name + "\" \"\" '(" +
                          std::to_string(c.red) + " " + std::to_string(c.green) + " " +
                          std::to_string(c.blue) + "))\n";
            }
        }
        for (const lump_art& art : arts) {
            for (const palette_file& p : palettes) {
                const std::string in = scratch + "/lump-" + art.name + ".png";
                const std::string out = scratch + "/gimp-" + art.name + "-" + p.name + ".png";
                script += "(let* ((image (car (gimp-file-load RUN-NONINTERACTIVE \"" + in +
                          "\" \"" + in +
                          "\"))))\n"
                          "  (gimp-image-convert-indexed image CONVERT-DITHER-FS "
                          "CONVERT-PALETTE-CUSTOM 0 FALSE FALSE \"zuk-" +
                          p.name +
                          "\")\n"
                          "  (gimp-image-convert-rgb image)\n"
                          "  (file-png-save-defaults RUN-NONINTERACTIVE image (car "
                          "(gimp-image-get-active-drawable image)) \"" +
                          out + "\" \"" + out +
                          "\")\n"
                          "  (gimp-image-delete image))\n";
            }
        }
        for (const palette_file& p : palettes)
            script += "(gimp-palette-delete \"zuk-" + p.name + "\")\n";
        script += ")\n(gimp-quit 0)\n";
        const std::string script_path = scratch + "/gimp.scm";
        const std::vector<std::uint8_t> bytes(script.begin(), script.end());
        if (!write_whole_file(script_path.c_str(), bytes)) return -1;
        run("cd " + scratch + " && HOME=" + scratch +
            " gimp-console -i -d -f -b - < gimp.scm > gimp.log 2>&1");
    }

    std::vector<method> all_methods = methods();
    // ZUK_FIT_METHODS=search/weighted,...: those methods alone, and no peer.
    const char* only = std::getenv("ZUK_FIT_METHODS");
    if (only != nullptr) {
        const std::string list = std::string(",") + only + ",";
        std::erase_if(all_methods, [&](const method& m) {
            return list.find("," + m.name + ",") == std::string::npos;
        });
    }
    std::vector<case_result> cases;
    std::map<std::string, flat_count> flats;
    std::map<std::string, double> seconds;      // each method's dithering time, summed
    std::map<std::string, double> seam_ratio;   // the worst over the tile's palettes
    std::map<std::string, double> rolled_seam;  // the same against the tile rolled by half
    double pixels_searched = 0;
    std::printf("picture\tkind\tpalette\tmethod\tplain\tsigma1\tsigma2\topponent\n");
    for (const lump_art& art : arts) {
        const std::vector<bool> flat = flat_pixels(art);
        const std::string base = scratch + "/lump-" + art.name;
        for (const palette_file& p : palettes) {
            case_result result{art.name, art.kind, p.name, {}};
            const auto record = [&](const std::string& who, const rgb_bytes& rgb) {
                const figures f = judge(art, rgb);
                result.by[who] = f;
                std::printf("%s\t%s\t%s\t%s\t%.2f\t%.2f\t%.2f\t%.2f\n", art.name.c_str(),
                            art.kind.c_str(), p.name.c_str(), who.c_str(), f.plain, f.sigma1,
                            f.sigma2, f.opponent);
                if (art.kind == "tile") {
                    const auto [seam, inside] = seam_and_inside(art, rgb);
                    seam_ratio[who] = std::max(seam_ratio[who], seam / inside);
                }
            };
            for (const method& m : all_methods) {
                const remap_choices choices{.keep = {}, .targets = p.own, .distance = m.distance};
                std::vector<unsigned char> out(art.indices);
                const auto start = std::chrono::steady_clock::now();
                if (m.dither) {
                    index_dither dither(art.colours, p.colours, choices, 0.75);
                    dither.lump(out, art.width, {m.how, art.kind == "tile"});
                } else {
                    const remap_table table = build_maptable(art.colours, p.colours, choices);
                    for (unsigned char& i : out) i = static_cast<unsigned char>(table[i] & 0xFF);
                }
                seconds[m.name] +=
                    std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
                if (m.name == "search/weighted") pixels_searched += static_cast<double>(out.size());
                if (art.kind == "tile" && m.dither) {
                    const std::size_t w = art.width, h = art.height;
                    std::vector<unsigned char> rolled(art.indices.size());
                    for (std::size_t y = 0; y < h; ++y)
                        for (std::size_t x = 0; x < w; ++x)
                            rolled[y * w + x] =
                                art.indices[((y + h / 2) % h) * w + (x + w / 2) % w];
                    index_dither dither(art.colours, p.colours, choices, 0.75);
                    dither.lump(rolled, w, {m.how, true});
                    rolled_seam[m.name] = std::max(
                        rolled_seam[m.name],
                        seam_against_rolled(art, shown(out, p.colours), shown(rolled, p.colours)));
                }
                const flat_count kept = flat_kept(art, flat, p.colours, p.own, m.distance, out);
                flats[m.name].pixels += kept.pixels;
                flats[m.name].exact += kept.exact;
                record(m.name, shown(out, p.colours));
            }
            if (only != nullptr) {
                cases.push_back(std::move(result));
                continue;
            }
            const std::size_t n = art.width * art.height;
            const std::string size = std::to_string(art.width) + " " + std::to_string(art.height);
            const std::string map = scratch + "/map-" + p.name;
            const std::string out = scratch + "/out";
            rgb_bytes rgb;
            if (run("/usr/bin/convert " + base + ".png -dither FloydSteinberg -remap " + map +
                    ".png -define png:color-type=2 " + out + ".png") &&
                read_png_rgb(out + ".png", n, rgb))
                record("im-fs", rgb);
            if (run("/usr/bin/convert " + base + ".png -dither Riemersma -remap " + map +
                    ".png -define png:color-type=2 " + out + ".png") &&
                read_png_rgb(out + ".png", n, rgb))
                record("im-riemersma", rgb);
            if (run("pnmremap -fs -mapfile=" + map + ".ppm " + base +
                    ".ppm 2>/dev/null | pnmtopng > " + out + ".png") &&
                read_png_rgb(out + ".png", n, rgb))
                record("pnmremap-fs", rgb);
            if (read_png_rgb(scratch + "/gimp-" + art.name + "-" + p.name + ".png", n, rgb))
                record("gimp-fs", rgb);
            if (quant != nullptr &&
                run(std::string(quant) + " " + base + ".rgba " + size + " " + map + ".rgb " + out +
                    ".rgb") &&
                read_raw_rgb(out + ".rgb", n, rgb))
                record("liq", rgb);
            std::fflush(stdout);
            cases.push_back(std::move(result));
        }
    }

    if (only != nullptr) {
        for (const auto& [who, f] : flats) {
            std::printf("%s flat areas exact: %.2f%% of %zu pixels\n", who.c_str(),
                        100.0 * static_cast<double>(f.exact) / static_cast<double>(f.pixels),
                        f.pixels);
        }
        for (const auto& [who, ratio] : seam_ratio)
            std::printf("%s tile seam against inside: %.3f\n", who.c_str(), ratio);
        for (const auto& [who, ratio] : rolled_seam)
            std::printf("%s tile seam against the tile rolled by half: %.3f\n", who.c_str(), ratio);
        return 0;
    }
    // The tables.
    const char* const shown_methods[] = {"nearest/weighted",
                                         "nearest/ciede2000",
                                         "diffusion/weighted",
                                         "diffusion/oklab",
                                         "diffusion/ciede2000",
                                         "search/weighted",
                                         "search/oklab",
                                         "search/ciede2000",
                                         "ordered/weighted",
                                         "ordered/ciede2000",
                                         "im-fs",
                                         "im-riemersma",
                                         "pnmremap-fs",
                                         "gimp-fs",
                                         "liq"};
    const std::pair<const char*, double figures::*> fields[] = {{"plain", &figures::plain},
                                                                {"sigma 1", &figures::sigma1},
                                                                {"sigma 2", &figures::sigma2},
                                                                {"opponent", &figures::opponent}};
    std::vector<std::string> groups;
    for (const palette_file& p : palettes) groups.push_back(p.name);
    groups.push_back("art");
    groups.push_back("photo");
    groups.push_back("all");
    const auto in_group = [&](const std::string& group) {
        std::vector<const case_result*> chosen;
        for (const case_result& c : cases) {
            if (c.kind == "tile") continue;
            if (group == "all" || group == c.palette || group == c.kind) chosen.push_back(&c);
        }
        return chosen;
    };
    for (const auto& [label, field] : fields) {
        std::printf("\nmean dE00, %s\nmethod", label);
        for (const std::string& g : groups) std::printf("\t%s", g.c_str());
        std::printf("\n");
        for (const char* who : shown_methods) {
            std::printf("%s", who);
            for (const std::string& g : groups)
                std::printf("\t%.2f", mean_of(in_group(g), who, field));
            std::printf("\n");
        }
    }
    // The search against the best peer, and the cases it wins.
    bool met = true;
    const auto verdict = [&](bool ok) {
        met = met && ok;
        return ok ? "met" : "missed";
    };
    std::printf("\ntargets:\n");
    for (const char* search : {"search/weighted", "search/ciede2000"}) {
        for (const auto& [label, field] : fields) {
            if (field == &figures::plain) continue;
            double worst_ratio = 0;
            std::string worst;
            for (const palette_file& p : palettes) {
                const std::vector<const case_result*> group = in_group(p.name);
                double best_peer = 1e9;
                for (const char* peer : peers) {
                    const double m = mean_of(group, peer, field);
                    if (m >= 0) best_peer = std::min(best_peer, m);
                }
                const double ratio = mean_of(group, search, field) / best_peer;
                if (ratio > worst_ratio) worst_ratio = ratio, worst = p.name;
            }
            int won = 0, all = 0;
            for (const case_result* c : in_group("all")) {
                ++all;
                bool wins = true;
                for (const char* peer : peers) {
                    const auto at = c->by.find(peer);
                    if (at != c->by.end() && !(c->by.at(search).*field < at->second.*field))
                        wins = false;
                }
                won += wins;
            }
            const double limit = field == &figures::sigma2 ? 0.85 : 0.9;
            std::printf(
                "  %-17s %-8s palette mean against the best peer: %.3f at worst (%s) "
                "(target <= %.2f): %s\n",
                search, label, worst_ratio, worst.c_str(), limit, verdict(worst_ratio <= limit));
            std::printf(
                "  %-17s %-8s cases won against every peer: %d of %d (target >= %d of 50): "
                "%s\n",
                search, label, won, all, all - 2, verdict(won >= all - 2));
        }
    }
    for (const char* distance : {"weighted", "oklab", "ciede2000"}) {
        double worst = 0;
        int above = 0;
        for (const case_result* c : in_group("all")) {
            const double nearest = c->by.at(std::string("nearest/") + distance).sigma1;
            const double diffused = c->by.at(std::string("diffusion/") + distance).sigma1;
            worst = std::max(worst, diffused / nearest);
            above += diffused >= nearest;
        }
        std::printf(
            "  diffusion/%-9s below its nearest remap, sigma 1: %d cases not, the worst at "
            "%.3f of it (target: none): %s\n",
            distance, above, worst, verdict(above == 0));
    }
    double plain_worst = 0;
    for (const case_result* c : in_group("all"))
        plain_worst = std::max(
            plain_worst, c->by.at("search/weighted").plain / c->by.at("nearest/weighted").plain);
    std::printf(
        "  search/weighted plain dE00 against the nearest remap's: %.3f at worst "
        "(target <= 1.25): %s\n",
        plain_worst, verdict(plain_worst <= 1.25));
    for (const auto& [who, f] : flats) {
        if (f.pixels == 0) continue;
        std::printf("  %-19s flat areas exact: %.2f%% of %zu pixels%s\n", who.c_str(),
                    100.0 * static_cast<double>(f.exact) / static_cast<double>(f.pixels), f.pixels,
                    who.starts_with("search") ? " (target >= 99%)" : "");
        if (who.starts_with("search"))
            verdict(static_cast<double>(f.exact) >= 0.99 * static_cast<double>(f.pixels));
    }
    for (const auto& [who, ratio] : seam_ratio)
        std::printf(
            "  %-19s tile seam against inside, sigma 1: %.3f at worst%s\n", who.c_str(), ratio,
            who.starts_with("search") || who.starts_with("diffusion") ? " (target <= 1.1)" : "");
    for (const auto& [who, ratio] : rolled_seam)
        std::printf(
            "  %-19s tile seam against the same pixels of the tile rolled by half: %.3f at "
            "worst%s\n",
            who.c_str(), ratio,
            who.starts_with("search") || who.starts_with("diffusion") ? " (target <= 1.1)" : "");
    for (const auto& [who, s] : seconds)
        std::printf("  %-19s %.3f s in all, one processor\n", who.c_str(), s);
    const double per_megapixel = seconds["search/weighted"] / (pixels_searched / 1e6);
    std::printf("  search/weighted: %.2f s of one processor a megapixel (target <= 5): %s\n",
                per_megapixel, verdict(per_megapixel <= 5));
    std::printf("all targets %s\n", met ? "met" : "not all met");
    return 0;
}
