// A PNG file, as far as its palette:
//
//   offset  length  meaning
//   0       8       signature 89 50 4E 47 0D 0A 1A 0A
//   8       ...     chunks, the first IHDR, PLTE before the first IDAT
//
// A chunk:
//
//   offset  length  meaning
//   0       4       n, the length of the data, big-endian, at most 2^31 - 1
//   4       4       type, four ASCII letters
//   8       n       data; PLTE: n / 3 entries of red, green, blue, 1 to 256 of them
//   8 + n   4       CRC-32 of type and data, big-endian
//
// Reading a palette needs no image decoding: the chunks before IDAT are
// walked, each checked against its CRC.
#include "pictures/png_palette.h"

#include <string_view>

#include "pictures/crc32.h"

namespace zuk {
namespace {

constexpr std::size_t signature_bytes = 8;
constexpr std::uint32_t largest_chunk = 0x7FFFFFFF;

std::uint32_t big_endian(const std::uint8_t* bytes) {
    return std::uint32_t{bytes[0]} << 24 | std::uint32_t{bytes[1]} << 16 | std::uint32_t{bytes[2]} << 8 |
           std::uint32_t{bytes[3]};
}

struct chunk {
    std::string_view type;
    std::span<const std::uint8_t> data;
};

// The next chunk at `at`, its CRC checked; false when it is not whole.
bool next_chunk(std::span<const std::uint8_t> file, std::size_t& at, chunk& found) {
    if (file.size() - at < 12) return false;
    const std::uint32_t length = big_endian(&file[at]);
    if (length > largest_chunk || file.size() - at - 12 < length) return false;
    const std::uint8_t* type = &file[at + 4];
    const std::uint32_t stored = big_endian(type + 4 + length);
    if (crc32({type, 4 + std::size_t{length}}) != stored) return false;
    found.type = {reinterpret_cast<const char*>(type), 4};
    found.data = file.subspan(at + 8, length);
    at += 12 + std::size_t{length};
    return true;
}

}  // namespace

import_result import_png_palette(std::span<const std::uint8_t> data) {
    import_result result;
    result.format = palette_format::png;
    result.fault = import_fault::bad_png;
    if (!looks_like_png(data)) return result;
    std::size_t at = signature_bytes;
    chunk found;
    if (!next_chunk(data, at, found) || found.type != "IHDR") return result;
    for (;;) {
        if (!next_chunk(data, at, found)) return result;
        if (found.type == "IDAT" || found.type == "IEND") {
            result.fault = import_fault::no_png_palette;
            return result;
        }
        if (found.type == "PLTE") break;
    }
    const std::size_t entries = found.data.size() / 3;
    if (found.data.size() % 3 != 0 || entries < 1 || entries > palette_colours) return result;
    result.fault = import_fault::none;
    for (std::size_t i = 0; i < entries; ++i) {
        add_colour(result, found.data[3 * i], found.data[3 * i + 1], found.data[3 * i + 2]);
    }
    return result;
}

}  // namespace zuk
