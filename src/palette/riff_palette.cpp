// A RIFF palette, little-endian throughout:
//
//   header            offset  length  meaning
//                     0       4       "RIFF"
//                     4       4       the size of what follows
//                     8       4       "PAL "
//   then chunks       0       4       its name
//                     4       4       its size (then its bytes, and one more when odd)
//   the "data" chunk  0       2       version, 0300
//                     2       2       entries
//                     4       4 * n   red, green, blue and flags, 0-255
//
// Other chunks are passed over.
#include "palette/riff_palette.h"

#include "palette/byte_fields.h"

namespace zuk {
namespace {

constexpr std::size_t header_bytes = 12;

import_result damaged(const char* reason) { return damaged_palette(palette_kind::riff, reason); }

}  // namespace

bool is_riff_palette(std::span<const std::uint8_t> data) {
    return holds_text(data, 0, "RIFF", 4) && holds_text(data, 8, "PAL ", 4);
}

import_result read_riff_palette(std::span<const std::uint8_t> data) {
    std::size_t at = header_bytes;
    while (data.size() - at >= 8) {
        const std::uint32_t size = little_u32(data, at + 4);
        if (size > data.size() - at - 8) return damaged("a chunk runs past the end of the file");
        if (holds_text(data, at, "data", 4)) {
            const std::span<const std::uint8_t> chunk = data.subspan(at + 8, size);
            if (chunk.size() < 4) return damaged("its data chunk holds no count");
            const std::size_t count = little_u16(chunk, 2);
            if ((chunk.size() - 4) / 4 < count)
                return damaged("its data chunk is shorter than its count");
            import_result result;
            result.kind = palette_kind::riff;
            for (std::size_t i = 0; i < count; ++i) {
                const std::size_t entry = 4 + 4 * i;
                add_colour(result, chunk[entry], chunk[entry + 1], chunk[entry + 2]);
            }
            if (result.count == 0) result.fault = import_fault::no_colours;
            return result;
        }
        at += 8 + size + (size & 1);
        if (at > data.size()) break;
    }
    return damaged("it has no data chunk");
}

}  // namespace zuk
