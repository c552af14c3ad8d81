#include "png_files.h"

#include <fstream>
#include <iterator>

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_PNG
#include <stb_image.h>

#include "palette/crc32.h"

namespace zuk::testing {
namespace {

using file_bytes = std::vector<std::uint8_t>;

void put32(file_bytes& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(value >> shift));
}

void put_chunk(file_bytes& out, const char* type, const file_bytes& data) {
    put32(out, static_cast<std::uint32_t>(data.size()));
    file_bytes typed(type, type + 4);
    typed.insert(typed.end(), data.begin(), data.end());
    out.insert(out.end(), typed.begin(), typed.end());
    put32(out, crc32(typed));
}

// A zlib stream of one stored (uncompressed) deflate block: the header
// 78 01, the block's flag 01 (final, stored), its length and the length's
// complement (little-endian), the bytes, and their Adler-32 (big-endian).
file_bytes stored_zlib_stream(const file_bytes& data) {
    const auto length = static_cast<std::uint16_t>(data.size());
    file_bytes out = {0x78, 0x01, 0x01, static_cast<std::uint8_t>(length), static_cast<std::uint8_t>(length >> 8),
                      static_cast<std::uint8_t>(~length), static_cast<std::uint8_t>(~length >> 8)};
    out.insert(out.end(), data.begin(), data.end());
    std::uint32_t a = 1;
    std::uint32_t b = 0;
    for (const std::uint8_t byte : data) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    put32(out, b << 16 | a);
    return out;
}

file_bytes png_file(const file_bytes* colour_map) {
    file_bytes out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // 1 x 1, 8 bits, indexed colour (3), or RGB (2) without a palette.
    put_chunk(out, "IHDR", {0, 0, 0, 1, 0, 0, 0, 1, 8, static_cast<std::uint8_t>(colour_map ? 3 : 2), 0, 0, 0});
    if (colour_map) put_chunk(out, "PLTE", *colour_map);
    // One scan line: filter 0, then pixel index 0 (or three RGB bytes).
    const file_bytes line = colour_map ? file_bytes{0, 0} : file_bytes{0, 1, 2, 3};
    put_chunk(out, "IDAT", stored_zlib_stream(line));
    put_chunk(out, "IEND", {});
    return out;
}

}  // namespace

bool read_png(const std::string& path, rgb_picture& picture) {
    std::ifstream in(path, std::ios::binary);
    const file_bytes data{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    int width = 0;
    int height = 0;
    int channels = 0;
    unsigned char* pixels =
        stbi_load_from_memory(data.data(), static_cast<int>(data.size()), &width, &height, &channels, 3);
    if (pixels == nullptr) return false;
    picture.width = static_cast<std::uint32_t>(width);
    picture.height = static_cast<std::uint32_t>(height);
    picture.pixels.assign(pixels, pixels + 3 * static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    stbi_image_free(pixels);
    return true;
}

file_bytes indexed_png(const file_bytes& colour_map) { return png_file(&colour_map); }

file_bytes png_without_palette() { return png_file(nullptr); }

}  // namespace zuk::testing
