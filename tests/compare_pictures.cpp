// Compares two PNG pictures pixel for pixel: says how large they are and
// whether they are the same, or where they first differ. Exits with 0 only
// when both read and every pixel is the same.
#include <cstdio>
#include <string>

#include "png_files.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::printf("usage: compare_pictures FIRST.png SECOND.png\n");
        return 2;
    }
    zuk::rgb_picture first;
    zuk::rgb_picture second;
    for (int i = 1; i <= 2; ++i) {
        if (!zuk::testing::read_png(argv[i], i == 1 ? first : second)) {
            std::printf("%s is not a readable PNG file\n", argv[i]);
            return 1;
        }
    }
    if (first.width != second.width || first.height != second.height) {
        std::printf("%u x %u pixels against %u x %u\n", first.width, first.height, second.width,
                    second.height);
        return 1;
    }
    for (std::size_t at = 0; at < first.pixels.size(); at += 3) {
        for (std::size_t channel = 0; channel < 3; ++channel) {
            if (first.pixels[at + channel] != second.pixels[at + channel]) {
                const std::size_t pixel = at / 3;
                std::printf("%u x %u pixels; the first difference is at x %zu, y %zu\n",
                            first.width, first.height, pixel % first.width, pixel / first.width);
                return 1;
            }
        }
    }
    std::printf("%u x %u pixels, every one the same\n", first.width, first.height);
    return 0;
}
