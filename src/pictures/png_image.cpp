// An indexed PNG file, as written here:
//
//   offset  length  meaning
//   0       8       signature 89 50 4E 47 0D 0A 1A 0A
//   8       25      IHDR: width, height, bit depth 8, colour type 3, 0, 0, 0
//   33      780     PLTE: 256 entries of red, green, blue
//   813     ...     IDAT and IEND as stb_image_write writes them
//
// A chunk is its length (4 bytes, big-endian), its type (4 letters), its
// data, and the CRC-32 of type and data. stb_image_write encodes an 8-bit
// grey image, whose rows are laid out exactly as an indexed image's; its
// IHDR is then given colour type 3 and the PLTE chunk goes in after it.
#include "pictures/png_image.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

#include "pictures/crc32.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#define STBI_WRITE_NO_STDIO
#include <stb_image_write.h>

namespace zuk {
namespace {

void append(void* context, void* data, int size) {
    auto* file = static_cast<std::vector<std::uint8_t>*>(context);
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    file->insert(file->end(), bytes, bytes + size);
}

constexpr std::size_t signature_bytes = 8;
constexpr std::size_t ihdr_bytes = 25;         // length, type, 13 bytes of data, CRC
constexpr std::size_t colour_type_at = 8 + 4 + 4 + 9;  // in the file: signature, length, type, 9 bytes in
constexpr std::uint8_t indexed_colour = 3;

void put32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(value >> shift));
}

std::uint32_t chunk_crc(const std::uint8_t* type_and_data, std::size_t length) {
    return crc32({type_and_data, length});
}

}  // namespace

std::vector<std::uint8_t> encode_indexed_png(std::uint32_t width, std::uint32_t height,
                                             std::span<const unsigned char> indices, const palette& colours) {
    constexpr auto most = static_cast<std::uint32_t>(std::numeric_limits<int>::max());
    if (width == 0 || height == 0 || width > most || height > most / width ||
        indices.size() != std::size_t{width} * height) {
        return {};
    }
    int length = 0;
    unsigned char* grey = stbi_write_png_to_mem(indices.data(), static_cast<int>(width), static_cast<int>(width),
                                                static_cast<int>(height), 1, &length);
    if (grey == nullptr) return {};
    const std::span<const std::uint8_t> written(grey, static_cast<std::size_t>(length));
    std::vector<std::uint8_t> file(written.begin(), written.begin() + signature_bytes + ihdr_bytes);
    file[colour_type_at] = indexed_colour;
    const std::uint32_t ihdr_crc = chunk_crc(&file[signature_bytes + 4], ihdr_bytes - 8);
    file.resize(file.size() - 4);
    put32(file, ihdr_crc);

    const std::size_t plte_at = file.size();
    put32(file, 3 * palette_colours);
    for (const char letter : {'P', 'L', 'T', 'E'}) file.push_back(static_cast<std::uint8_t>(letter));
    for (const colour& c : colours) {
        for (const std::uint8_t v : {c.red, c.green, c.blue}) file.push_back(eight_bit(std::min<std::uint8_t>(v, 63)));
    }
    put32(file, chunk_crc(&file[plte_at + 4], 4 + 3 * palette_colours));

    file.insert(file.end(), written.begin() + signature_bytes + ihdr_bytes, written.end());
    STBIW_FREE(grey);
    return file;
}

std::vector<std::uint8_t> encode_png(const rgb_picture& picture) {
    std::vector<std::uint8_t> file;
    if (!picture_fits(picture.width, picture.height)) return file;
    const auto width = static_cast<int>(picture.width);
    const auto height = static_cast<int>(picture.height);
    if (stbi_write_png_to_func(append, &file, width, height, 3, picture.pixels.data(), 3 * width) == 0) {
        file.clear();
    }
    return file;
}

}  // namespace zuk
