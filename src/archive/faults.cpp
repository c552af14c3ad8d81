#include "archive/faults.h"

#include "console/messages.h"

namespace zuk {

bool report(status result, const fault_site& site) {
    // No default: a new status without a message is a compiler warning.
    switch (result) {
        case status::ok:
        case status::archive_end:
        case status::done:
            return true;
        case status::name_too_long:
            say::lump_name_too_long();
            break;
        case status::cut_short:
            say::lump_cut_short(site.lump);
            break;
        case status::too_small:
            say::lump_too_small(site.lump);
            break;
        case status::cannot_open_mas_file:
            say::cannot_open_mas_file(site.palette);
            break;
        case status::cannot_read_mas_file:
            say::cannot_read_mas_file(site.palette);
            break;
        case status::mas_file_is_gimp:
            say::mas_file_is_other_kind(site.palette, "a GIMP palette");
            break;
        case status::mas_file_is_jasc:
            say::mas_file_is_other_kind(site.palette, "a JASC-PAL palette");
            break;
        case status::mas_file_is_png:
            say::mas_file_is_other_kind(site.palette, "a PNG image");
            break;
        case status::mas_file_too_short:
            say::mas_file_too_short(site.palette);
            break;
        case status::mas_file_not_six_bit:
            say::mas_file_above_six_bits(site.palette, site.number);
            break;
        case status::cannot_open_input_file:
            say::cannot_open_input_file(site.input);
            break;
        case status::input_not_regular:
            say::input_not_regular(site.input);
            break;
        case status::read_error:
            say::cannot_read_input_file(site.input);
            break;
        case status::no_master_palette:
            say::no_mas_lump(site.input);
            break;
        case status::input_is_output:
            say::same_file(site.input, site.output);
            break;
        case status::mas_file_is_output:
            say::mas_file_is_output(site.palette, site.output);
            break;
        case status::output_is_console:
            say::output_is_standard_output(site.output);
            break;
        case status::cannot_open_output_file:
            say::cannot_open_output_file(site.output);
            break;
        case status::write_error:
            say::cannot_write_output_file(site.output);
            break;
        case status::input_is_console:
            say::console_is_input("input file", site.input);
            break;
        case status::mas_file_is_console:
            say::console_is_input("MAS file", site.palette);
            break;
        case status::mas_file_is_input:
            say::mas_file_is_input(site.palette, site.input);
            break;
    }
    return false;
}

}  // namespace zuk
