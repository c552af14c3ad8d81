#include "archive/archive_remap.h"

#include <cstdio>

#include "archive/archive_file.h"
#include "archive/faults.h"
#include "io/block_pass.h"
#include "io/same_file.h"

namespace zuk {

bool rewrite_archive_file(const remap_files& files, const std::function<status(block_pass&, lump_header&)>& rewrite,
                          const std::function<bool()>& may_open_output) {
    const fault_site site{.input = files.input, .palette = files.palette, .output = files.output};
    const file_handle input = open_archive(files.input);
    if (!input) return false;
    // Truncating the output must not destroy either input: the archive, or
    // the palette file it has just been read from; nor may the console's
    // lines go into it.
    if (same_file(files.input, files.output)) return report(status::input_is_output, site);
    if (same_file(files.palette, files.output)) return report(status::mas_file_is_output, site);
    if (is_standard_output(files.output)) return report(status::output_is_console, site);
    if (!may_open_output()) return false;
    std::FILE* output = std::fopen(files.output, "wb");
    if (output == nullptr) return report(status::cannot_open_output_file, site);
    status result;
    lump_header lump;
    {
        block_pass pass(input.get(), output, threads_for_archive(files.input));
        result = rewrite(pass, lump);
        if (!pass.finish() && result == status::ok) result = status::write_error;
    }
    // A close can succeed after an earlier flush failed, so both are checked.
    if (std::fclose(output) != 0 && result == status::ok) result = status::write_error;
    fault_site at = site;
    at.lump = lump.name;
    return report(result, at);
}

}  // namespace zuk
