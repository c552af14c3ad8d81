#include "archive/lump_replace.h"

#include <cstring>

#include "archive/lump_data.h"
#include "archive/lump_handlers.h"
#include "archive/lump_walk.h"
#include "archive/size_field.h"
#include "palette/palette_block.h"

namespace zuk {
namespace {

class find_visitor final : public lump_visitor {
  public:
    find_visitor(const std::string& upper_name, lump_place& place, std::size_t keep)
        : upper_name_(upper_name), place_(place), keep_(keep) {}

    // As the rewrite does, so that an archive it refuses is refused here too.
    bool reads_into(lump_kind) const override { return true; }

    status visit(block_pass& pass, const lump_header& lump) override {
        if (!place_.found && upper_name_ == lump.name) {
            place_.found = true;
            place_.kind = kind_of(lump.name);
            place_.size_at = lump.offset + std::strlen(lump.name) + 1;
            place_.data_bytes = byte_count(lump.size);
            const colour_index_bytes indices = colour_indices_of(place_.kind, lump.size);
            if (indices.any && indices.count <= keep_) {
                return take_indices(pass, indices, [&](std::span<unsigned char> run) {
                    place_.indices.insert(place_.indices.end(), run.begin(), run.end());
                });
            }
        }
        return pass_over(pass, byte_count(lump.size));
    }

  private:
    const std::string& upper_name_;
    lump_place& place_;
    std::size_t keep_;
};

void append_size(std::vector<std::uint8_t>& out, std::size_t size) {
    unsigned char field[size_field_bytes];
    write_size(static_cast<std::int32_t>(size), field);
    out.insert(out.end(), field, field + size_field_bytes);
}

}  // namespace

status find_lump(block_pass& pass, const std::string& upper_name, lump_place& place,
                 lump_header& lump, std::size_t keep) {
    find_visitor visitor(upper_name, place, keep);
    const status s = walk_lumps(pass, visitor, lump);
    return s == status::archive_end ? status::ok : s;
}

std::vector<std::uint8_t> replace_lump(std::span<const std::uint8_t> archive,
                                       const lump_place& place, const std::string& name,
                                       std::span<const unsigned char> indices) {
    std::vector<std::uint8_t> out;
    if (!place.found) {
        out.reserve(archive.size() + name.size() + 1 + size_field_bytes + indices.size());
        out.assign(archive.begin(), archive.end());
        out.insert(out.end(), name.begin(), name.end());
        out.push_back(0);
        append_size(out, indices.size());
        out.insert(out.end(), indices.begin(), indices.end());
        return out;
    }
    const auto size_at = static_cast<std::size_t>(place.size_at);
    const std::size_t data_at = size_at + size_field_bytes;
    const std::size_t header = place.kind == lump_kind::palette_index ? pal_header_bytes : 0;
    out.reserve(archive.size() - place.data_bytes + header + indices.size());
    out.assign(archive.begin(), archive.begin() + static_cast<std::ptrdiff_t>(size_at));
    append_size(out, header + indices.size());
    out.insert(out.end(), archive.begin() + static_cast<std::ptrdiff_t>(data_at),
               archive.begin() + static_cast<std::ptrdiff_t>(data_at + header));
    out.insert(out.end(), indices.begin(), indices.end());
    out.insert(out.end(), archive.begin() + static_cast<std::ptrdiff_t>(data_at + place.data_bytes),
               archive.end());
    return out;
}

void replace_master_palettes(std::vector<std::uint8_t>& archive, const palette& colours) {
    const palette_colour_area area = encode_colours(colours);
    std::size_t at = 0;
    while (at < archive.size()) {
        const std::size_t name_at = at;
        while (at < archive.size() && archive[at] != 0) ++at;
        const std::string name = upper_cased(std::string_view(
            reinterpret_cast<const char*>(archive.data() + name_at), at - name_at));
        at += 1;
        if (at + size_field_bytes > archive.size()) return;
        const std::size_t data = byte_count(read_size(archive.data() + at));
        at += size_field_bytes;
        if (kind_of(name.c_str()) == lump_kind::master_palette &&
            at + palette_block_bytes <= archive.size()) {
            std::memcpy(archive.data() + at + palette_header_bytes, area.data(), area.size());
        }
        at += data;
    }
}

}  // namespace zuk
