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
        std::size_t data = byte_count(lump.size);
        switch (kind_of(lump.name)) {
            case lump_kind::palette_index:
                if (const status s = pass_over(pass, pal_header_bytes); s != status::ok) return s;
                data -= pal_header_bytes;
                break;
            case lump_kind::colour_index:
                break;
            case lump_kind::master_palette:
            case lump_kind::other:
                return pass_over(pass, data);
        }
        return take_runs(pass, data, [&](std::span<unsigned char> run) {
            for (const unsigned char index : run) ++counts_[index];
        });
    }

private:
    use_counts& counts_;
};

}  // namespace

status count_indices(block_pass& pass, use_counts& counts, lump_header& lump) {
    count_visitor visitor(counts);
    const status s = walk_lumps(pass, visitor, lump);
    return s == status::archive_end ? status::ok : s;
}

}  // namespace zuk
