// Archives and palette blocks built in memory, lump by lump: for the bundled
// example, the benchmark's archives and the tests' fixtures.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "palette/palette.h"

namespace zuk {

using bytes = std::vector<unsigned char>;

// The four bytes of a size field as stored.
bytes size_field(std::int32_t size);

class archive_builder {
public:
    archive_builder() = default;
    // Goes on from bytes already built.
    explicit archive_builder(bytes start) : bytes_(std::move(start)) {}

    // A lump whose size field gives the data's length.
    archive_builder& lump(const std::string& name, const bytes& data);
    // A lump whose size field says `declared`, whatever the data holds.
    archive_builder& lump(const std::string& name, std::int32_t declared, const bytes& data);
    archive_builder& raw(const bytes& data);
    const bytes& build() const { return bytes_; }

private:
    bytes bytes_;
};

// A palette block of these colours, with every header byte `header` and the
// high byte of every colour word `high_byte`.
bytes palette_block_data(const palette& colours, unsigned char header = 0, unsigned char high_byte = 0);

}  // namespace zuk
