// What the rewrite does with the data of each kind of lump, and the reader of
// the palette block that begins a MAS lump. Each starts at the lump's first
// data byte; the walk has checked that the lump holds its kind's fewest bytes.
// Bytes are changed in place in the pass, so that each lump keeps its length.
#pragma once

#include <cstddef>
#include <cstdint>

#include "archive/index_translation.h"
#include "archive/lump_data.h"
#include "archive/lump_name.h"
#include "archive/progress.h"
#include "archive/status.h"
#include "palette/palette.h"

namespace zuk {

class block_pass;
struct lump_header;

// Bytes at the start of a PAL lump that are not colour indices.
inline constexpr std::size_t pal_header_bytes = 7;

// Where the colour indices of a lump lie in its data: `count` of them after
// `header` bytes that are not. Every byte of an MXS or TIL lump, a PAL
// lump's bytes after its header; a MAS lump and any other lump hold none.
// The one place that knows it: the rewrite, the count of the indices and
// the samples of the lumps all ask here.
struct colour_index_bytes {
    bool any = false;
    std::size_t header = 0;
    std::size_t count = 0;
};
colour_index_bytes colour_indices_of(lump_kind kind, std::int32_t size);

// Passes over the header of the indices and hands the indices to `use` in
// runs, as take_runs does.
template <typename Use>
status take_indices(block_pass& pass, const colour_index_bytes& indices, Use use) {
    if (const status s = pass_over(pass, indices.header); s != status::ok) return s;
    return take_runs(pass, indices.count, use);
}

// Tells the reading line, reads one palette block into `into` and passes
// over the rest of the `size` bytes.
status read_mas(block_pass& pass, std::int32_t size, palette& into, archive_progress& progress);

// The lump handlers, one for each kind of lump, as the rewrite calls them
// on the lump's data; each tells its line to `progress` first.

// mas: a MAS lump gets the colours of `colours` in place of its own, its header and tail kept.
status mas(block_pass& pass, std::int32_t size, const palette& colours, archive_progress& progress);

// mxs_and_til: every byte of an MXS or TIL lump is a colour index, translated through `table`.
status mxs_and_til(block_pass& pass, std::int32_t size, const index_table& table,
                   archive_progress& progress);

// pal: a PAL lump keeps its 7-byte header; the colour indices after it are translated.
status pal(block_pass& pass, std::int32_t size, const index_table& table,
           archive_progress& progress);

// other: any other lump is copied as it is.
status other(block_pass& pass, const lump_header& lump, archive_progress& progress);

}  // namespace zuk
