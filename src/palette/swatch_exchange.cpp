// An Adobe swatch exchange file, big-endian throughout:
//
//   header          offset  length  meaning
//                   0       4       "ASEF"
//                   4       2       major version, 1
//                   6       2       minor version
//                   8       4       blocks
//   then each block 0       2       its type: 0001 a swatch, C001 a group's start,
//                                   C002 a group's end
//                   2       4       the length of what follows
//   a swatch        0       2       its name's length in UTF-16 units, its NUL included
//                   2       2 * n   the name
//                   then    4       its colour model: "RGB ", "Gray", "CMYK" or "LAB "
//                   then    4 * k   k single-precision values: RGB and LAB 3, CMYK 4,
//                                   grey 1; RGB and grey from 0 to 1
//                   then    2       global, spot or normal
//
// Groups hold swatches, which are taken in the file's order all the same.
// A CMYK or LAB swatch is refused: its colour on a display depends on a
// colour profile that the file does not carry.
#include "palette/swatch_exchange.h"

#include <cmath>

#include "palette/byte_fields.h"

namespace zuk {
namespace {

constexpr std::size_t header_bytes = 12;
constexpr std::uint16_t swatch_block = 0x0001;

import_result damaged(const char* reason) {
    return damaged_palette(palette_kind::swatch_exchange, reason);
}

// A value from 0 to 1 as 8 bits, halves up; out of the range, the nearer end.
long eight_bits_of(float value) {
    if (!(value > 0)) return 0;  // NaN too
    if (value >= 1) return 255;
    return static_cast<long>(std::floor(static_cast<double>(value) * 255 + 0.5));
}

}  // namespace

bool starts_as_swatch_exchange(std::span<const std::uint8_t> start) {
    return holds_text(start, 0, "ASEF", 4);
}

bool is_swatch_exchange(std::span<const std::uint8_t> data) {
    return data.size() >= header_bytes && starts_as_swatch_exchange(data) && big_u16(data, 4) == 1;
}

import_result read_swatch_exchange(std::span<const std::uint8_t> data) {
    import_result result;
    result.kind = palette_kind::swatch_exchange;
    const std::uint32_t blocks = big_u32(data, 8);
    std::size_t at = header_bytes;
    long swatch = 0;
    for (std::uint32_t block = 0; block < blocks; ++block) {
        if (data.size() - at < 6) return damaged("a block runs past the end of the file");
        const std::uint16_t type = big_u16(data, at);
        const std::uint32_t length = big_u32(data, at + 2);
        at += 6;
        if (length > data.size() - at) return damaged("a block runs past the end of the file");
        const std::span<const std::uint8_t> body = data.subspan(at, length);
        at += length;
        if (type != swatch_block) continue;
        ++swatch;
        if (body.size() < 2) return damaged("a swatch is shorter than its name");
        const std::size_t name_bytes = std::size_t{big_u16(body, 0)} * 2;
        if (body.size() - 2 < name_bytes + 4) return damaged("a swatch is shorter than its name");
        const std::size_t model = 2 + name_bytes;
        const std::size_t values = model + 4;
        const auto value = [&](std::size_t i) { return big_float(body, values + 4 * i); };
        const auto holds = [&](std::size_t count) { return body.size() - values >= 4 * count; };
        if (holds_text(body, model, "RGB ", 4)) {
            if (!holds(3)) return damaged("a swatch is shorter than its colour");
            add_colour(result, eight_bits_of(value(0)), eight_bits_of(value(1)),
                       eight_bits_of(value(2)));
        } else if (holds_text(body, model, "Gray", 4)) {
            if (!holds(1)) return damaged("a swatch is shorter than its colour");
            const long grey = eight_bits_of(value(0));
            add_colour(result, grey, grey, grey);
        } else {
            result.fault = import_fault::unsupported_swatch;
            result.value = swatch;
            result.text.assign(reinterpret_cast<const char*>(body.data() + model), 4);
            while (!result.text.empty() && result.text.back() == ' ') result.text.pop_back();
            return result;
        }
        if (result.fault != import_fault::none) return result;
    }
    if (result.count == 0) result.fault = import_fault::no_colours;
    return result;
}

}  // namespace zuk
