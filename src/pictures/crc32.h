// The CRC-32 that guards each chunk of a PNG file: the reflected polynomial
// 0xEDB88320, started at and finished with all bits set.
#pragma once

#include <cstdint>
#include <span>

namespace zuk {

std::uint32_t crc32(std::span<const std::uint8_t> bytes);

}  // namespace zuk
