// page-index: one walk over the whole archive, which the lump list then
// searches, sorts and pages through without reading the archive again.
//
// OUT.bin holds a record for each colour-index lump (MXS, TIL, and PAL
// with indices), in archive order; numbers are little-endian:
//
//   offset  length  meaning
//   0       8       where the lump's header begins in the archive
//   8       4       the lump's size field, signed
//   12      1       its kind: 1 colour-index (MXS, TIL), 2 palette-index (PAL)
//   13      1       n, the length of its name
//   14      n       its name, upper-cased, as the messages show it
//   14+n    2       p, how many of the 256 indices it uses
//   16+n    5p      each index it uses, from the lowest: the index (1 byte)
//                   and how many of its bytes hold it (4 bytes)
//
// so that the page works out a lump's mean dE00 for any report from the
// report's 256 rows, with no further walk.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

#include "archive/archive_file.h"
#include "archive/lump_data.h"
#include "archive/lump_handlers.h"
#include "archive/lump_name.h"
#include "archive/lump_walk.h"
#include "console/console_progress.h"
#include "console/exit_status.h"
#include "palette/srgb.h"
#include "web/json_text.h"
#include "web/page_answers.h"

namespace zuk {
namespace {

void put_bytes(std::vector<std::uint8_t>& out, std::uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

class index_visitor final : public lump_visitor {
  public:
    explicit index_visitor(std::vector<std::uint8_t>& records) : records_(records) {}

    bool reads_into(lump_kind) const override { return true; }

    status visit(block_pass& pass, const lump_header& lump) override {
        const lump_kind kind = kind_of(lump.name);
        const colour_index_bytes indices = colour_indices_of(kind, lump.size);
        if (!indices.any) return counted(kind, pass_over(pass, byte_count(lump.size)));
        // A small lump's indices are found as it is counted; a large one's
        // once it is, in one look over the 256 counts.
        const bool small = indices.count < uses_.size();
        const status s = take_indices(pass, indices, [&](std::span<unsigned char> run) {
            if (small) {
                for (const unsigned char index : run) {
                    if (uses_[index]++ == 0) used_.push_back(index);
                }
            } else {
                for (const unsigned char index : run) ++uses_[index];
            }
        });
        if (!small) {
            for (std::size_t index = 0; index < uses_.size(); ++index) {
                if (uses_[index] > 0) used_.push_back(static_cast<unsigned char>(index));
            }
        } else {
            std::sort(used_.begin(), used_.end());
        }
        if (s == status::ok) add_record(lump, kind);
        for (const unsigned char index : used_) uses_[index] = 0;
        used_.clear();
        if (s != status::ok) return s;
        ++found;
        return counted(kind, s);
    }

    std::size_t lumps_of_kind[4] = {};
    std::array<std::uint64_t, 256> all_uses{};
    std::size_t found = 0;

  private:
    // A lump is counted once it is whole.
    status counted(lump_kind kind, status s) {
        if (s == status::ok) ++lumps_of_kind[static_cast<int>(kind)];
        return s;
    }

    void add_record(const lump_header& lump, lump_kind kind) {
        const std::size_t name_length = std::strlen(lump.name);
        put_bytes(records_, lump.offset, 8);
        put_bytes(records_, static_cast<std::uint32_t>(lump.size), 4);
        records_.push_back(kind == lump_kind::colour_index ? 1 : 2);
        records_.push_back(static_cast<std::uint8_t>(name_length));
        records_.insert(records_.end(), lump.name, lump.name + name_length);
        put_bytes(records_, used_.size(), 2);
        for (const unsigned char index : used_) {
            records_.push_back(index);
            put_bytes(records_, uses_[index], 4);
            all_uses[index] += uses_[index];
        }
    }

    std::vector<std::uint8_t>& records_;
    std::array<std::uint32_t, 256> uses_{};  // of the lump being read; all 0 between lumps
    std::vector<unsigned char> used_;        // the indices it uses, from the lowest
};

}  // namespace

// {"palette": ["#rrggbb", ...], "kinds": {...}, "lumps", "found", "uses": [...]}
// and the records in OUT.bin.
int page_index(const command_line& line) {
    const char* archive = line.operands[0].c_str();
    archive_source source;
    palette colours{};
    console_progress progress(console_progress::lines::faults_only);
    if (!load_archive_palette(archive, source, colours, progress)) return exit_failed;
    std::vector<std::uint8_t> records;
    index_visitor visitor(records);
    if (!walk_archive_again(
            source.file.get(), archive,
            [&](block_pass& pass, lump_header& lump) {
                const status s = walk_lumps(pass, visitor, lump);
                return s == status::archive_end ? status::ok : s;
            },
            progress)) {
        return exit_failed;
    }

    json_text json;
    json.begin_object().key("palette").begin_array();
    for (const colour& c : colours) json.string(hex_text(c).data());
    json.end_array().key("kinds").begin_object();
    std::size_t lumps = 0;
    for (const lump_kind kind : {lump_kind::master_palette, lump_kind::colour_index,
                                 lump_kind::palette_index, lump_kind::other}) {
        const std::size_t count = visitor.lumps_of_kind[static_cast<int>(kind)];
        json.key(kind_label(kind)).number(static_cast<std::int64_t>(count));
        lumps += count;
    }
    json.end_object().key("lumps").number(static_cast<std::int64_t>(lumps));
    json.key("found").number(static_cast<std::int64_t>(visitor.found));
    json.key("uses").begin_array();
    for (const std::uint64_t uses : visitor.all_uses) json.number(static_cast<std::int64_t>(uses));
    json.end_array().end_object();
    return write_answer(line.operands[1], json.text()) && write_answer(line.operands[2], records)
               ? exit_success
               : exit_failed;
}

}  // namespace zuk
