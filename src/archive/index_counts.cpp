#include "archive/index_counts.h"

#include "archive/lump_data.h"
#include "archive/lump_handlers.h"
#include "archive/lump_walk.h"

namespace zuk {
namespace {

class count_visitor final : public lump_visitor {
  public:
    explicit count_visitor(use_counts& counts) : counts_(counts) {}

    // As the rewrite does, so that an archive it refuses is refused here too.
    bool reads_into(lump_kind) const override { return true; }

    status visit(block_pass& pass, const lump_header& lump) override {
        const colour_index_bytes indices = colour_indices_of(kind_of(lump.name), lump.size);
        if (!indices.any) return pass_over(pass, byte_count(lump.size));
        return take_indices(pass, indices, [&](std::span<unsigned char> run) {
            for (const unsigned char index : run) ++counts_[index];
        });
    }

  private:
    use_counts& counts_;
};

}  // namespace

status count_indices(block_pass& pass, use_counts& counts, lump_header& lump,
                     archive_progress* sizes) {
    count_visitor visitor(counts);
    const status s = walk_lumps(pass, visitor, lump, sizes);
    return s == status::archive_end ? status::ok : s;
}

}  // namespace zuk
