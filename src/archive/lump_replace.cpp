#include "archive/lump_replace.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <optional>

#include "archive/lump_data.h"
#include "archive/lump_handlers.h"
#include "archive/lump_walk.h"
#include "archive/size_field.h"
#include "io/block_pass.h"
#include "io/checked_calls.h"
#include "io/input_position.h"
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
        if (kind_of(lump.name) == lump_kind::master_palette) {
            place_.palette_blocks.push_back(lump.offset + std::strlen(lump.name) + 1 +
                                            size_field_bytes);
        }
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

// The colour areas of the MAS lumps, to put in place as the bytes pass: an
// area at an offset of the archive, and its new bytes.
struct palette_patches {
    const std::vector<std::uint64_t>* blocks = nullptr;  // none when null
    palette_colour_area area{};

    // Puts every area that overlaps `run`, which lies at `at` in the archive.
    void apply(std::span<unsigned char> run, std::uint64_t at) const {
        if (blocks == nullptr) return;
        for (const std::uint64_t block : *blocks) {
            const std::uint64_t from = block + palette_header_bytes;
            const std::uint64_t to = from + area.size();
            if (to <= at || from >= at + run.size()) continue;
            const std::uint64_t start = std::max(from, at);
            const std::uint64_t end = std::min<std::uint64_t>(to, at + run.size());
            std::memcpy(run.data() + (start - at), area.data() + (start - from),
                        static_cast<std::size_t>(end - start));
        }
    }
};

// Passes `count` bytes of the archive, or to its end when `count` is none,
// from `start`, through a pass that writes them to `output`, the patches put
// in place on the way.
status copy_through(std::FILE* archive, std::FILE* output, pass_threads threads,
                    std::uint64_t start, std::optional<std::uint64_t> count,
                    const palette_patches& patches, io_failure& failure) {
    if (!seek_input(archive, start, &failure)) return status::read_error;
    block_pass pass(archive, output, threads);
    status s = status::ok;
    std::uint64_t at = start;
    std::uint64_t left = count ? *count : std::numeric_limits<std::uint64_t>::max();
    while (left > 0) {
        const std::span<unsigned char> run = pass.take(
            static_cast<std::size_t>(std::min<std::uint64_t>(left, block_pass::block_bytes)));
        if (run.empty()) {
            if (count) {
                s = short_read(pass);
            } else if (pass.read_failed()) {
                s = status::read_error;
            }
            break;
        }
        patches.apply(run, at);
        at += run.size();
        left -= run.size();
    }
    const bool finished = pass.finish();
    failure = pass.failure();
    return finished ? s : status::write_error;
}

// The bytes written to `output`, or false with the reason in `failure`.
bool put(std::FILE* output, std::span<const unsigned char> bytes, io_failure& failure) {
    return write_bytes(output, bytes.data(), bytes.size(), &failure);
}

bool put_size(std::FILE* output, std::size_t size, io_failure& failure) {
    unsigned char field[size_field_bytes];
    write_size(static_cast<std::int32_t>(size), field);
    return put(output, field, failure);
}

}  // namespace

status find_lump(block_pass& pass, const std::string& upper_name, lump_place& place,
                 lump_header& lump, std::size_t keep) {
    find_visitor visitor(upper_name, place, keep);
    const status s = walk_lumps(pass, visitor, lump);
    return s == status::archive_end ? status::ok : s;
}

namespace {

class plan_visitor final : public lump_visitor {
  public:
    explicit plan_visitor(lump_plan& plan) : plan_(plan) {}

    bool reads_into(lump_kind) const override { return true; }

    status visit(block_pass& pass, const lump_header& lump) override {
        const lump_kind kind = kind_of(lump.name);
        const std::size_t name_bytes = std::strlen(lump.name) + 1;
        if (kind == lump_kind::master_palette)
            plan_.palette_blocks.push_back(lump.offset + name_bytes + size_field_bytes);
        if (kind == lump_kind::colour_index || kind == lump_kind::palette_index) {
            plan_.lumps.push_back(
                {plan_.all_lumps, std::string(reinterpret_cast<const char*>(lump.stored)),
                 lump.name, kind, lump.offset + name_bytes, byte_count(lump.size)});
        }
        ++plan_.all_lumps;
        return pass_over(pass, byte_count(lump.size));
    }

  private:
    lump_plan& plan_;
};

// A stretch shorter than this goes through a pass of no threads: they would
// cost more to start than they save.
constexpr std::uint64_t threaded_stretch = 16 * 1024 * 1024;

}  // namespace

status plan_lumps(block_pass& pass, lump_plan& plan, lump_header& lump) {
    plan_visitor visitor(plan);
    const status s = walk_lumps(pass, visitor, lump);
    return s == status::archive_end ? status::ok : s;
}

struct lump_rewriter::state {
    palette_patches patches;
};

lump_rewriter::lump_rewriter(std::FILE* archive, std::FILE* output, pass_threads threads,
                             const std::vector<std::uint64_t>* palette_blocks,
                             const palette* colours)
    : archive_(archive), output_(output), threads_(threads), state_(std::make_unique<state>()) {
    if (colours != nullptr && palette_blocks != nullptr) {
        state_->patches.blocks = palette_blocks;
        state_->patches.area = encode_colours(*colours);
    }
}

lump_rewriter::~lump_rewriter() = default;

status lump_rewriter::replace(std::uint64_t size_at, std::size_t data_bytes, lump_kind kind,
                              std::span<const unsigned char> indices) {
    const std::uint64_t stretch = size_at - next_;
    if (const status s = copy_through(archive_, output_,
                                      stretch < threaded_stretch ? pass_threads::none : threads_,
                                      next_, stretch, state_->patches, failure_);
        s != status::ok) {
        return s;
    }
    const std::uint64_t data_at = size_at + size_field_bytes;
    unsigned char header[pal_header_bytes];
    const std::size_t header_bytes = kind == lump_kind::palette_index ? pal_header_bytes : 0;
    if (!seek_input(archive_, data_at, &failure_)) return status::read_error;
    io_failure read_failed;
    if (read_bytes(archive_, header, header_bytes, read_failed) != header_bytes) {
        if (!read_failed) return status::cut_short;
        failure_ = read_failed;
        return status::read_error;
    }
    if (!put_size(output_, header_bytes + indices.size(), failure_) ||
        !put(output_, std::span(header, header_bytes), failure_) ||
        !put(output_, indices, failure_)) {
        return status::write_error;
    }
    next_ = data_at + data_bytes;
    return status::ok;
}

status lump_rewriter::copy_rest() {
    return copy_through(archive_, output_, threads_, next_, std::nullopt, state_->patches,
                        failure_);
}

status lump_rewriter::add(const std::string& name, std::span<const unsigned char> indices) {
    const auto stored =
        std::span(reinterpret_cast<const unsigned char*>(name.c_str()), name.size() + 1);
    if (put(output_, stored, failure_) && put_size(output_, indices.size(), failure_) &&
        put(output_, indices, failure_))
        return status::ok;
    return status::write_error;
}

status write_with_lump(std::FILE* archive, std::FILE* output, pass_threads threads,
                       const lump_place& place, const std::string& name,
                       std::span<const unsigned char> indices, const palette* colours,
                       io_failure* failed) {
    lump_rewriter rewriter(archive, output, threads, &place.palette_blocks, colours);
    status s = status::ok;
    if (place.found) s = rewriter.replace(place.size_at, place.data_bytes, place.kind, indices);
    if (s == status::ok) s = rewriter.copy_rest();
    if (s == status::ok && !place.found) s = rewriter.add(name, indices);
    if (failed != nullptr) *failed = rewriter.failure();
    return s;
}

}  // namespace zuk
