// Writes a well-formed archive of about the given size for the throughput
// benchmark: a MAS lump first, then 64 KiB MXS and TIL lumps, with a PAL and
// an other lump every sixteen; and a palette file to move it onto. With
// LUMP_BYTES, the lumps hold that many bytes; below 64, they are the
// lumps of an archive of millions: a name of five characters ("A.MXS") and
// LUMP_BYTES bytes of art (46 bytes a lump with 36), with an other lump
// every sixteen and no PAL lump (whose header alone is seven bytes).
//
//   make_bench_archive ARCHIVE PALETTE [KIB [LUMP_BYTES]]   (KIB defaults to 262144, 256 MiB)
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fixtures/archive_builder.h"

namespace {

using zuk::bytes;

constexpr std::size_t default_lump_bytes = 64 * 1024;
// Below this many bytes a lump, the names are of five characters.
constexpr std::size_t tiny_lump = 64;

// The nth lump's name: a PAL lump and an other lump every sixteen, MXS and
// TIL lumps between them; five characters for tiny lumps.
std::string lump_name(int n, std::size_t lump_bytes) {
    if (lump_bytes < tiny_lump) {
        std::string name(1, static_cast<char>('A' + n % 26));
        return name + (n % 16 == 15 ? ".WAV" : n % 2 ? ".MXS" : ".TIL");
    }
    const std::string number = std::to_string(n);
    switch (n % 16) {
        case 7:
            return "shades" + number + ".pal";
        case 15:
            return "sound" + number + ".wav";
        default:
            return (n % 2 ? "sprite" : "floor") + number + (n % 2 ? ".mxs" : ".til");
    }
}

bool put(std::FILE* file, const bytes& data) {
    return std::fwrite(data.data(), 1, data.size(), file) == data.size();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3 || argc > 5) {
        std::printf("usage: make_bench_archive ARCHIVE PALETTE [KIB [LUMP_BYTES]]\n");
        return -1;
    }
    const long kib = argc >= 4 ? std::strtol(argv[3], nullptr, 10) : 256 * 1024;
    if (kib <= 0) {
        std::printf("make_bench_archive: the size must be a positive number of KiB\n");
        return -1;
    }
    const long asked_lump_bytes =
        argc == 5 ? std::strtol(argv[4], nullptr, 10) : static_cast<long>(default_lump_bytes);
    if (asked_lump_bytes <= 0 || asked_lump_bytes > 1024 * 1024 * 1024) {
        std::printf("make_bench_archive: a lump's bytes must be from 1 to 1073741824\n");
        return -1;
    }
    const auto lump_bytes = static_cast<std::size_t>(asked_lump_bytes);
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
        old_colours[i] = {static_cast<std::uint8_t>((i >> 6) * 21),
                          static_cast<std::uint8_t>(((i >> 3) & 7) * 9),
                          static_cast<std::uint8_t>((i & 7) * 9)};
    }
    zuk::palette new_colours = old_colours;
    std::reverse(new_colours.begin(), new_colours.end());
    bool ok = put(palette_file, zuk::palette_block_data(new_colours));
    ok = put(archive, zuk::archive_builder()
                          .lump("palette.mas", zuk::palette_block_data(old_colours))
                          .build()) &&
         ok;
    std::uint32_t state = zuk::noise_seed;
    std::uint64_t written = 1543 + 16;
    for (int n = 0; ok && written < target; ++n) {
        const std::string name = lump_name(n, lump_bytes);
        const std::uint64_t header = name.size() + 5;
        if (written + header >= target) break;
        const std::uint64_t room = target - written - header;
        const auto data_bytes = static_cast<std::size_t>(std::min<std::uint64_t>(lump_bytes, room));
        const bytes lump =
            zuk::archive_builder().lump(name, zuk::noise_pixels(state, data_bytes)).build();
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
