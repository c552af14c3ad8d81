// Size field, byte by byte:
//
//   byte  bits of the value
//   0     16-23
//   1     24-31
//   2     0-7
//   3     8-15
//
// So 1543 is stored as 00 00 07 06.
#include "archive/size_field.h"

namespace zuk {

std::int32_t read_size(const unsigned char field[size_field_bytes]) {
    const std::uint32_t value = std::uint32_t{field[1]} << 24 | std::uint32_t{field[0]} << 16 |
                                std::uint32_t{field[3]} << 8 | std::uint32_t{field[2]};
    return static_cast<std::int32_t>(value);
}

void write_size(std::int32_t value, unsigned char field[size_field_bytes]) {
    const auto bits = static_cast<std::uint32_t>(value);
    field[0] = static_cast<unsigned char>(bits >> 16);
    field[1] = static_cast<unsigned char>(bits >> 24);
    field[2] = static_cast<unsigned char>(bits);
    field[3] = static_cast<unsigned char>(bits >> 8);
}

}  // namespace zuk
