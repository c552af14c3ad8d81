#include "archive/dithered_lumps.h"

#include <algorithm>
#include <cstring>
#include <mutex>

#include "archive/lump_data.h"
#include "io/block_pass.h"
#include "io/input_file.h"
#include "io/ordered_jobs.h"

namespace zuk {
namespace {

// A lump read and dithered, or one that could not be read whole.
struct dithered_indices {
    std::vector<unsigned char> indices;
    bool read = false;
};

// The dithers of the threads: each job takes one that is free, so that
// what a dither learns of the colours serves the next lumps.
class dither_pool {
  public:
    explicit dither_pool(const rewrite_dither& plan) : plan_(plan) {}

    std::unique_ptr<index_dither> take() {
        {
            const std::lock_guard lock(mutex_);
            if (!idle_.empty()) {
                std::unique_ptr<index_dither> dither = std::move(idle_.back());
                idle_.pop_back();
                return dither;
            }
        }
        return std::make_unique<index_dither>(plan_.old_colours, plan_.new_colours, plan_.choices,
                                              plan_.strength);
    }
    void give_back(std::unique_ptr<index_dither> dither) {
        const std::lock_guard lock(mutex_);
        idle_.push_back(std::move(dither));
    }

  private:
    const rewrite_dither& plan_;
    std::mutex mutex_;
    std::vector<std::unique_ptr<index_dither>> idle_;
};

}  // namespace

struct lump_dithering::state {
    state(std::FILE* file, const rewrite_dither& p)
        : archive(file), plan(p), pool(p), jobs(p.threads) {
        for (const dithered_lump& lump : plan.lumps) {
            if (lump.width > 0) dithered.push_back(&lump);
        }
    }

    // Reads the next lump to dither and gives it to a thread.
    void give_next() {
        const dithered_lump& lump = *dithered[given++];
        std::vector<unsigned char> indices(lump.bytes);
        io_failure failed;
        const bool read = read_at(archive, lump.offset, indices.data(), indices.size(), failed) ==
                              indices.size() &&
                          !failed;
        if (failed && !failure) failure = failed;
        jobs.give([this, &lump, read, indices = std::move(indices)]() mutable {
            dithered_indices done{std::move(indices), read};
            if (!read) return done;
            std::unique_ptr<index_dither> dither = pool.take();
            dither->lump(done.indices, lump.width, lump.how);
            pool.give_back(std::move(dither));
            return done;
        });
    }

    std::FILE* archive;
    const rewrite_dither& plan;
    std::vector<const dithered_lump*> dithered;
    std::size_t given = 0;
    io_failure failure;  // the first read that failed
    dither_pool pool;
    ordered_jobs<dithered_indices> jobs;  // last, so that its threads end first
};

lump_dithering::lump_dithering(std::FILE* archive, const rewrite_dither& plan)
    : state_(std::make_unique<state>(archive, plan)) {}

lump_dithering::~lump_dithering() = default;

const dithered_lump* lump_dithering::plan_of(std::size_t number) const {
    const std::vector<dithered_lump>& lumps = state_->plan.lumps;
    return number < lumps.size() && lumps[number].width > 0 ? &lumps[number] : nullptr;
}

io_failure lump_dithering::failure() const { return state_->failure; }

status lump_dithering::dither_next(block_pass& pass, std::size_t count) {
    state& s = *state_;
    const std::size_t ahead = std::max(1u, s.plan.threads);
    while (s.given < s.dithered.size() && s.jobs.waiting() < ahead) s.give_next();
    dithered_indices done;
    if (!s.jobs.take(done) || !done.read) return status::read_error;
    // The archive read by the pass holds the same lump, unless it was
    // written into while it was read.
    if (done.indices.size() != count) return status::read_error;
    std::size_t at = 0;
    while (at < count) {
        const std::span<unsigned char> run = pass.take(count - at);
        if (run.empty()) return short_read(pass);
        std::memcpy(run.data(), done.indices.data() + at, run.size());
        at += run.size();
    }
    return status::ok;
}

}  // namespace zuk
