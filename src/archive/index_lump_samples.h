// The colour indices of an archive's colour-index lumps (MXS, TIL, and PAL
// after its header), in archive order, for drawing them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "archive/lump_header.h"
#include "archive/status.h"
#include "palette/remap_report.h"

namespace zuk {

class block_pass;

struct index_lump_sample {
    std::string name;                          // upper-cased, as the messages show it
    std::size_t index_bytes = 0;               // the lump's colour indices, all of them
    std::vector<unsigned char> first;          // the first of them, at most the limit
    std::string stored;                        // the name as stored
    std::size_t position = 0;                  // among all the archive's lumps, from 0
    lump_kind kind = lump_kind::colour_index;  // MXS and TIL, or PAL
    std::int32_t size = 0;                     // as its size field says
    use_counts uses{};                         // of each index among all of them, when asked for
    std::uint64_t offset = 0;                  // of the first colour index, in the archive
};

struct sample_request {
    std::string only;               // upper-cased; empty for every lump
    std::size_t skip = 0;           // matching lumps passed over before the first sampled
    std::size_t lumps = 64;         // the most lumps sampled
    std::size_t bytes = 512 * 512;  // the most indices kept of one lump
    // Ends the walk once the lumps are taken, so that `found` counts only
    // those up to them, and a fault after them goes unseen.
    bool stop_once_taken = false;
    bool count_uses = false;  // count each index among all of a lump's, kept or not
    // Count each index among every colour-index lump's, sampled or not, as
    // the report counts them: all_uses.
    bool count_all = false;
};

struct index_samples {
    std::vector<index_lump_sample> lumps;
    std::size_t found = 0;  // colour-index lumps that match, sampled or not
    // Every whole lump of the archive, by kind (lump_kind's values in order).
    std::size_t lumps_of_kind[4] = {};
    use_counts all_uses{};  // with count_all
};

// Walks the whole archive. ok at its normal end; on a fault `lump` holds the
// header of the lump it happened in.
status sample_index_lumps(block_pass& pass, const sample_request& request, index_samples& samples,
                          lump_header& lump);

// Takes the one colour-index lump whose header begins where the pass does,
// as sample_index_lumps takes a lump; done once it is taken. ok, with
// nothing taken, when there is no such lump there.
status sample_index_lump_here(block_pass& pass, const sample_request& request,
                              index_samples& samples, lump_header& lump);

}  // namespace zuk

namespace zuk {

// Walks the whole archive and hands each colour-index lump to `use`, with
// at most `keep` of its indices (all of them by default), as the walk comes
// to it: one lump is held at a time. A status other than ok from `use` ends
// the walk.
status each_index_lump(block_pass& pass, const std::function<status(index_lump_sample& lump)>& use,
                       lump_header& lump, std::size_t keep = SIZE_MAX);

}  // namespace zuk
