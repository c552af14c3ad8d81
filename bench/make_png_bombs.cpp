// Writes the two decompression bombs of the PNG benchmark: a 1 MB 16-bit
// grey picture of 23170 x 23170 pixels (past the largest art taken) and a
// 0.26 MB indexed one of 16384 x 16384 (the largest art taken), both of
// zero bytes, made as the tests make theirs.
//
//   make_png_bombs GREY.png INDEXED.png
#include <cstdio>

#include "fixtures/generated_file.h"
#include "png_files.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::printf("usage: make_png_bombs GREY.png INDEXED.png\n");
        return -1;
    }
    const auto grey = zuk::testing::zero_bomb(23170, 23170, false);
    const auto indexed = zuk::testing::zero_bomb(16384, 16384, true);
    if (!zuk::write_whole_file(argv[1], grey) || !zuk::write_whole_file(argv[2], indexed)) {
        std::printf("make_png_bombs: couldn't write the files\n");
        return -1;
    }
    return 0;
}
