// Prints how fast each translation kernel this processor runs turns a
// 256 KiB block of colour indices, in place: the best of many passes, so
// that a pass the system interrupted does not count.
//
//   kernel_speed [PASSES]   (default 300)
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "archive/index_kernels.h"

int main(int argc, char** argv) {
    const long passes = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 300;
    if (passes <= 0) {
        std::printf("kernel_speed: the number of passes must be positive\n");
        return -1;
    }
    std::vector<unsigned char> block(256 * 1024);
    std::uint32_t state = 2463534242u;
    for (unsigned char& byte : block) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        byte = static_cast<unsigned char>(state >> 24);
    }
    zuk::index_table table;
    for (std::size_t i = 0; i < table.size(); ++i) table[i] = static_cast<unsigned char>(255 - i);
    for (const zuk::translation_kernel& kernel : zuk::translation_kernels()) {
        double best = 1e9;
        for (long pass = 0; pass < passes; ++pass) {
            const auto start = std::chrono::steady_clock::now();
            kernel.translate(block.data(), block.data(), block.size(), table);
            const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
            if (took.count() < best) best = took.count();
        }
        std::printf("translation kernel %s: %.2f GB/s\n", kernel.name,
                    static_cast<double>(block.size()) / best / 1e9);
    }
    return 0;
}
