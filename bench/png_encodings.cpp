// The table of PNG encodings: each picture given, encoded again with every
// filter choice and zlib strategy at the levels that matter, its bytes and
// the median time of five encodes. The architecture's table of encodings
// comes from it, and the encoding each kind of picture is written with.
//
//   png_encodings LABEL=FILE.png ...
//
// An indexed file is encoded as colour indices with its PLTE; any other as
// RGB.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "io/whole_file.h"
#include "pictures/png_decoding.h"
#include "pictures/png_encoding.h"

namespace {

using namespace zuk;

// The picture as it was decoded: RGB, and for an indexed file its indices.
struct decoded : rgba_rows {
    png_header header;
    rgb_picture rgb;
    std::vector<unsigned char> indices;

    bool begin(const png_header& h) override {
        header = h;
        rgb.width = h.width;
        rgb.height = h.height;
        return true;
    }
    bool row(std::uint32_t, std::span<const std::uint8_t> rgba) override {
        for (std::size_t x = 0; x < rgba.size() / 4; ++x) {
            const std::uint8_t* p = &rgba[4 * x];
            rgb.pixels.insert(rgb.pixels.end(), p, p + 3);
            if (header.colour_type == 3) indices.push_back(index_of(p));
        }
        return true;
    }
    // The pictures measured are the tools' own, never interlaced.
    bool pass_row(std::uint32_t, std::uint32_t, std::uint32_t,
                  std::span<const std::uint8_t>) override {
        interlaced = true;
        return false;
    }
    bool interlaced = false;
    // The first entry of the PLTE of this colour.
    unsigned char index_of(const std::uint8_t* p) const {
        const std::vector<std::uint8_t>& map = header.colour_map;
        for (std::size_t i = 0; i + 2 < map.size(); i += 3) {
            if (map[i] == p[0] && map[i + 1] == p[1] && map[i + 2] == p[2])
                return static_cast<unsigned char>(i / 3);
        }
        return 0;
    }
};

const char* filter_name(png_filter filter) {
    switch (filter) {
        case png_filter::none:
            return "none";
        case png_filter::sub:
            return "sub";
        case png_filter::up:
            return "up";
        case png_filter::average:
            return "average";
        case png_filter::paeth:
            return "paeth";
        case png_filter::adaptive:
            return "adaptive";
    }
    return "?";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::printf("usage: png_encodings LABEL=FILE.png ...\n");
        return -1;
    }
    const png_filter filters[] = {png_filter::none,    png_filter::sub,   png_filter::up,
                                  png_filter::average, png_filter::paeth, png_filter::adaptive};
    const int levels[] = {0, 1, 2, 3, 4, 5, 6, 9};
    std::printf("%-16s %-9s %-8s %5s %10s %9s\n", "picture", "filter", "strategy", "level", "bytes",
                "ms");
    for (int a = 1; a < argc; ++a) {
        const std::string argument = argv[a];
        const std::size_t equals = argument.find('=');
        const std::string label = argument.substr(0, equals);
        const std::string path = argument.substr(equals + 1);
        std::vector<std::uint8_t> file;
        decoded picture;
        if (read_whole_file(path.c_str(), std::size_t{1} << 30, file) != whole_read::ok ||
            decode_png(file, picture).fault != png_fault::none || picture.interlaced) {
            std::printf("%s: couldn't read %s\n", label.c_str(), path.c_str());
            return -1;
        }
        palette colours{};
        for (std::size_t i = 0; i < palette_colours && 3 * i + 2 < picture.header.colour_map.size();
             ++i) {
            // Back to 6 bits: the encoder widens them again.
            colours[i] = {static_cast<std::uint8_t>(picture.header.colour_map[3 * i] >> 2),
                          static_cast<std::uint8_t>(picture.header.colour_map[3 * i + 1] >> 2),
                          static_cast<std::uint8_t>(picture.header.colour_map[3 * i + 2] >> 2)};
        }
        const bool indexed = picture.header.colour_type == 3;
        for (const png_strategy strategy : {png_strategy::standard, png_strategy::runs}) {
            for (const png_filter filter : filters) {
                for (const int level : levels) {
                    const png_encoding encoding{filter, strategy, level};
                    std::vector<double> times;
                    std::size_t bytes = 0;
                    for (int run = 0; run < 5; ++run) {
                        const auto start = std::chrono::steady_clock::now();
                        const std::vector<std::uint8_t> png =
                            indexed ? encode_indexed_png(picture.rgb.width, picture.rgb.height,
                                                         picture.indices, colours, {}, encoding)
                                    : encode_png(picture.rgb, encoding);
                        times.push_back(std::chrono::duration<double, std::milli>(
                                            std::chrono::steady_clock::now() - start)
                                            .count());
                        bytes = png.size();
                    }
                    std::sort(times.begin(), times.end());
                    std::printf(
                        "%-16s %-9s %-8s %5d %10zu %9.2f\n", label.c_str(), filter_name(filter),
                        strategy == png_strategy::runs ? "rle" : "default", level, bytes, times[2]);
                }
            }
        }
    }
    return 0;
}
