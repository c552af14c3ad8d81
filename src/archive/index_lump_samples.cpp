#include "archive/index_lump_samples.h"

#include <algorithm>

#include "archive/lump_data.h"
#include "archive/lump_handlers.h"
#include "archive/lump_walk.h"

namespace zuk {
namespace {

class sample_visitor final : public lump_visitor {
  public:
    sample_visitor(const sample_request& request, index_samples& samples)
        : request_(request), samples_(samples) {}

    bool reads_into(lump_kind) const override { return true; }

    status visit(block_pass& pass, const lump_header& lump) override {
        const std::size_t position = lumps_seen_++;
        const std::size_t data = byte_count(lump.size);
        const lump_kind kind = kind_of(lump.name);
        const colour_index_bytes indices = colour_indices_of(kind, lump.size);
        if (!indices.any) return counted(kind, pass_over(pass, data));
        const bool matches = request_.only.empty() || request_.only == lump.name;
        if (matches) ++samples_.found;
        if (!matches || samples_.found <= request_.skip ||
            samples_.lumps.size() == request_.lumps) {
            if (!request_.count_all) return counted(kind, pass_over(pass, data));
            return counted(kind, take_indices(pass, indices, [&](std::span<unsigned char> run) {
                               for (const unsigned char index : run) ++samples_.all_uses[index];
                           }));
        }
        index_lump_sample sample{
            lump.name, indices.count, {},       reinterpret_cast<const char*>(lump.stored),
            position,  kind,          lump.size};
        sample.offset = pass.position() + indices.header;
        // A lump of which nothing is kept or counted is passed over.
        const bool reads = request_.bytes > 0 || request_.count_uses || request_.count_all;
        const status s =
            !reads
                ? pass_over(pass, data)
                : take_indices(pass, indices, [&](std::span<unsigned char> run) {
                      const std::size_t room = request_.bytes - sample.first.size();
                      const std::span<unsigned char> kept = run.first(std::min(room, run.size()));
                      sample.first.insert(sample.first.end(), kept.begin(), kept.end());
                      if (request_.count_uses) {
                          for (const unsigned char index : run) ++sample.uses[index];
                      }
                      if (request_.count_all) {
                          for (const unsigned char index : run) ++samples_.all_uses[index];
                      }
                  });
        samples_.lumps.push_back(std::move(sample));
        if (s == status::ok && request_.stop_once_taken &&
            samples_.lumps.size() == request_.lumps) {
            counted(kind, s);
            return status::done;
        }
        return counted(kind, s);
    }

  private:
    // A lump is counted once it is whole.
    status counted(lump_kind kind, status s) {
        if (s == status::ok) ++samples_.lumps_of_kind[static_cast<int>(kind)];
        return s;
    }

    const sample_request& request_;
    index_samples& samples_;
    std::size_t lumps_seen_ = 0;
};

class each_visitor final : public lump_visitor {
  public:
    each_visitor(const std::function<status(index_lump_sample&)>& use, std::size_t keep)
        : use_(use), keep_(keep) {}

    bool reads_into(lump_kind) const override { return true; }

    status visit(block_pass& pass, const lump_header& lump) override {
        const std::size_t position = lumps_seen_++;
        const lump_kind kind = kind_of(lump.name);
        const colour_index_bytes indices = colour_indices_of(kind, lump.size);
        if (!indices.any) return pass_over(pass, byte_count(lump.size));
        index_lump_sample sample{
            lump.name, indices.count, {},       reinterpret_cast<const char*>(lump.stored),
            position,  kind,          lump.size};
        sample.offset = pass.position() + indices.header;
        sample.first.reserve(std::min(indices.count, keep_));
        const status s = take_indices(pass, indices, [&](std::span<unsigned char> run) {
            const std::size_t room = keep_ - sample.first.size();
            const std::span<unsigned char> kept = run.first(std::min(room, run.size()));
            sample.first.insert(sample.first.end(), kept.begin(), kept.end());
        });
        if (s != status::ok) return s;
        return use_(sample);
    }

  private:
    const std::function<status(index_lump_sample&)>& use_;
    std::size_t keep_;
    std::size_t lumps_seen_ = 0;
};

// Reads the first lump of the pass alone.
class first_lump_visitor final : public lump_visitor {
  public:
    explicit first_lump_visitor(lump_visitor& visitor) : visitor_(visitor) {}

    bool reads_into(lump_kind kind) const override { return visitor_.reads_into(kind); }

    status visit(block_pass& pass, const lump_header& lump) override {
        const status s = visitor_.visit(pass, lump);
        return s == status::ok ? status::done : s;
    }

  private:
    lump_visitor& visitor_;
};

}  // namespace

status sample_index_lump_here(block_pass& pass, const sample_request& request,
                              index_samples& samples, lump_header& lump) {
    sample_visitor visitor(request, samples);
    first_lump_visitor first(visitor);
    const status s = walk_lumps(pass, first, lump);
    return s == status::archive_end ? status::ok : s;
}

status each_index_lump(block_pass& pass, const std::function<status(index_lump_sample& lump)>& use,
                       lump_header& lump, std::size_t keep) {
    each_visitor visitor(use, keep);
    const status s = walk_lumps(pass, visitor, lump);
    return s == status::archive_end ? status::ok : s;
}

status sample_index_lumps(block_pass& pass, const sample_request& request, index_samples& samples,
                          lump_header& lump) {
    sample_visitor visitor(request, samples);
    const status s = walk_lumps(pass, visitor, lump);
    return s == status::archive_end ? status::ok : s;
}

}  // namespace zuk
