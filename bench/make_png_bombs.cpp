// Writes the PNG files of the PNG benchmarks, small files of large
// pictures, all of zero bytes, made as the tests make theirs:
//
//   GREY.png             1 MB, 16-bit grey of 23170 x 23170 (past the largest art taken)
//   INDEXED.png          0.26 MB, indices of 16384 x 16384 (the largest art taken)
//   RGBA-INTERLACED.png  1 MB, interlaced RGBA of 16384 x 16384, every pixel transparent
//   GREY-1BIT.png        33 kB, 1-bit grey of 16384 x 16384
//   GREY-INTERLACED.png  0.26 MB, interlaced 8-bit grey of 16384 x 16384
//
//   make_png_bombs GREY.png INDEXED.png [RGBA-INTERLACED.png GREY-1BIT.png GREY-INTERLACED.png]
#include <cstdio>
#include <functional>
#include <vector>

#include "fixtures/generated_file.h"
#include "png_files.h"

int main(int argc, char** argv) {
    if (argc != 3 && argc != 6) {
        std::printf(
            "usage: make_png_bombs GREY.png INDEXED.png [RGBA-INTERLACED.png GREY-1BIT.png "
            "GREY-INTERLACED.png]\n");
        return -1;
    }
    using zuk::testing::zero_picture;
    const std::vector<std::function<std::vector<std::uint8_t>()>> pictures = {
        [] { return zuk::testing::zero_bomb(23170, 23170, false); },
        [] { return zuk::testing::zero_bomb(16384, 16384, true); },
        [] { return zero_picture(16384, 16384, 6, 8, true); },
        [] { return zero_picture(16384, 16384, 0, 1, false); },
        [] { return zero_picture(16384, 16384, 0, 8, true); },
    };
    for (int i = 1; i < argc; ++i) {
        if (!zuk::write_whole_file(argv[i], pictures[static_cast<std::size_t>(i - 1)]())) {
            std::printf("make_png_bombs: couldn't write %s\n", argv[i]);
            return -1;
        }
    }
    return 0;
}
