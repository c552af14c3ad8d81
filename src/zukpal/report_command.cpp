#include <string>
#include <vector>

#include "console/exit_status.h"
#include "console/messages.h"
#include "io/file_name.h"
#include "pictures/png_image.h"
#include "pictures/report_picture.h"
#include "zukpal/commands.h"
#include "zukpal/outputs.h"
#include "zukpal/remap_options.h"
#include "zukpal/report_building.h"

namespace zuk {

int report_command(const command_line& line) {
    const char* archive = line.operands[0].c_str();
    const char* new_path = line.operands[1].c_str();
    const char* picture_path = line.png ? line.png->c_str() : nullptr;
    remap_choices choices;
    remap_inputs inputs;
    remap_report report;
    if (!build_report(line, inputs, choices, report)) return exit_failure;
    say::report_header();
    for (std::size_t i = 0; i < report.entries.size(); ++i) {
        say::report_row(static_cast<int>(i), report.entries[i], report.total_uses);
    }
    say::report_summary(report);
    if (picture_path == nullptr) return exit_success;
    const output_place place = look_at_output(picture_path);
    if (!may_write_picture(place, picture_path, archive, inputs.archive.identity, new_path,
                           inputs.palette_file.identity, line.force)) {
        return exit_failure;
    }
    const std::vector<std::uint8_t> png =
        encode_png(remap_picture(report, base_name(archive), base_name(new_path), remap_options_text(line)));
    if (png.empty() || !write_output(picture_path, place, png)) return exit_failure;
    say::wrote(picture_path);
    return exit_success;
}

}  // namespace zuk
