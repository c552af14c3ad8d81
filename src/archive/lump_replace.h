// An archive with one lump's data replaced, or with a lump added at its end:
// how new art goes in. Every other byte stays where and what it was, but the
// colours of the MAS lumps when a new palette is given for them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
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
