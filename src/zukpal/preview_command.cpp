#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "console/console_progress.h"
#include "console/exit_status.h"
#include "console/faults.h"
#include "console/messages.h"
#include "io/file_name.h"
#include "palette/index_dither.h"
#include "pictures/png_image.h"
#include "pictures/preview_picture.h"
#include "zukpal/commands.h"
#include "zukpal/dither_options.h"
#include "zukpal/lump_shapes.h"
#include "zukpal/new_palette.h"
#include "zukpal/palette_filling.h"
#include "zukpal/outputs.h"
#include "zukpal/preview_lumps.h"
#include "zukpal/remap_options.h"

namespace zuk {
namespace {

// The largest picture drawn: its pixels are held in memory, three bytes each.
constexpr std::uint32_t longest_side = 16384;
constexpr std::uint64_t most_pixels = 32 * 1024 * 1024;

bool within_bound(const picture_size& size) {
    return size.width <= longest_side && size.height <= longest_side &&
           std::uint64_t{size.width} * size.height <= most_pixels;
}

// The drawing options with the scale settled: the one given, or the default
// brought down, as far as 1, until the picture fits. Prints the message and
// returns false when it does not fit.
bool fit_scale(const std::vector<preview_image>& images, const std::string& title,
               const std::string& note, preview_options& drawing) {
    const bool scale_given = drawing.scale > 0;
    if (!scale_given) drawing.scale = default_scale(images);
    picture_size size = preview_size(images, title, note, drawing);
    while (!scale_given && drawing.scale > 1 && !within_bound(size)) {
        --drawing.scale;
        size = preview_size(images, title, note, drawing);
    }
    if (within_bound(size)) return true;
    say::picture_too_large(size.width, size.height);
    return false;
}

}  // namespace

int preview_command(const command_line& line) {
    const char* archive = line.operands[0].c_str();
    const char* new_path = line.operands[1].c_str();
    if (!line.png) {
        say::needs_option("preview", "--png FILE");
        return exit_failure;
    }
    const char* picture_path = line.png->c_str();
    console_progress progress = walk_progress(line);
    preview_setup setup;
    if (!set_up_preview(line, progress, setup)) return exit_failure;
    const remap_choices& choices = setup.choices;
    const preview_request& asked = setup.asked;
    const dither_request& dither = setup.dither;
    const remap_inputs& inputs = setup.inputs;
    const palette& old_colours = inputs.old_colours;
    const palette& new_colours = inputs.new_colours;

    index_samples samples;
    if (!sample_preview_lumps(archive, line, asked, {}, samples, progress)) return exit_failure;
    std::optional<index_dither> dithering;
    if (dither.on) dithering.emplace(old_colours, new_colours, choices, dither.strength);
    const std::vector<preview_image> images = shaped_images(
        samples, setup.shapes, old_colours, asked.rows, dither, dithering ? &*dithering : nullptr);
    const int first = static_cast<int>(asked.from);
    const int last = first + static_cast<int>(images.size()) - 1;
    const int found = static_cast<int>(samples.found);
    const int next = last < found ? last + 1 : 0;
    std::string note = images.size() == 1
                           ? "showing 1 colour-index lump"
                           : "showing " + std::to_string(images.size()) + " colour-index lumps";
    if (static_cast<int>(images.size()) < found) {
        note = say::lumps_shown_text(first, last, found, next);
        say::lumps_shown(first, last, found, next);
    }
    std::string title = "Preview of " + base_name(archive) + " onto " + base_name(new_path) +
                        " by " + distance_title(choices.distance);
    if (dither.on) title += ", dithered at " + std::to_string(dither.percent) + "%";
    const std::string options = remap_options_text(line);
    if (!options.empty()) title += ", " + options;
    preview_options drawing = asked.drawing;
    if (!fit_scale(images, title, note, drawing)) return exit_failure;
    const output_place place = look_at_output(picture_path);
    if (!may_write_picture(place, picture_path, archive, inputs.archive.identity, new_path,
                           inputs.palette_file.identity, line.force)) {
        return exit_failure;
    }
    const preview drawn =
        draw_preview(images, old_colours, new_colours,
                     build_maptable(old_colours, new_colours, choices), title, note, drawing);
    const std::vector<std::uint8_t> png = encode_png(drawn.picture);
    if (png.empty() || !write_output(picture_path, place, png)) return exit_failure;
    say::wrote(picture_path);
    return exit_success;
}

}  // namespace zuk
