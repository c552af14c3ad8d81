// An archive with one lump's data replaced, or with a lump added at its end:
// how new art goes in. Every other byte stays where and what it was, but the
// colours of the MAS lumps when a new palette is given for them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "archive/lump_header.h"
#include "archive/lump_name.h"
#include "archive/status.h"
#include "io/checked_calls.h"
#include "palette/palette.h"

namespace zuk {

class block_pass;
enum class pass_threads;

// Where a lump lies in an archive, and where its MAS lumps lie.
struct lump_place {
    bool found = false;
    lump_kind kind = lump_kind::other;
    std::uint64_t size_at = 0;                  // the offset of its size field
    std::size_t data_bytes = 0;                 // as its size field says
    std::vector<std::uint64_t> palette_blocks;  // the offset of every MAS lump's data
    std::vector<unsigned char> indices;         // its colour indices, when find_lump keeps them
};

// Walks the whole archive and finds the first lump whose upper-cased name is
// `upper_name`; keeps its colour indices when there are no more than `keep`.
// ok at the archive's normal end, found or not; on a fault `lump` holds the
// header of the lump it happened in.
status find_lump(block_pass& pass, const std::string& upper_name, lump_place& place,
                 lump_header& lump, std::size_t keep = 0);

// Every colour-index lump of an archive, and where its MAS lumps lie: what
// putting a folder of art back needs to know before it writes a byte.
struct planned_lump {
    std::size_t position = 0;  // among all the archive's lumps, from 0
    std::string stored;        // the name as stored
    std::string name;          // upper-cased
    lump_kind kind = lump_kind::colour_index;
    std::uint64_t size_at = 0;   // the offset of its size field
    std::size_t data_bytes = 0;  // as its size field says
};
struct lump_plan {
    std::vector<planned_lump> lumps;            // MXS, TIL and PAL, in archive order
    std::vector<std::uint64_t> palette_blocks;  // the offset of every MAS lump's data
    std::size_t all_lumps = 0;
};

// Walks the whole archive, as the rewrite would; ok at its normal end.
status plan_lumps(block_pass& pass, lump_plan& plan, lump_header& lump);

// The archive read from `archive` written to `output` as it goes, with the
// colour indices of lumps replaced, in archive order, and new lumps added
// at its end. The bytes between them go through block passes (moved by
// `threads` where a stretch is long), patched where they lie: with
// `colours`, every MAS lump at `palette_blocks` carries them. Each call
// says ok, or read_error, cut_short (the archive is shorter than when it
// was walked) or write_error, with the reason in failure().
class lump_rewriter {
  public:
    lump_rewriter(std::FILE* archive, std::FILE* output, pass_threads threads,
                  const std::vector<std::uint64_t>* palette_blocks = nullptr,
                  const palette* colours = nullptr);
    ~lump_rewriter();
    lump_rewriter(const lump_rewriter&) = delete;
    lump_rewriter& operator=(const lump_rewriter&) = delete;

    // The lump whose size field is at `size_at`, after the bytes before it:
    // its size field rewritten, a PAL lump's header kept, its indices these.
    status replace(std::uint64_t size_at, std::size_t data_bytes, lump_kind kind,
                   std::span<const unsigned char> indices);
    // The rest of the archive, after the last lump replaced.
    status copy_rest();
    // A new lump of this stored name, after copy_rest().
    status add(const std::string& name, std::span<const unsigned char> indices);
    io_failure failure() const { return failure_; }

  private:
    struct state;
    std::FILE* archive_;
    std::FILE* output_;
    pass_threads threads_;
    std::unique_ptr<state> state_;
    std::uint64_t next_ = 0;  // the first byte of the archive not yet written
    io_failure failure_;
};

// Writes the archive read from `archive` (from its start) to `output`, with
// the colour indices of the lump at `place` made `indices`: its size field
// rewritten, a PAL lump's header kept. When the lump was not found, a lump
// named `name` holding `indices` is added at the end. With `colours`, every
// MAS lump carries them, its header and tail kept, as the rewrite writes
// them. The bytes before and after the lump go through block passes moved
// by `threads`, patched where they lie; nothing of the archive is held but
// the blocks in flight. ok, or read_error, cut_short (the archive is shorter
// than when it was walked) or write_error, with the reason in `failure`.
status write_with_lump(std::FILE* archive, std::FILE* output, pass_threads threads,
                       const lump_place& place, const std::string& name,
                       std::span<const unsigned char> indices, const palette* colours = nullptr,
                       io_failure* failure = nullptr);

}  // namespace zuk
