#include "workflows/table_options.h"

#include <algorithm>
#include <string_view>

#include "archive/lump_name.h"
#include "console/console.h"
#include "console/faults.h"
#include "console/messages.h"
#include "palette/light_table.h"

namespace zuk {

bool read_table_request(const command_line& line, table_request& tables) {
    if (!line.tables) return true;
    const std::string_view text = *line.tables;
    if (text == "translate") return true;
    if (text == "rekey") {
        tables.rekey = true;
        return true;
    }
    if (text.starts_with("rekey=") && text.size() > 6 &&
        parse_lump_names(text.substr(6), tables.names)) {
        tables.rekey = true;
        return true;
    }
    write_message(say::bad_tables(line.tables->c_str()));
    return false;
}

rewrite_tables rewrite_tables_of(const table_request& tables, const palette& old_colours,
                                 const palette& new_colours, const remap_choices& choices) {
    return {rekeyed_positions(old_colours, new_colours, choices), tables.names};
}

void say_light_tables(const light_table_samples& samples, const table_request& tables,
                      const palette& old_colours, const palette& new_colours,
                      const remap_choices& choices, const use_counts& uses) {
    const remap_table remap = build_maptable(old_colours, new_colours, choices);
    const table_key key = rekeyed_positions(old_colours, new_colours, choices);
    bool headed = false;
    const auto head = [&] {
        if (!headed) write_message(say::light_tables_heading());
        headed = true;
    };
    for (const light_table_sample& lump : samples.lumps) {
        if (lump.rows == 0) {
            if (!tables.rekey) continue;
            head();
            write_message(say::light_table_untouched(lump.name.c_str(), lump.index_bytes));
            continue;
        }
        head();
        const shade_figures shades =
            table_shades(lump.first_rows, old_colours, new_colours, remap, key, uses);
        const bool named =
            tables.names.empty() ||
            std::find(tables.names.begin(), tables.names.end(), lump.name) != tables.names.end();
        write_message(say::light_table(lump.name.c_str(), lump.rows,
                                       std::min(lump.rows, table_sample_rows), shades.translated,
                                       shades.rekeyed,
                                       !tables.rekey ? say::table_fate::could_rekey
                                       : named       ? say::table_fate::rekeyed
                                                     : say::table_fate::not_named));
    }
    const std::size_t more = samples.more_tables + (tables.rekey ? samples.more_others : 0);
    if (more > 0) {
        head();
        write_message(say::more_light_tables(more));
    }
}

}  // namespace zuk
