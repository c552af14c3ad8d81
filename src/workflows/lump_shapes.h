// The shape of a colour-index lump, which the archive does not store: its
// width comes from the user (--width NAME=W, a shapes file, --width W for
// every lump) or is guessed from the art itself.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "palette/dither_method.h"
#include "palette/palette.h"

namespace zuk {

inline constexpr std::uint32_t widest_lump = 4096;

struct named_width {
    std::string name;  // upper-cased
    std::uint32_t width;
    bool dither = true;  // false for "nodither" after the width: the dither leaves it to the table
    bool wrap = true;    // false for "nowrap": a tile dithered with edges, not as a torus
    std::optional<dither_method> method;  // "ordered" after the width
};

struct lump_shapes {
    std::vector<named_width> named;  // --width NAME=W in order, then the shapes file's lines
    std::uint32_t every = 0;         // --width W; 0 when not given
};

// The lines of a shapes file: "NAME WIDTH", then in any order "nodither"
// for a lump that a dithered remap leaves undithered, "nowrap" for a tile
// dithered with edges rather than as a torus, and "ordered" for a lump
// dithered by the ordered dither whatever --dither-method says; '#'
// starting a comment, blank lines allowed. On a bad line, `fault_line` is
// its number (from 1).
struct shapes_text_result {
    std::vector<named_width> widths;
    int fault_line = 0;
    std::string bad_width;  // the width at fault; empty when the line has no name and width
};
shapes_text_result parse_shapes_text(std::string_view text);

// The first line of `text`, without its LF, taken off the text: how a
// shapes file is read a line at a time.
std::string_view take_line(std::string_view& text);

// Reads the --width options and the --shapes file; prints the message of
// the first one at fault.
bool read_lump_shapes(const std::vector<std::string>& widths,
                      const std::optional<std::string>& shapes_file, lump_shapes& shapes);

struct lump_shape {
    std::uint32_t width;
    bool guessed;
    bool dither = true;                   // no named width for the lump says nodither
    bool wrap = true;                     // no named width for the lump says nowrap
    std::optional<dither_method> method;  // the first a named width gives
};

// The weighted distance between every two old colours, which the width
// guess looks up for each pixel: worked out once for a run.
struct old_colour_distances {
    explicit old_colour_distances(const palette& old_colours);
    palette colours;                    // the old colours themselves
    std::vector<std::int32_t> between;  // [a * 256 + b]
};

// The most of a lump the width guess looks at: 1 MiB, in three runs of a
// third of it from the lump's start, middle and end. A smaller lump is
// looked at whole.
inline constexpr std::size_t width_sample_bytes = std::size_t{1} << 20;
std::vector<std::span<const unsigned char>> width_sample(std::span<const unsigned char> indices);

// The width of the lump `name` (as the listing shows it, in any case): the
// first named width for it, else the width for every lump, else a guess from
// its indices (`indices` the first of them, `index_bytes` all of them).
lump_shape shape_of(const lump_shapes& shapes, std::string_view name,
                    std::span<const unsigned char> indices, std::size_t index_bytes,
                    const palette& old_colours);
// The same with the guess on runs of the lump (width_sample), each run
// looked at apart.
lump_shape shape_of(const lump_shapes& shapes, std::string_view name,
                    std::span<const std::span<const unsigned char>> sample, std::size_t index_bytes,
                    const old_colour_distances& distances);

// Among the widths W that divide the size, with W >= 4 and at least 4 rows,
// the one whose pixels differ least from the pixels W bytes later (the mean
// weighted distance of their old colours): the pixels below them when W is
// right. Only widths at which that pixel is nearer than the pixels W - 1 and
// W + 1 bytes later take part, when there are any: the pixel below is nearer
// than the two beside it, while at a wrong width the three lie side by side
// in a row, where a picture of level bands (a landscape, a sky) changes
// least. A tie goes to the shape nearest to a square, then to the wider.
// Scan-lined art (every other row darker) is read at its own width, not at
// twice it, where the pixel two rows down matches best: half the width is
// taken when its pixel below is nearer than the two beside it by at least
// a third of what the pixel below is nearer by at the width, and its rows
// take turns in tint (the mean step from an even row to the next against
// that from an odd one) by a tenth of what the pixel below costs over the
// pixel two rows down.
// With no width that divides the size, square_width.
std::uint32_t guess_width(std::span<const unsigned char> indices, std::size_t index_bytes,
                          const palette& old_colours);
// The same on runs of the lump's indices: a pixel is compared only with one
// of its own run.
std::uint32_t guess_width(std::span<const std::span<const unsigned char>> sample,
                          std::size_t index_bytes, const old_colour_distances& distances);

// How the guess sums the distances at a lag: from the colours' planes, three
// lags in a pass (lag_distances: colours within 0-63, as the data holds
// them), or by looking up each pair in the table of every two colours (any
// colours). Both give the same sums, and so the same width.
enum class lag_sums { planes, table };
std::uint32_t guess_width(std::span<const std::span<const unsigned char>> sample,
                          std::size_t index_bytes, const old_colour_distances& distances,
                          lag_sums sums);

// The width of a lump whose size no width fits: the square root when the
// size is a perfect square; otherwise the smallest divisor of the size above
// its square root, when that is less than twice the square root; otherwise
// 64, the last row left short.
std::uint32_t square_width(std::size_t bytes);

}  // namespace zuk
