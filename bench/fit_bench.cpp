// Measures what the new palette costs real art, and what --fill, --distance
// and --dither win back, on pictures and palettes given on the command line:
// never part of the tests.
//
//   fit_bench SCRATCH_DIR PALETTE... -- PICTURE.png...
//
// Each picture stands for a lump: its own 256 colours are chosen for it by
// the fill (a clustering of its pixels onto an empty palette), and its
// pixels become the nearest of them. That art is then remapped onto each
// palette (its own colours only, as ImageMagick's -remap takes them):
//   mean       the mean dE00 of every pixel, as the report gives it, by the
//              weighted distance, OKLab and CIEDE2000;
//   blurred    the mean dE00 after a Gaussian blur of sigma 1 pixel on both
//              pictures (blurred_difference), of the nearest remap, of
//              remap --dither (75%, weighted and ciede2000), and of
//              ImageMagick's -dither FloydSteinberg -remap of the same
//              lump's picture (its `convert` on PATH);
//   insert     the blurred dE00 of the original picture brought onto the
//              palette as insert does, dithered at full strength, by the
//              weighted distance and by OKLab;
//   fill16, fill228   the mean dE00 with 16 free entries after the
//              palette's own colours, and with all but one of the rest;
//   exact      the choices of CIEDE2000 that differ from a plain search
//              over every entry (0 is right).
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "fixtures/generated_file.h"
#include "io/whole_file.h"
#include "palette/art_mapping.h"
#include "palette/blurred_difference.h"
#include "palette/ciede2000.h"
#include "palette/colour_distance.h"
#include "palette/index_dither.h"
#include "palette/palette_fill.h"
#include "palette/palette_formats.h"
#include "pictures/png_decoding.h"
#include "pictures/png_encoding.h"

namespace {

using namespace zuk;

struct lump_art {
    std::size_t width = 0, height = 0;
    std::vector<std::uint8_t> original;  // 8-bit RGB
    palette colours{};                   // its own 256
    std::vector<unsigned char> indices;
};

std::vector<std::uint8_t> shown(std::span<const unsigned char> indices, const palette& colours) {
    std::vector<std::uint8_t> rgb;
    for (const unsigned char i : indices) {
        for (const std::uint8_t v : {colours[i].red, colours[i].green, colours[i].blue})
            rgb.push_back(eight_bit(v));
    }
    return rgb;
}

bool load(const std::string& path, lump_art& art, rgba_picture& picture) {
    std::vector<std::uint8_t> file;
    if (read_whole_file(path.c_str(), std::size_t{1} << 30, file) != whole_read::ok ||
        (decode_png(file, picture).fault != png_fault::none)) {
        return false;
    }
    art.width = picture.width;
    art.height = picture.height;
    art_colours pixels;
    for (std::size_t i = 0; i < picture.pixels.size(); i += 4) {
        for (std::size_t c = 0; c < 3; ++c) art.original.push_back(picture.pixels[i + c]);
        picture.pixels[i + 3] = 255;
    }
    for (std::size_t i = 0; i < art.original.size(); i += 3) {
        pixels.add({static_cast<std::uint8_t>(art.original[i] >> 2),
                    static_cast<std::uint8_t>(art.original[i + 1] >> 2),
                    static_cast<std::uint8_t>(art.original[i + 2] >> 2)},
                   1);
    }
    art.colours = fill_palette(palette{}, index_set().set(), index_set().set(),
                               colour_distance::weighted, pixels)
                      .colours;
    const colour_matcher matcher(art.colours, index_set().set(), colour_distance::weighted);
    remembered_matches matches(matcher);
    for (std::size_t i = 0; i < art.original.size(); i += 3) {
        art.indices.push_back(static_cast<unsigned char>(
            matches.nearest({static_cast<std::uint8_t>(art.original[i] >> 2),
                             static_cast<std::uint8_t>(art.original[i + 1] >> 2),
                             static_cast<std::uint8_t>(art.original[i + 2] >> 2)})));
    }
    return true;
}

double mean_of(const lump_art& art, const palette& colours, const remap_choices& choices) {
    const remap_table table = build_maptable(art.colours, colours, choices);
    double total = 0;
    for (const unsigned char i : art.indices) {
        total +=
            colour_difference(art.colours[i], colours[static_cast<std::size_t>(table[i] & 0xFF)]);
    }
    return total / static_cast<double>(art.indices.size());
}

double blurred_of(const lump_art& art, std::span<const unsigned char> indices,
                  const palette& colours) {
    return blurred_difference(shown(art.indices, art.colours), shown(indices, colours), art.width,
                              art.height)
        .mean();
}

double nearest_blurred(const lump_art& art, const palette& colours, const remap_choices& choices) {
    const remap_table table = build_maptable(art.colours, colours, choices);
    std::vector<unsigned char> out(art.indices);
    for (unsigned char& i : out) i = static_cast<unsigned char>(table[i] & 0xFF);
    return blurred_of(art, out, colours);
}

double dithered_blurred(const lump_art& art, const palette& colours, const remap_choices& choices,
                        double strength) {
    index_dither dither(art.colours, colours, choices, strength);
    std::vector<unsigned char> out(art.indices);
    dither.lump(out, art.width);
    return blurred_of(art, out, colours);
}

double insert_blurred(const lump_art& art, const rgba_picture& picture, const palette& colours,
                      const index_set& targets, colour_distance distance) {
    art_options options;
    options.targets = targets;
    options.distance = distance;
    options.dither = true;
    const mapped_art mapped = map_art(picture, colours, options);
    return blurred_difference(art.original, shown(mapped.indices, colours), art.width, art.height)
        .mean();
}

// ImageMagick's Floyd-Steinberg remap of the lump's picture onto the palette.
double imagemagick_blurred(const lump_art& art, const palette& colours, int count,
                           const std::string& scratch) {
    rgb_picture lump{static_cast<std::uint32_t>(art.width), static_cast<std::uint32_t>(art.height),
                     shown(art.indices, art.colours)};
    rgb_picture map{static_cast<std::uint32_t>(count), 1, {}};
    for (int i = 0; i < count; ++i) {
        const colour& c = colours[static_cast<std::size_t>(i)];
        map.pixels.insert(map.pixels.end(),
                          {eight_bit(c.red), eight_bit(c.green), eight_bit(c.blue)});
    }
    const std::string in = scratch + "/lump.png", pal = scratch + "/map.png",
                      out = scratch + "/remapped.png";
    if (!write_whole_file(in.c_str(),
                          encode_png(lump, choose_encoding(picture_kind::sheet, lump, {}))) ||
        !write_whole_file(pal.c_str(),
                          encode_png(map, choose_encoding(picture_kind::sheet, map, {}))))
        return -1;
    const std::string command = "convert " + in + " -dither FloydSteinberg -remap " + pal +
                                " -define png:color-type=2 " + out;
    if (std::system(command.c_str()) != 0) return -1;
    std::vector<std::uint8_t> file;
    rgba_picture got;
    if (read_whole_file(out.c_str(), std::size_t{1} << 30, file) != whole_read::ok ||
        (decode_png(file, got).fault != png_fault::none))
        return -1;
    std::vector<std::uint8_t> rgb;
    for (std::size_t i = 0; i < got.pixels.size(); i += 4)
        rgb.insert(rgb.end(), {got.pixels[i], got.pixels[i + 1], got.pixels[i + 2]});
    return blurred_difference(lump.pixels, rgb, art.width, art.height).mean();
}

int inexact(const lump_art& art, const palette& colours, const index_set& targets) {
    const colour_matcher matcher(colours, targets, colour_distance::ciede2000);
    int wrong = 0;
    for (const colour& c : art.colours) {
        int best = -1;
        double lowest = 0;
        for (int i = 0; i < palette_colours; ++i) {
            if (!targets.test(static_cast<std::size_t>(i))) continue;
            const double d = colour_difference(c, colours[static_cast<std::size_t>(i)]);
            if (best < 0 || d < lowest) {
                best = i;
                lowest = d;
            }
        }
        if (matcher.nearest(c) != best) ++wrong;
    }
    return wrong;
}

double filled_mean(const lump_art& art, const palette& colours, int first, int last) {
    art_colours uses;
    for (const unsigned char i : art.indices) uses.add(art.colours[i], 1);
    index_set targets, free;
    for (int i = 0; i <= last; ++i) targets.set(static_cast<std::size_t>(i));
    for (int i = first; i <= last; ++i) free.set(static_cast<std::size_t>(i));
    return fill_palette(colours, targets, free, colour_distance::weighted, uses).mean_after;
}

std::string name_of(const std::string& path) { return path.substr(path.find_last_of('/') + 1); }

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::printf("usage: fit_bench SCRATCH_DIR PALETTE... -- PICTURE.png...\n");
        return -1;
    }
    const std::string scratch = argv[1];
    std::vector<std::string> palettes, pictures;
    bool past = false;
    for (int i = 2; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--") {
            past = true;
        } else {
            (past ? pictures : palettes).push_back(a);
        }
    }
    std::printf(
        "picture\tpalette\tmean weighted\tmean oklab\tmean ciede2000\tblurred nearest\tblurred "
        "dither\t"
        "blurred dither ciede2000\tblurred imagemagick\tinsert dither\tinsert dither "
        "oklab\tfill16\tfill228\t"
        "inexact\n");
    for (const std::string& picture_path : pictures) {
        lump_art art;
        rgba_picture picture;
        if (!load(picture_path, art, picture)) {
            std::printf("%s: not a readable PNG image\n", picture_path.c_str());
            return -1;
        }
        for (const std::string& palette_path : palettes) {
            std::vector<std::uint8_t> file;
            if (read_whole_file(palette_path.c_str(), 1 << 20, file) != whole_read::ok) return -1;
            const import_result imported = import_palette(file);
            if (imported.fault != import_fault::none) return -1;
            const palette& colours = imported.colours;
            index_set own;
            for (int i = 0; i < imported.count; ++i) own.set(static_cast<std::size_t>(i));
            remap_choices choices{.keep = {}, .targets = own};
            const double weighted = mean_of(art, colours, choices);
            choices.distance = colour_distance::oklab;
            const double oklab = mean_of(art, colours, choices);
            choices.distance = colour_distance::ciede2000;
            const double ciede = mean_of(art, colours, choices);
            const double dither_ciede = dithered_blurred(art, colours, choices, 0.75);
            choices.distance = colour_distance::weighted;
            const double nearest = nearest_blurred(art, colours, choices);
            const double dither = dithered_blurred(art, colours, choices, 0.75);
            const double magick = imagemagick_blurred(art, colours, imported.count, scratch);
            const double insert =
                insert_blurred(art, picture, colours, own, colour_distance::weighted);
            const double insert_oklab =
                insert_blurred(art, picture, colours, own, colour_distance::oklab);
            const bool fits = imported.count + 16 <= palette_colours;
            const double fill16 =
                fits ? filled_mean(art, colours, imported.count, imported.count + 15) : -1;
            const double fill228 = imported.count <= 27 ? filled_mean(art, colours, 28, 255) : -1;
            std::printf(
                "%s\t%s\t%.2f\t%.2f\t%.2f\t%.2f\t%.2f\t%.2f\t%.2f\t%.2f\t%.2f\t%.2f\t%.2f\t%d\n",
                name_of(picture_path).c_str(), name_of(palette_path).c_str(), weighted, oklab,
                ciede, nearest, dither, dither_ciede, magick, insert, insert_oklab, fill16, fill228,
                inexact(art, colours, own));
            std::fflush(stdout);
        }
    }
    return 0;
}
