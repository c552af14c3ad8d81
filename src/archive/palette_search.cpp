/*
 * Runs the shared walk with a visitor that passes over lumps until a MAS lump turns up, reads that
 * one and stops. The visitor reports its success as done, since ok would send the walk on to later
 * lumps; read_old_palette turns done back into ok for its caller.
 */
#include "archive/palette_search.h"

#include "archive/lump_data.h"
#include "archive/lump_handlers.h"
#include "archive/lump_walk.h"

namespace zuk {
namespace {

class search_visitor final : public lump_visitor {
  public:
    search_visitor(palette& into, archive_progress& progress) : into_(into), progress_(progress) {}

    bool reads_into(lump_kind kind) const override { return kind == lump_kind::master_palette; }

    status visit(block_pass& pass, const lump_header& lump) override {
        if (kind_of(lump.name) != lump_kind::master_palette) {
            progress_.skipping(lump.name, lump.size);
            return pass_over(pass, byte_count(lump.size));
        }
        progress_.reading_old_palette();
        const status s = read_mas(pass, lump.size, into_, progress_);
        return s == status::ok ? status::done : s;
    }

  private:
    palette& into_;
    archive_progress& progress_;
};

}  // namespace

status read_old_palette(block_pass& pass, palette& into, lump_header& lump,
                        archive_progress& progress) {
    search_visitor visitor(into, progress);
    const status s = walk_lumps(pass, visitor, lump);
    if (s == status::done) return status::ok;
    // Reaching the end means that no MAS lump was met: at one, the visitor ends the walk with done
    // or a fault.
    return s == status::archive_end ? status::no_master_palette : s;
}

}  // namespace zuk
