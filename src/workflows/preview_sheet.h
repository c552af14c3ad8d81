// How much of an archive one preview sheet draws: as many of its lumps, in
// archive order, as fit within the largest picture drawn, and at what
// scale; or, when not even the first fits, what would draw it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "console/faults.h"
#include "pictures/preview_picture.h"

namespace zuk {

// The largest picture drawn: its pixels are held in memory, three bytes each.
inline constexpr std::uint32_t longest_side = 16384;
inline constexpr std::uint64_t most_pixels = 32 * 1024 * 1024;

bool within_bound(const picture_size& size);

// The note under a sheet of `drawn` lumps from the `first` (counted from
// 1) of the `found` there are: how many it shows, and which --from shows
// the next ones when some are left out.
std::string sheet_note(std::size_t drawn, int first, int found);
// The console's line of the same when some are left out.
message shown_lumps(std::size_t drawn, int first, int found);

struct sheet_plan {
    bool fits = false;
    std::uint32_t scale = 0;
    // When even the first lump does not fit: the picture it alone would
    // make, and the option that would draw it, with the scale or the rows
    // that fit.
    picture_size too_large{};
    picture_advice advice = picture_advice::smaller_width;
    std::uint32_t advised = 0;
};

// Leaves in `images`, which holds one lump at least, the lumps the sheet
// draws: as many as fit at the scale given (drawing.scale), or at a scale of
// 1, which the default scale then raises as far as they still fit. When not
// even the first fits, `images` keeps that one.
sheet_plan plan_sheet(std::vector<preview_image>& images, const std::string& title, int first,
                      int found, const preview_options& drawing);

}  // namespace zuk
