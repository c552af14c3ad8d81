// New art read from a PNG file onto the archive's palette as it is decoded,
// a row at a time, as insert takes it: each pixel to the nearest colour
// (or dithered), or, in a picture indexed on that very palette, its own
// index kept.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "palette/art_mapping.h"
#include "palette/index_list.h"
#include "palette/palette.h"
#include "palette/rgba_picture.h"
#include "pictures/png_decoding.h"
#include "workflows/command_line.h"

namespace zuk {

// insert's options for new art: --targets, --distance, --dither[=PERCENT]
// and --transparent, and the indices --keep lists; prints the message of
// the one at fault.
bool read_art_options(const command_line& line, art_options& options, index_set& kept);

// An indexed picture whose every PLTE entry is the colour the palette's
// entry of that index shows, as extract writes them: its indices stand for
// the palette's own.
bool is_on_palette(const png_header& header, const palette& colours);

// The art mapped onto the palette as it is decoded, a row at a time, an
// interlaced picture's a row of a pass at a time: only the lump it becomes
// is held. The dither needs the rows in order: an interlaced picture is
// then held whole and mapped at the end (finish()).
class art_rows final : public rgba_rows {
  public:
    art_rows(const palette& colours, const art_options& options)
        : colours_(colours), options_(options) {}

    bool begin(const png_header& header) override;
    bool row(std::uint32_t y, std::span<const std::uint8_t> rgba) override;
    bool indexed_row(std::uint32_t y, std::span<const std::uint8_t> rgba,
                     std::span<const std::uint8_t> given) override;
    bool pass_row(std::uint32_t y, std::uint32_t first_x, std::uint32_t step,
                  std::span<const std::uint8_t> rgba) override;
    // An interlaced picture held whole for the dither, mapped now.
    void finish();

    std::uint32_t width = 0, height = 0;
    std::vector<unsigned char> indices;
    // A transparent pixel with no index to give it, which stopped the mapping.
    std::optional<std::pair<std::uint32_t, std::uint32_t>> transparent_at;
    // Whether that is the first such pixel in reading order, or only the
    // first that an interlaced picture's passes came to.
    bool transparent_is_first = true;

  private:
    const palette& colours_;
    const art_options& options_;
    std::optional<art_mapper> mapper_;
    std::optional<rgba_picture> held_;
    std::vector<unsigned char> pass_indices_;
    bool on_this_palette_ = false;
};

}  // namespace zuk
