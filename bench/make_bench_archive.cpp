// Writes a well-formed archive of about the given size for the throughput
// benchmark: a MAS lump first, then 64 KiB MXS and TIL lumps, with a PAL and
// an other lump every sixteen; and a palette file to move it onto.
//
//   make_bench_archive ARCHIVE PALETTE [KIB]   (KIB defaults to 262144, 256 MiB)
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fixtures/archive_builder.h"

namespace {

using zuk::bytes;

constexpr std::size_t lump_bytes = 64 * 1024;

// Pixels that use every index, from a small xorshift generator.
bytes pixels(std::uint32_t& state, std::size_t count) {
    bytes data(count);
    for (unsigned char& byte : data) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        byte = static_cast<unsigned char>(state >> 24);
    }
    return data;
}

bool put(std::FILE* file, const bytes& data) {
    return std::fwrite(data.data(), 1, data.size(), file) == data.size();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3 || argc > 4) {
        std::printf("usage: make_bench_archive ARCHIVE PALETTE [KIB]\n");
        return -1;
    }
    const long kib = argc == 4 ? std::strtol(argv[3], nullptr, 10) : 256 * 1024;
    if (kib <= 0) {
        std::printf("make_bench_archive: the size must be a positive number of KiB\n");
        return -1;
    }
    // The lumps after the MAS lump fill the archive up to its size, the last
    // one cut to fit.
    const auto target = static_cast<std::uint64_t>(kib) * 1024;
    std::FILE* archive = std::fopen(argv[1], "wb");
    std::FILE* palette_file = std::fopen(argv[2], "wb");
    if (archive == nullptr || palette_file == nullptr) {
        std::printf("make_bench_archive: couldn't create the output files\n");
        return -1;
    }
    zuk::palette old_colours{};
    for (std::size_t i = 0; i < old_colours.size(); ++i) {
        // Four levels of red, eight of green, eight of blue: 256 different colours.
        old_colours[i] = {static_cast<std::uint8_t>((i >> 6) * 21), static_cast<std::uint8_t>(((i >> 3) & 7) * 9),
                          static_cast<std::uint8_t>((i & 7) * 9)};
    }
    zuk::palette new_colours = old_colours;
    std::reverse(new_colours.begin(), new_colours.end());
    bool ok = put(palette_file, zuk::palette_block_data(new_colours));
    ok = put(archive, zuk::archive_builder()
                          .lump("palette.mas", zuk::palette_block_data(old_colours))
                          .build()) &&
         ok;
    std::uint32_t state = 2463534242u;
    std::uint64_t written = 1543 + 16;
    for (int n = 0; ok && written < target; ++n) {
        const std::string number = std::to_string(n);
        std::string name;
        switch (n % 16) {
            case 7:
                name = "shades" + number + ".pal";
                break;
            case 15:
                name = "sound" + number + ".wav";
                break;
            default:
                name = (n % 2 ? "sprite" : "floor") + number + (n % 2 ? ".mxs" : ".til");
        }
        const std::uint64_t header = name.size() + 5;
        if (written + header >= target) break;
        const std::uint64_t room = target - written - header;
        const auto data_bytes = static_cast<std::size_t>(std::min<std::uint64_t>(lump_bytes, room));
        const bytes lump = zuk::archive_builder().lump(name, pixels(state, data_bytes)).build();
        ok = put(archive, lump);
        written += lump.size();
    }
    ok = std::fclose(archive) == 0 && ok;
    ok = std::fclose(palette_file) == 0 && ok;
    if (!ok) {
        std::printf("make_bench_archive: couldn't write the output files\n");
        return -1;
    }
    return 0;
}
