// What a palette designed for the art costs it, against libimagequant on the
// same pixels: never part of the tests, and never linked into the tools
// (libimagequant is GPL; only this program links it).
//
//   palette_bench VISIBONE.gpl PHOTO.png... -- PIXEL_ART.png...
//
// The art of each case is a set of 6-bit colours weighed by their uses, as
// zukpal palette gathers it: a picture's pixels each taken to 6 bits
// (v >> 2), or an archive's lumps, each old colour weighed by its uses. An
// archive here is a picture reduced to 256 colours of its own (the fill onto
// an empty palette, as fit_bench makes its lumps), so that several of them
// are archives of different palettes. libimagequant is given the same
// colours, widened to 8 bits by bit replication, with the same weights, and
// dithering off.
//
// The cases, fixed before the method was chosen:
//   16, 64     each picture alone, N colours, N counting any padding;
//   256        art of many more colours: each photo, the five photos at
//              once, the photos as five archives, and all nine pictures as
//              nine archives;
//   Visibone   --base Visibone.gpl --colours 256 on each picture and on all
//              nine as archives, against all 336 of its colours.
// Each mean is the mean dE00 of every pixel onto the colour it becomes: for
// zukpal's palettes the nearest by the distance that designed them
// (weighted, the default, and ciede2000); for libimagequant's, its own remap
// of the picture and the nearest by CIEDE2000 of its palette, whichever is
// lower.
#include <libimagequant.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "io/whole_file.h"
#include "palette/bestfit.h"
#include "palette/ciede2000.h"
#include "palette/colour_distance.h"
#include "palette/palette_design.h"
#include "palette/palette_fill.h"
#include "palette/palette_formats.h"
#include "pictures/png_decoding.h"

namespace {

using namespace zuk;

struct weighed_colour {
    colour c;  // 6 bits
    std::uint64_t uses;
};

struct art_case {
    std::string name;
    art_colours art;
    std::vector<weighed_colour> colours;  // the same, as a list
    // The picture itself, 6-bit colours widened to 8 bits, for libimagequant's
    // own remap; empty for art of several pictures.
    std::uint32_t width = 0, height = 0;
    std::vector<std::uint8_t> rgba;
};

std::string name_of(const std::string& path) {
    const std::string file = path.substr(path.find_last_of('/') + 1);
    return file.substr(0, file.find('.'));
}

bool read_picture(const std::string& path, rgba_picture& picture) {
    std::vector<std::uint8_t> file;
    return read_whole_file(path.c_str(), std::size_t{1} << 30, file) == whole_read::ok &&
           decode_png(file, picture).fault == png_fault::none;
}

colour six_bit_of(const std::uint8_t* rgba) {
    return {static_cast<std::uint8_t>(rgba[0] >> 2), static_cast<std::uint8_t>(rgba[1] >> 2),
            static_cast<std::uint8_t>(rgba[2] >> 2)};
}

void list_colours(art_case& c) {
    c.colours.clear();
    for (const art_colours::entry& e : c.art.entries()) c.colours.push_back({e.c, e.uses});
}

art_case picture_case(const std::string& name, const rgba_picture& picture) {
    art_case c;
    c.name = name;
    c.width = picture.width;
    c.height = picture.height;
    for (std::size_t i = 0; i < picture.pixels.size(); i += 4) {
        const colour six = six_bit_of(&picture.pixels[i]);
        c.art.add(six, 1);
        c.rgba.insert(c.rgba.end(),
                      {eight_bit(six.red), eight_bit(six.green), eight_bit(six.blue), 255});
    }
    list_colours(c);
    return c;
}

// The picture as an archive's lump: 256 colours of its own for its pixels,
// each pixel its nearest, each colour weighed by its pixels.
art_colours as_archive(const art_case& picture) {
    const palette own = fill_palette(palette{}, index_set().set(), index_set().set(),
                                     colour_distance::weighted, picture.art)
                            .colours;
    const colour_matcher matcher(own, index_set().set(), colour_distance::weighted);
    art_colours lump;
    for (const weighed_colour& w : picture.colours)
        lump.add(own[static_cast<std::size_t>(matcher.nearest(w.c))], w.uses);
    return lump;
}

art_case merged(const std::string& name, const std::vector<art_colours>& parts) {
    art_case c;
    c.name = name;
    for (const art_colours& part : parts) {
        for (const art_colours::entry& e : part.entries()) c.art.add(e.c, e.uses);
    }
    list_colours(c);
    return c;
}

cielab lab_of_eight_bit(const colour& c) { return cielab_of_srgb(c.red, c.green, c.blue); }

// The mean dE00 of the art onto the first `count` entries of a 6-bit
// palette, each colour onto its nearest by `distance`.
double mean_onto(const art_case& c, const palette& colours, int count, colour_distance distance) {
    index_set targets;
    for (int i = 0; i < count; ++i) targets.set(static_cast<std::size_t>(i));
    return mean_difference(colours, targets, distance, c.art);
}

// The mean dE00 of the art onto 8-bit colours, each onto its nearest by CIEDE2000.
double mean_onto_eight_bit(const art_case& c, const std::vector<colour>& colours) {
    std::vector<cielab> labs;
    for (const colour& e : colours) labs.push_back(lab_of_eight_bit(e));
    double total = 0, uses = 0;
    for (const weighed_colour& w : c.colours) {
        const cielab at = cielab_of(w.c);
        double best = 1e300;
        for (const cielab& e : labs) {
            if (lightness_term(at, e) >= best) continue;
            best = std::min(best, ciede2000(at, e));
        }
        total += best * static_cast<double>(w.uses);
        uses += static_cast<double>(w.uses);
    }
    return total / uses;
}

// libimagequant at `count` colours, dithering off: the mean dE00 of its own
// remap of the art, and of the nearest of its colours by CIEDE2000. Art of
// several pictures is given as a histogram, and its remap is that of an
// image of each colour once, each weighed by its uses.
struct libimagequant_means {
    double own = -1;
    double nearest = -1;
};

libimagequant_means libimagequant_mean(const art_case& c, int count) {
    libimagequant_means means;
    liq_attr* attr = liq_attr_create();
    liq_set_max_colors(attr, count);
    liq_set_speed(attr, 1);
    liq_result* result = nullptr;
    std::vector<std::uint8_t> rgba = c.rgba;
    std::vector<std::uint64_t> weights(rgba.size() / 4, 1);
    std::uint32_t width = c.width, height = c.height;
    if (!rgba.empty()) {
        liq_image* image = liq_image_create_rgba(attr, rgba.data(), static_cast<int>(width),
                                                 static_cast<int>(height), 0);
        if (liq_image_quantize(image, attr, &result) != LIQ_OK) return means;
        liq_image_destroy(image);
    } else {
        liq_histogram* histogram = liq_histogram_create(attr);
        std::vector<liq_histogram_entry> entries;
        weights.clear();
        for (const weighed_colour& w : c.colours) {
            const liq_color e = {eight_bit(w.c.red), eight_bit(w.c.green), eight_bit(w.c.blue),
                                 255};
            entries.push_back({e, static_cast<unsigned>(w.uses)});
            rgba.insert(rgba.end(), {e.r, e.g, e.b, e.a});
            weights.push_back(w.uses);
        }
        width = static_cast<std::uint32_t>(weights.size());
        height = 1;
        if (liq_histogram_add_colors(histogram, attr, entries.data(),
                                     static_cast<int>(entries.size()), 0) != LIQ_OK ||
            liq_histogram_quantize(histogram, attr, &result) != LIQ_OK) {
            return means;
        }
        liq_histogram_destroy(histogram);
    }
    liq_set_dithering_level(result, 0);
    liq_image* image = liq_image_create_rgba(attr, rgba.data(), static_cast<int>(width),
                                             static_cast<int>(height), 0);
    std::vector<unsigned char> remapped(std::size_t{width} * height);
    if (liq_write_remapped_image(result, image, remapped.data(), remapped.size()) != LIQ_OK)
        return means;
    const liq_palette* got = liq_get_palette(result);
    std::vector<colour> colours;
    std::vector<cielab> labs;
    for (unsigned i = 0; i < got->count; ++i) {
        colours.push_back({got->entries[i].r, got->entries[i].g, got->entries[i].b});
        labs.push_back(lab_of_eight_bit(colours.back()));
    }
    means.nearest = mean_onto_eight_bit(c, colours);
    double total = 0, uses = 0;
    for (std::size_t p = 0; p < remapped.size(); ++p) {
        const std::uint8_t* px = &rgba[4 * p];
        const auto w = static_cast<double>(weights[p]);
        total += ciede2000(cielab_of_srgb(px[0], px[1], px[2]), labs[remapped[p]]) * w;
        uses += w;
    }
    means.own = total / uses;
    liq_image_destroy(image);
    liq_result_destroy(result);
    liq_attr_destroy(attr);
    return means;
}

// The fill's method: `count` entries of an empty palette filled for the art.
palette filled(const art_case& c, int count, colour_distance distance) {
    index_set entries;
    for (int i = 0; i < count; ++i) entries.set(static_cast<std::size_t>(i));
    return fill_palette(palette{}, entries, entries, distance, c.art).colours;
}

// zukpal palette's method: `count` entries designed for the art.
palette designed(const art_case& c, int count, colour_distance distance) {
    design_request request;
    for (int i = 0; i < count; ++i) request.open.set(static_cast<std::size_t>(i));
    request.distance = distance;
    return design_palette(request, c.art, 8).colours;
}

const char* distance_name(colour_distance d) {
    return d == colour_distance::weighted ? "weighted" : "ciede2000";
}

struct verdicts {
    int met = 0, missed = 0;
    void add(bool ok) { ++(ok ? met : missed); }
};

void design_row(const art_case& c, int count, double target, verdicts& v) {
    const libimagequant_means liq = libimagequant_mean(c, count);
    for (const colour_distance d : {colour_distance::weighted, colour_distance::ciede2000}) {
        const double fill = mean_onto(c, filled(c, count, d), count, d);
        const auto start = std::chrono::steady_clock::now();
        const palette design_colours = designed(c, count, d);
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        const double design = mean_onto(c, design_colours, count, d);
        std::printf(
            "%-20s %4d %-9s %6zu  fill %6.3f (%4.2f x)  palette %6.3f (%4.2f x, %5.2f s)  "
            "libimagequant %6.3f, nearest %6.3f (%4.2f x)",
            c.name.c_str(), count, distance_name(d), c.colours.size(), fill, fill / liq.own, design,
            design / liq.own, seconds, liq.own, liq.nearest, design / liq.nearest);
        if (target > 0) {
            const bool ok = design <= target * liq.own;
            v.add(ok);
            std::printf("  target <= %.2f x: %s", target, ok ? "met" : "missed");
        }
        std::printf("\n");
        std::fflush(stdout);
    }
}

// The art's mean dE00 onto a list of colours, each colour onto its nearest
// by the distance, the lower of two as near: for the 336 of Visibone.
double mean_onto_list(const art_case& c, const std::vector<colour>& colours,
                      colour_distance distance) {
    double total = 0, uses = 0;
    for (const weighed_colour& w : c.colours) {
        std::size_t best = 0;
        double lowest = 0;
        for (std::size_t i = 0; i < colours.size(); ++i) {
            const double d = distance == colour_distance::weighted
                                 ? static_cast<double>(weighted_distance(colours[i], w.c))
                                 : colour_difference(w.c, colours[i]);
            if (i == 0 || d < lowest) {
                lowest = d;
                best = i;
            }
        }
        total += colour_difference(w.c, colours[best]) * static_cast<double>(w.uses);
        uses += static_cast<double>(w.uses);
    }
    return total / uses;
}

void visibone_row(const art_case& c, const std::vector<colour>& visibone, verdicts& v) {
    const std::vector<std::size_t> picked = pick_colours(visibone, 256, c.art);
    palette chosen{};
    for (std::size_t i = 0; i < picked.size(); ++i) chosen[i] = visibone[picked[i]];
    for (const colour_distance d : {colour_distance::weighted, colour_distance::ciede2000}) {
        const double all = mean_onto_list(c, visibone, d);
        const double some = mean_onto(c, chosen, 256, d);
        const bool ok = some <= 1.05 * all;
        v.add(ok);
        std::printf(
            "%-20s %4zu %-9s %6zu  256 of them %6.3f, all %6.3f: %.3f x  target <= 1.05 x: %s\n",
            c.name.c_str(), visibone.size(), distance_name(d), c.colours.size(), some, all,
            some / all, ok ? "met" : "missed");
        std::fflush(stdout);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::printf("usage: palette_bench VISIBONE.gpl PHOTO.png... -- PIXEL_ART.png...\n");
        return -1;
    }
    std::vector<art_case> photos, pixel_art;
    bool past = false;
    for (int i = 2; i < argc; ++i) {
        const std::string path = argv[i];
        if (path == "--") {
            past = true;
            continue;
        }
        rgba_picture picture;
        if (!read_picture(path, picture)) {
            std::printf("%s: not a readable PNG image\n", path.c_str());
            return -1;
        }
        (past ? pixel_art : photos).push_back(picture_case(name_of(path), picture));
    }
    std::vector<art_case> pictures = photos;
    pictures.insert(pictures.end(), pixel_art.begin(), pixel_art.end());

    verdicts v;
    std::printf("case                      N  distance   colours  mean dE00 over the art\n");
    for (const int count : {16, 64}) {
        for (const art_case& c : pictures) design_row(c, count, count == 16 ? 0.7 : 0.85, v);
    }
    std::vector<art_colours> photo_art, photo_archives, all_archives;
    for (const art_case& c : photos) {
        design_row(c, 256, 0, v);
        photo_art.push_back(c.art);
        photo_archives.push_back(as_archive(c));
    }
    for (const art_case& c : pictures) all_archives.push_back(as_archive(c));
    design_row(merged("five photos", photo_art), 256, 0, v);
    design_row(merged("five photo archives", photo_archives), 256, 0, v);
    design_row(merged("nine archives", all_archives), 256, 0, v);
    std::vector<std::uint8_t> file;
    if (read_whole_file(argv[1], 1 << 20, file) != whole_read::ok) return -1;
    const std::vector<colour> visibone =
        colours_read(import_palette(file, argv[1], colour_limit::any));
    std::printf(
        "--base %s --colours 256: the mean dE00 over the art, 256 of its colours against all\n",
        name_of(argv[1]).c_str());
    for (const art_case& c : pictures) visibone_row(c, visibone, v);
    visibone_row(merged("nine archives", all_archives), visibone, v);
    std::printf("targets: %d met, %d missed\n", v.met, v.missed);
    return 0;
}
