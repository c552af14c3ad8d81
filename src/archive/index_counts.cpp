#include "archive/index_counts.h"

#include <algorithm>

#include "archive/lump_data.h"
#include "archive/lump_handlers.h"
#include "archive/lump_walk.h"

namespace zuk {
namespace {

class count_visitor final : public lump_visitor {
  public:
    count_visitor(use_counts& counts, light_table_samples* tables)
        : counts_(counts), tables_(tables) {}

    // As the rewrite does, so that an archive it refuses is refused here too.
    bool reads_into(lump_kind) const override { return true; }

    status visit(block_pass& pass, const lump_header& lump) override {
        const lump_kind kind = kind_of(lump.name);
        const colour_index_bytes indices = colour_indices_of(kind, lump.size);
        if (!indices.any) return pass_over(pass, byte_count(lump.size));
        light_table_sample* table = nullptr;
        if (tables_ != nullptr && kind == lump_kind::palette_index) {
            const std::size_t rows = table_rows(lump.size);
            if (tables_->lumps.size() < listed_tables) {
                tables_->lumps.push_back({lump.name, indices.count, rows, {}});
                table = &tables_->lumps.back();
            } else {
                ++(rows > 0 ? tables_->more_tables : tables_->more_others);
            }
        }
        const std::size_t kept = table == nullptr || table->rows == 0
                                     ? 0
                                     : std::min(table->rows, table_sample_rows) * table_row_bytes;
        return take_indices(pass, indices, [&](std::span<unsigned char> run) {
            for (const unsigned char index : run) ++counts_[index];
            if (table != nullptr && table->first_rows.size() < kept) {
                const std::size_t more = std::min(kept - table->first_rows.size(), run.size());
                table->first_rows.insert(table->first_rows.end(), run.begin(),
                                         run.begin() + static_cast<std::ptrdiff_t>(more));
            }
        });
    }

  private:
    use_counts& counts_;
    light_table_samples* tables_;
};

}  // namespace

status count_indices(block_pass& pass, use_counts& counts, lump_header& lump,
                     light_table_samples* tables, archive_progress* sizes) {
    count_visitor visitor(counts, tables);
    const status s = walk_lumps(pass, visitor, lump, sizes);
    return s == status::archive_end ? status::ok : s;
}

}  // namespace zuk
