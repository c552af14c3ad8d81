#include "archive/rewrite.h"

#include "archive/lump_data.h"
#include "archive/lump_handlers.h"
#include "archive/lump_walk.h"
#include "io/block_pass.h"

namespace zuk {
namespace {

class rewrite_visitor final : public lump_visitor {
  public:
    rewrite_visitor(const index_table& table, const palette& colours, archive_progress& progress,
                    lump_dithering* dither, const rewrite_tables* tables)
        : table_(table), colours_(colours), progress_(progress), dither_(dither), tables_(tables) {}

    bool reads_into(lump_kind) const override { return true; }

    status visit(block_pass& pass, const lump_header& lump) override {
        status s = status::ok;
        switch (kind_of(lump.name)) {
            case lump_kind::master_palette:
                s = mas(pass, lump.size, colours_, progress_);
                break;
            case lump_kind::colour_index:
                s = colour_index_lump(pass, lump);
                break;
            case lump_kind::palette_index:
                s = palette_index_lump(pass, lump);
                break;
            case lump_kind::other:
                s = other(pass, lump, progress_);
                break;
        }
        return s == status::ok && pass.write_failed() ? status::write_error : s;
    }

  private:
    status palette_index_lump(block_pass& pass, const lump_header& lump) {
        if (tables_ == nullptr || !rekeys(*tables_, lump.name, lump.size))
            return pal(pass, lump.size, table_, progress_);
        progress_.translating_pal(lump.size);
        if (const status s = pass_over(pass, pal_header_bytes); s != status::ok) return s;
        return rekey_table(pass, table_rows(lump.size), tables_->key, table_);
    }

    status colour_index_lump(block_pass& pass, const lump_header& lump) {
        const std::size_t number = index_lumps_++;
        if (dither_ == nullptr || dither_->plan_of(number) == nullptr) {
            return mxs_and_til(pass, lump.size, table_, progress_);
        }
        progress_.translating_mxs_til(lump.size);
        return dither_->dither_next(pass, byte_count(lump.size));
    }

    const index_table& table_;
    const palette& colours_;
    archive_progress& progress_;
    lump_dithering* dither_;
    const rewrite_tables* tables_;
    std::size_t index_lumps_ = 0;  // MXS and TIL lumps so far
};

}  // namespace

status remap_zuk_file_pixels(block_pass& pass, const index_table& table, const palette& new_palette,
                             lump_header& lump, archive_progress& progress, lump_dithering* dither,
                             const rewrite_tables* tables) {
    rewrite_visitor visitor(table, new_palette, progress, dither, tables);
    const status s = walk_lumps(pass, visitor, lump, &progress);
    return s == status::archive_end ? status::ok : s;
}

}  // namespace zuk
