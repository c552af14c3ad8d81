// Multi-byte fields of binary palette files, read from a span at an offset,
// in the byte order each file says: the host's order never matters. The
// caller has checked that the field lies within the span.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>

namespace zuk {

inline std::uint16_t little_u16(std::span<const std::uint8_t> data, std::size_t at) {
    return static_cast<std::uint16_t>(data[at] | data[at + 1] << 8);
}

inline std::uint32_t little_u32(std::span<const std::uint8_t> data, std::size_t at) {
    return static_cast<std::uint32_t>(data[at]) | static_cast<std::uint32_t>(data[at + 1]) << 8 |
           static_cast<std::uint32_t>(data[at + 2]) << 16 |
           static_cast<std::uint32_t>(data[at + 3]) << 24;
}

inline std::uint16_t big_u16(std::span<const std::uint8_t> data, std::size_t at) {
    return static_cast<std::uint16_t>(data[at] << 8 | data[at + 1]);
}

inline std::uint32_t big_u32(std::span<const std::uint8_t> data, std::size_t at) {
    return static_cast<std::uint32_t>(data[at]) << 24 |
           static_cast<std::uint32_t>(data[at + 1]) << 16 |
           static_cast<std::uint32_t>(data[at + 2]) << 8 | static_cast<std::uint32_t>(data[at + 3]);
}

// An IEEE 754 single-precision number stored big-endian.
inline float big_float(std::span<const std::uint8_t> data, std::size_t at) {
    // memcpy rather than std::bit_cast, which the browser build's library lacks.
    const std::uint32_t bits = big_u32(data, at);
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// The bytes at `at` are these characters.
inline bool holds_text(std::span<const std::uint8_t> data, std::size_t at, const char* text,
                       std::size_t length) {
    if (data.size() < at || data.size() - at < length) return false;
    for (std::size_t i = 0; i < length; ++i) {
        if (data[at + i] != static_cast<std::uint8_t>(text[i])) return false;
    }
    return true;
}

}  // namespace zuk
