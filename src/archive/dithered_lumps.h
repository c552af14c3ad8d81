// The rewrite's dither of MXS and TIL lumps, on every processor: each lump
// to be dithered is read from the archive at its place, ahead of the
// rewrite, and dithered whole as a job of its own (io/ordered_jobs); the
// rewrite takes the dithered lumps back in archive order and writes each
// over the lump where its pass holds it. At most one lump for each thread
// is read ahead, so memory stays within the processors times the largest
// lump, and the bytes are the same for any number of threads.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

#include "archive/status.h"
#include "io/checked_calls.h"
#include "palette/bestfit.h"
#include "palette/index_dither.h"
#include "palette/palette.h"

namespace zuk {

class block_pass;

// How one MXS or TIL lump is remapped by the dither.
struct dithered_lump {
    std::uint64_t offset = 0;  // of its first index in the archive
    std::size_t bytes = 0;     // its indices
    std::uint32_t width = 0;   // 0: the remap table maps it, as without the dither
    lump_dither how;
};

// Which lumps the rewrite dithers, and how: every MXS and TIL lump, in
// archive order. PAL lumps are tables of indices, not pictures, and are
// never dithered.
struct rewrite_dither {
    const palette& old_colours;
    const palette& new_colours;
    remap_choices choices;
    double strength;
    std::vector<dithered_lump> lumps;
    unsigned threads = 1;  // 0 or 1: each lump dithered as the rewrite comes to it
};

class lump_dithering {
  public:
    // `archive` is read at the lumps' offsets, alongside the pass that reads
    // it from its start.
    lump_dithering(std::FILE* archive, const rewrite_dither& plan);
    ~lump_dithering();
    lump_dithering(const lump_dithering&) = delete;
    lump_dithering& operator=(const lump_dithering&) = delete;

    // The plan of MXS or TIL lump `number` (from 0, in archive order), or
    // null when the table maps it.
    const dithered_lump* plan_of(std::size_t number) const;

    // Replaces the next `count` indices of the pass, those of the next
    // dithered lump, with that lump dithered.
    status dither_next(block_pass& pass, std::size_t count);
    // Why a lump could not be read at its place, when one could not.
    io_failure failure() const;

  private:
    struct state;
    std::unique_ptr<state> state_;
};

}  // namespace zuk
