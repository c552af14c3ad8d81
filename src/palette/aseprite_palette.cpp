// An Aseprite file, little-endian throughout, as far as its palette:
//
//   header, 128 bytes          offset  length  meaning
//                              0       4       the file's size
//                              4       2       A5E0, the magic number
//                              6       2       frames
//   first frame, at 128        0       4       the frame's size, its header included
//                              4       2       F1FA, the frame's magic number
//                              6       2       chunks (the old count)
//                              12      4       chunks (the new count; 0: the old one holds)
//   then each chunk            0       4       the chunk's size, these 6 bytes included
//                              4       2       its type
//
//   palette chunk (2019)       0       4       the palette's size, in entries
//                              4       4       the first entry given here
//                              8       4       the last entry given here
//                              12      8       reserved
//                              20      ...     each entry: a 2-byte flags word, then
//                                              red, green, blue, alpha, 0-255; with
//                                              flag 1, a name: a 2-byte length, its bytes
//   old palette chunks         0       2       packets; each: entries to skip, then a
//   (0004: 8-bit, 0011: 6-bit)                 count (0 for 256), then count RGB triples
//
// The new palette chunk is taken when the first frame has one; otherwise
// an old one, 8-bit before 6-bit. Entries a chunk does not give are black.
#include "palette/aseprite_palette.h"

#include <vector>

#include "palette/byte_fields.h"

namespace zuk {
namespace {

constexpr std::size_t header_bytes = 128;
constexpr std::size_t frame_header_bytes = 16;
constexpr std::size_t chunk_header_bytes = 6;
constexpr std::uint16_t file_magic = 0xA5E0;
constexpr std::uint16_t frame_magic = 0xF1FA;
constexpr std::uint16_t palette_chunk = 0x2019;
constexpr std::uint16_t old_palette_chunk = 0x0004;
constexpr std::uint16_t old_six_bit_chunk = 0x0011;
// More entries than any palette holds: a count past it is damage.
constexpr std::uint32_t most_entries = 65536;

import_result damaged(const char* reason) {
    return damaged_palette(palette_kind::aseprite, reason);
}

struct entries {
    std::vector<colour> colours;  // 8-bit
    bool ok = true;
};

// The new palette chunk's entries, or not ok when it runs past its end.
entries new_palette(std::span<const std::uint8_t> chunk) {
    entries got;
    if (chunk.size() < 20) return {{}, false};
    const std::uint32_t size = little_u32(chunk, 0);
    const std::uint32_t first = little_u32(chunk, 4);
    const std::uint32_t last = little_u32(chunk, 8);
    if (size > most_entries || first > last || last >= size) return {{}, false};
    got.colours.assign(size, colour{0, 0, 0});
    std::size_t at = 20;
    for (std::uint32_t entry = first; entry <= last; ++entry) {
        if (chunk.size() - at < 6) return {{}, false};
        const std::uint16_t flags = little_u16(chunk, at);
        got.colours[entry] = {chunk[at + 2], chunk[at + 3], chunk[at + 4]};
        at += 6;
        if (flags & 1) {
            if (chunk.size() - at < 2) return {{}, false};
            const std::size_t length = little_u16(chunk, at);
            if (chunk.size() - at - 2 < length) return {{}, false};
            at += 2 + length;
        }
    }
    return got;
}

// An old palette chunk's packets.
entries old_palette(std::span<const std::uint8_t> chunk) {
    entries got;
    if (chunk.size() < 2) return {{}, false};
    const std::size_t packets = little_u16(chunk, 0);
    std::size_t at = 2, entry = 0;
    for (std::size_t packet = 0; packet < packets; ++packet) {
        if (chunk.size() - at < 2) return {{}, false};
        entry += chunk[at];
        const std::size_t count = chunk[at + 1] == 0 ? 256 : chunk[at + 1];
        at += 2;
        if ((chunk.size() - at) / 3 < count || entry + count > most_entries) return {{}, false};
        if (got.colours.size() < entry + count) got.colours.resize(entry + count, colour{0, 0, 0});
        for (std::size_t i = 0; i < count; ++i, at += 3)
            got.colours[entry + i] = {chunk[at], chunk[at + 1], chunk[at + 2]};
        entry += count;
    }
    return got;
}

}  // namespace

bool starts_as_aseprite(std::span<const std::uint8_t> start) {
    return start.size() >= 6 && little_u16(start, 4) == file_magic;
}

bool is_aseprite(std::span<const std::uint8_t> data) {
    return data.size() >= header_bytes + frame_header_bytes && starts_as_aseprite(data) &&
           little_u16(data, header_bytes + 4) == frame_magic;
}

import_result read_aseprite(std::span<const std::uint8_t> data) {
    const std::uint32_t frame_size = little_u32(data, header_bytes);
    if (frame_size < frame_header_bytes || frame_size > data.size() - header_bytes)
        return damaged("its first frame runs past the end of the file");
    const std::span<const std::uint8_t> frame = data.subspan(header_bytes, frame_size);
    std::uint32_t chunks = little_u32(frame, 12);
    if (chunks == 0) chunks = little_u16(frame, 6);
    std::span<const std::uint8_t> found[3];  // the new chunk, the old 8-bit one, the old 6-bit one
    std::size_t at = frame_header_bytes;
    for (std::uint32_t chunk = 0; chunk < chunks && at < frame.size(); ++chunk) {
        if (frame.size() - at < chunk_header_bytes)
            return damaged("a chunk of its first frame runs past the frame's end");
        const std::uint32_t size = little_u32(frame, at);
        if (size < chunk_header_bytes || size > frame.size() - at)
            return damaged("a chunk of its first frame runs past the frame's end");
        const std::uint16_t type = little_u16(frame, at + 4);
        const std::span<const std::uint8_t> body =
            frame.subspan(at + chunk_header_bytes, size - chunk_header_bytes);
        if (type == palette_chunk && found[0].empty()) found[0] = body;
        if (type == old_palette_chunk && found[1].empty()) found[1] = body;
        if (type == old_six_bit_chunk && found[2].empty()) found[2] = body;
        at += size;
    }
    entries got;
    bool six_bit = false;
    if (!found[0].empty()) {
        got = new_palette(found[0]);
    } else if (!found[1].empty()) {
        got = old_palette(found[1]);
    } else if (!found[2].empty()) {
        got = old_palette(found[2]);
        six_bit = true;
    } else {
        import_result none;
        none.kind = palette_kind::aseprite;
        none.fault = import_fault::no_palette;
        return none;
    }
    if (!got.ok) return damaged("its palette chunk runs past its end");
    import_result result;
    result.kind = palette_kind::aseprite;
    for (const colour& c : got.colours) {
        if (six_bit) {
            add_six_bit_colour(result, c.red, c.green, c.blue);
        } else {
            add_colour(result, c.red, c.green, c.blue);
        }
        if (result.fault != import_fault::none) return result;
    }
    if (result.count == 0) result.fault = import_fault::no_colours;
    return result;
}

}  // namespace zuk
