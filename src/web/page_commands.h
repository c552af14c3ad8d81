// The commands of the page's module. zukpal's own write every file the page
// offers the user, so that each is the file the command line writes; these
// answer what the page shows, as JSON text and RGBA pixels, from the same
// library code as zukpal's report and preview:
//
//   page-report ARCHIVE NEWPALETTE OUT.json [report's options]
//       the report: each row's cells as zukpal report prints them, the
//       figures behind them, the lists as read, the new palette's colours,
//       the summary and the padding's cost as report prints them
//   page-report-again ARCHIVE NEWPALETTE OUT.json USES [report's options]
//       the same with the archive's counts as page-index gave them (USES:
//       256 counts of 8 bytes, least significant first), not walked again
//   page-index ARCHIVE OUT.json OUT.bin
//       one walk over the whole archive: its own palette, its lumps by kind,
//       the uses of each index in the whole archive, as report counts them;
//       and a record of each colour-index lump, where its header is, its
//       name, size and kind, and the indices it uses (see page_index.cpp)
//   page-extract-zip ARCHIVE OUT.zip [--width [NAME=]W]... [--shapes FILE]
//                    [--transparent I] [--png-level L]
//       zukpal extract ARCHIVE --all into a folder of the module's memory,
//       named as OUT.zip is, then that folder as OUT.zip, each file stored
//       as it is (see zip_file.h)
//   page-lumps ARCHIVE OUT.json OUT.rgba --at OFFSETS [--width [NAME=]W]...
//              [--shapes FILE] [--transparent I]
//       the colour-index lumps whose headers begin at OFFSETS (0,1580,...,
//       from page-index), each read from there alone, each with its shape
//       and a thumbnail
//   page-lump ARCHIVE NEWPALETTE OUT.json OUT.rgba OUT.idx --lump NAME|--at OFFSET
//             [preview's options]
//       one lump's shape and mean dE00, its pixels before and after the
//       remap (dithered with --dither) and of each one's dE00, each pixel's
//       old index and then its new one (OUT.idx), the dE00 of each pair of
//       them, and the heat's legend; the archive is read only as far as that
//       lump, or, with --at, only that lump
//   page-art ARCHIVE OUT.json OUT.rgba OUT.idx --lump NAME|--at OFFSET [--rows N]
//            [--width [NAME=]W]... [--shapes FILE] [--transparent I]
//       the same before a new palette is chosen: its pixels and their
//       indices before
//
//   page-kinds OUT.json
//       the palette kinds: each one's name, its name in the usage text,
//       its files' endings, and the ending palette and export write it
//       under (null for a kind read only)
//
// Each prints what zukpal prints on the way (the palette's lines, the shape
// of each lump) and the message of any fault, and ends with zukpal's exit
// status.
#pragma once

#include <cstdint>
#include <span>

#include "workflows/command_line.h"

namespace zuk {

// What the page takes from zukpal's front end, which the page's module
// holds beside it: zukpal's commands, its usage and its messages for a
// command line's fault.
struct zukpal_front_end {
    int (*run)(int argc, char** argv);
    void (*say_usage)();
    int (*say_usage_fault)(const parse_result& parsed, const command_form* form);
};

// What a command of the page is given besides its command line: the
// offsets of --at, its form, and zukpal's front end.
struct page_call {
    std::span<const std::uint64_t> at;
    const command_form& form;
    const zukpal_front_end& zukpal;
};

// Runs a command of the page, or any of zukpal's.
int run_page(int argc, char** argv, const zukpal_front_end& zukpal);

}  // namespace zuk
