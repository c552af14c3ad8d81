#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/console_progress.h"
#include "console/exit_status.h"
#include "console/faults.h"
#include "console/messages.h"
#include "io/file_name.h"
#include "palette/index_dither.h"
#include "pictures/png_encoding.h"
#include "pictures/preview_picture.h"
#include "workflows/dither_options.h"
#include "workflows/lump_shapes.h"
#include "workflows/new_palette.h"
#include "workflows/outputs.h"
#include "workflows/palette_filling.h"
#include "workflows/picture_options.h"
#include "workflows/preview_lumps.h"
#include "workflows/preview_sheet.h"
#include "workflows/remap_options.h"
#include "zukpal/command_table.h"
#include "zukpal/commands.h"

namespace zuk {

int preview_command(const command_line& line) {
    const char* archive = line.operands[0].c_str();
    const char* new_path = line.operands[1].c_str();
    if (!line.png) {
        write_message(say::needs_option("preview", "--png FILE"));
        say_command_usage("preview");
        return exit_failed;
    }
    console_progress progress = walk_progress(line);
    preview_setup setup;
    if (!set_up_preview(line, progress, setup)) return exit_failed;
    const palette& old_colours = setup.inputs.old_colours;
    const palette& new_colours = setup.inputs.new_colours;

    index_samples samples;
    if (!sample_preview_lumps(setup.inputs.archive, line, setup.asked, {}, samples, progress)) {
        return exit_failed;
    }
    const remap_table table = build_maptable(old_colours, new_colours, setup.choices);
    std::optional<index_dither> dithering;
    if (setup.dither.on)
        dithering.emplace(old_colours, new_colours, setup.choices, setup.dither.strength);
    std::optional<rewrite_tables> rekeyed;
    if (setup.tables.rekey)
        rekeyed = rewrite_tables_of(setup.tables, old_colours, new_colours, setup.choices);
    std::vector<preview_image> images = shaped_images(
        samples, setup.shapes, old_colours, new_colours, setup.asked.rows,
        remap_differences(old_colours, new_colours, table), setup.asked.drawing.transparent,
        setup.dither, dithering ? &*dithering : nullptr, rekeyed ? &*rekeyed : nullptr, &table);
    const int first = static_cast<int>(setup.asked.from);
    const int found = static_cast<int>(samples.found);
    std::string title = "Preview of " + base_name(archive) + " onto " + base_name(new_path) +
                        " by " + distance_title(setup.choices.distance);
    if (setup.dither.on) title += ", dithered " + dither_how(setup.dither);
    const std::string options = remap_options_text(line);
    if (!options.empty()) title += ", " + options;
    preview_options drawing = setup.asked.drawing;
    const sheet_plan plan = plan_sheet(images, title, first, found, drawing);
    if (!plan.fits) {
        const preview_image& alone = images.front();
        say_shape(alone);
        const int from_next = !line.lump && first < found ? first + 1 : 0;
        write_message(say::picture_too_large(plan.too_large.width, plan.too_large.height,
                                             plan.advice, alone.label.c_str(), plan.advised,
                                             from_next));
        return exit_failed;
    }
    drawing.scale = plan.scale;
    for (const preview_image& image : images) say_shape(image);
    const std::string note = sheet_note(images.size(), first, found);
    if (static_cast<int>(images.size()) < found)
        write_message(shown_lumps(images.size(), first, found));
    const bool written =
        write_picture(line, setup.inputs, picture_kind::sheet, setup.png_level, [&] {
            return draw_preview(images, old_colours, new_colours, table, title, note, drawing)
                .picture;
        });
    return written ? exit_success : exit_failed;
}

}  // namespace zuk
