#include "archive/index_lump_samples.h"

#include <algorithm>

#include "archive/lump_data.h"
#include "archive/lump_handlers.h"
#include "archive/lump_walk.h"

namespace zuk {
namespace {

class sample_visitor final : public lump_visitor {
public:
    sample_visitor(const sample_request& request, index_samples& samples) : request_(request), samples_(samples) {}

    bool reads_into(lump_kind) const override { return true; }

    status visit(block_pass& pass, const lump_header& lump) override {
        std::size_t data = byte_count(lump.size);
        const lump_kind kind = kind_of(lump.name);
        const bool indices = kind == lump_kind::colour_index || kind == lump_kind::palette_index;
        if (!indices || (!request_.only.empty() && request_.only != lump.name)) return pass_over(pass, data);
        if (kind == lump_kind::palette_index) {
            if (const status s = pass_over(pass, pal_header_bytes); s != status::ok) return s;
            data -= pal_header_bytes;
        }
        ++samples_.found;
        if (samples_.found <= request_.skip || samples_.lumps.size() == request_.lumps) return pass_over(pass, data);
        index_lump_sample sample{lump.name, data, {}};
        const status s = take_runs(pass, data, [&](std::span<unsigned char> run) {
            const std::size_t room = request_.bytes - sample.first.size();
            const std::span<unsigned char> kept = run.first(std::min(room, run.size()));
            sample.first.insert(sample.first.end(), kept.begin(), kept.end());
        });
        samples_.lumps.push_back(std::move(sample));
        return s;
    }

private:
    const sample_request& request_;
    index_samples& samples_;
};

}  // namespace

status sample_index_lumps(block_pass& pass, const sample_request& request, index_samples& samples,
                          lump_header& lump) {
    sample_visitor visitor(request, samples);
    const status s = walk_lumps(pass, visitor, lump);
    return s == status::archive_end ? status::ok : s;
}

}  // namespace zuk
