#include "archive/archive_builder.h"

#include <algorithm>

#include "archive/size_field.h"
#include "palette/palette_block.h"

namespace zuk {

bytes size_field(std::int32_t size) {
    bytes field(size_field_bytes);
    write_size(size, field.data());
    return field;
}

archive_builder& archive_builder::lump(const std::string& name, const bytes& data) {
    return lump(name, static_cast<std::int32_t>(data.size()), data);
}

archive_builder& archive_builder::lump(const std::string& name, std::int32_t declared,
                                       const bytes& data) {
    bytes_.insert(bytes_.end(), name.begin(), name.end());
    bytes_.push_back(0);
    const bytes field = size_field(declared);
    bytes_.insert(bytes_.end(), field.begin(), field.end());
    bytes_.insert(bytes_.end(), data.begin(), data.end());
    return *this;
}

archive_builder& archive_builder::raw(const bytes& data) {
    bytes_.insert(bytes_.end(), data.begin(), data.end());
    return *this;
}

bytes palette_block_data(const palette& colours, unsigned char header, unsigned char high_byte) {
    bytes block(palette_block_bytes, high_byte);
    std::fill_n(block.begin(), palette_header_bytes, header);
    for (std::size_t i = 0; i < colours.size(); ++i) {
        const std::size_t at = palette_header_bytes + palette_entry_bytes * i;
        block[at] = colours[i].red;
        block[at + 2] = colours[i].green;
        block[at + 4] = colours[i].blue;
    }
    return block;
}

}  // namespace zuk
