// The one walk over the lumps of an archive. Each use of it (the rewrite, the
// old palette search, a listing, a count of colour indices) is a visitor that
// says what it does with a lump's data.
#pragma once

#include <cstddef>

#include "archive/lump_header.h"
#include "archive/status.h"

namespace zuk {

class archive_progress;
class block_pass;

// The fewest data bytes a lump of this kind holds: a palette block for a MAS
// lump, the header of a PAL lump, none for the others.
std::size_t minimum_data_bytes(lump_kind kind);

class lump_visitor {
  public:
    // Whether the visitor reads into lumps of this kind, so that the walk
    // first checks they hold that kind's fewest bytes.
    virtual bool reads_into(lump_kind kind) const = 0;
    // Takes the lump's data from the pass, or as much of it as it needs:
    // ok to go on with the next lump, done or a fault to end the walk.
    virtual status visit(block_pass& pass, const lump_header& lump) = 0;

  protected:
    ~lump_visitor() = default;
};

// Hands each lump to the visitor, in archive order. archive_end at the normal
// end of the archive; otherwise what ended the walk, with `lump` holding the
// header of the lump it ended in. A lump whose size reads below 0 is told to
// `sizes`, where one is given, which may end the walk with negative_size.
status walk_lumps(block_pass& pass, lump_visitor& visitor, lump_header& lump,
                  archive_progress* sizes = nullptr);

}  // namespace zuk
