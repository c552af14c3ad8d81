// --tables translate|rekey[=NAMES]: whether the remap re-keys the PAL lumps
// that are light tables, and the report's lines about them.
#pragma once

#include <string>
#include <vector>

#include "archive/light_tables.h"
#include "palette/bestfit.h"
#include "palette/remap_report.h"
#include "workflows/command_line.h"

namespace zuk {

struct table_request {
    bool rekey = false;
    std::vector<std::string> names;  // upper-cased; none: every PAL lump of whole rows
};

// Reads --tables; prints the message when it is at fault.
bool read_table_request(const command_line& line, table_request& tables);

// What the rewrite re-keys, and how, for these palettes and choices.
rewrite_tables rewrite_tables_of(const table_request& tables, const palette& old_colours,
                                 const palette& new_colours, const remap_choices& choices);

// The report's lines about the archive's PAL lumps: each light table with
// its rows and the mean dE00 of the shades it gives the art, translated
// and re-keyed, and whether the remap re-keys it; with --tables rekey, the
// PAL lumps of no whole rows, which stay translated. Nothing when there is
// nothing to say.
void say_light_tables(const light_table_samples& samples, const table_request& tables,
                      const palette& old_colours, const palette& new_colours,
                      const remap_choices& choices, const use_counts& uses);

}  // namespace zuk
