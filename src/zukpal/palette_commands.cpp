#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "archive/palette_loading.h"
#include "console/exit_status.h"
#include "console/messages.h"
#include "palette/palette_block.h"
#include "palette/palette_formats.h"
#include "zukpal/commands.h"
#include "zukpal/new_palette.h"
#include "zukpal/outputs.h"

namespace zuk {
namespace {

// A file of exactly one palette block is a palette file; anything else is
// read as an archive, whose first MAS lump holds the palette.
bool load_export_source(const char* source, palette& colours) {
    std::error_code error;
    const auto size = std::filesystem::file_size(source, error);
    if (!error && size == palette_block_bytes) return load_new_palette(source, colours);
    return load_old_palette(source, colours);
}

}  // namespace

int import_command(const command_line& line) {
    const char* source = line.operands[0].c_str();
    const char* output = line.operands[1].c_str();
    import_result result;
    if (!read_palette_source(source, result)) return exit_failure;
    say_imported(source, result, false);
    if (refuse_same_file(source, output) || !may_overwrite(output, output_kind::mas_palette, line.force)) {
        return exit_failure;
    }
    // The header is seven zero bytes.
    std::vector<std::uint8_t> block(palette_header_bytes, 0);
    const palette_colour_area colours = encode_colours(result.colours);
    block.insert(block.end(), colours.begin(), colours.end());
    if (!write_output(output, block)) return exit_failure;
    say::wrote(output);
    return exit_success;
}

int export_command(const command_line& line) {
    const char* source = line.operands[0].c_str();
    const char* output = line.operands[1].c_str();
    palette colours{};
    if (!load_export_source(source, colours)) return exit_failure;
    if (const int entry = first_entry_above_six_bits(colours); entry >= 0) {
        say::palette_fault(source, import_fault::above_six_bits, 0, entry, "");
        return exit_failure;
    }
    if (refuse_same_file(source, output) || !may_overwrite(output, output_kind::gimp_palette, line.force)) {
        return exit_failure;
    }
    const std::string text = gimp_palette_text(colours, std::filesystem::path(source).stem().string());
    if (!write_output(output, {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()})) return exit_failure;
    say::exported(source, output);
    return exit_success;
}

}  // namespace zuk
