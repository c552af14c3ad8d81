#include <filesystem>
#include <string>
#include <vector>

#include "archive/archive_file.h"
#include "archive/faults.h"
#include "archive/index_counts.h"
#include "archive/palette_loading.h"
#include "console/exit_status.h"
#include "console/messages.h"
#include "io/block_pass.h"
#include "palette/png_image.h"
#include "palette/remap_report.h"
#include "palette/report_picture.h"
#include "zukpal/commands.h"
#include "zukpal/new_palette.h"
#include "zukpal/outputs.h"
#include "zukpal/remap_options.h"

namespace zuk {
namespace {

// Counts the colour indices of the whole archive; prints the message of a fault.
bool count_archive(const char* archive, use_counts& counts) {
    const file_handle file = open_archive(archive);
    if (!file) return false;
    lump_header lump;
    status result;
    {
        block_pass pass(file.get(), nullptr, threads_for_archive(archive));
        result = count_indices(pass, counts, lump);
    }
    return report(result, {.input = archive, .lump = lump.name});
}

std::string file_name(const char* path) { return std::filesystem::path(path).filename().string(); }

}  // namespace

int report_command(const command_line& line) {
    const char* archive = line.operands[0].c_str();
    const char* new_path = line.operands[1].c_str();
    const char* picture_path = line.png ? line.png->c_str() : nullptr;
    remap_choices choices;
    if (!read_remap_choices(line, choices)) return exit_failure;
    palette new_colours{};
    palette old_colours{};
    use_counts counts{};
    if (!load_any_palette(new_path, new_colours, line.targets.has_value()) || !load_old_palette(archive, old_colours) ||
        !count_archive(archive, counts)) {
        return exit_failure;
    }
    const remap_report report =
        build_remap_report(old_colours, new_colours, chosen_colours(old_colours, new_colours, choices), counts,
                           choices.distance, choices.keep);
    say::report_header();
    for (std::size_t i = 0; i < report.entries.size(); ++i) {
        say::report_row(static_cast<int>(i), report.entries[i], report.total_uses);
    }
    say::report_summary(report);
    if (picture_path == nullptr) return exit_success;
    if (refuse_same_file(archive, picture_path) || refuse_same_file(new_path, picture_path) ||
        !may_overwrite(picture_path, output_kind::png_image, line.force)) {
        return exit_failure;
    }
    const std::vector<std::uint8_t> png = encode_png(remap_picture(report, file_name(archive), file_name(new_path), remap_options_text(line)));
    if (png.empty() || !write_output(picture_path, png)) return exit_failure;
    say::wrote(picture_path);
    return exit_success;
}

}  // namespace zuk
