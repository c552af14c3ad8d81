// Animator Pro's COL file, little-endian:
//
//   offset  length  meaning
//   0       4       the file's size, these 8 bytes included
//   4       2       B123, the magic number
//   6       2       version, 0
//   8       3 * n   red, green, blue, 0-255: n = (size - 8) / 3, usually 256
//
// The older Animator's is 768 bytes of red, green and blue, 0-63, with no
// header: only its name (.col) and its values tell it from raw RGB.
#include "palette/animator_palette.h"

#include <algorithm>

#include "palette/byte_fields.h"

namespace zuk {
namespace {

constexpr std::size_t header_bytes = 8;
constexpr std::uint16_t magic = 0xB123;
constexpr std::size_t old_bytes = 768;

bool named_col(std::string_view name) {
    if (name.size() < 4) return false;
    std::string_view ending = name.substr(name.size() - 4);
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    return lower(ending[0]) == '.' && lower(ending[1]) == 'c' && lower(ending[2]) == 'o' &&
           lower(ending[3]) == 'l';
}

}  // namespace

bool is_animator_pro(std::span<const std::uint8_t> data) {
    return data.size() >= header_bytes && little_u32(data, 0) == data.size() &&
           little_u16(data, 4) == magic && little_u16(data, 6) == 0;
}

import_result read_animator_pro(std::span<const std::uint8_t> data) {
    if ((data.size() - header_bytes) % 3 != 0)
        return damaged_palette(palette_kind::animator_pro, "its colours are not whole RGB triples");
    import_result result;
    result.kind = palette_kind::animator_pro;
    for (std::size_t at = header_bytes; at < data.size(); at += 3)
        add_colour(result, data[at], data[at + 1], data[at + 2]);
    if (result.fault == import_fault::none && result.count == 0)
        result.fault = import_fault::no_colours;
    return result;
}

bool is_animator(std::span<const std::uint8_t> data, std::string_view name) {
    return data.size() == old_bytes && named_col(name) &&
           std::all_of(data.begin(), data.end(), [](std::uint8_t v) { return v <= 63; });
}

import_result read_animator(std::span<const std::uint8_t> data) {
    import_result result;
    result.kind = palette_kind::animator;
    for (std::size_t at = 0; at < old_bytes; at += 3)
        add_six_bit_colour(result, data[at], data[at + 1], data[at + 2]);
    return result;
}

}  // namespace zuk
