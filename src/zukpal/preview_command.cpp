#include <filesystem>
#include <string>
#include <vector>

#include "archive/archive_file.h"
#include "archive/faults.h"
#include "archive/index_lump_samples.h"
#include "archive/lump_name.h"
#include "archive/palette_loading.h"
#include "console/exit_status.h"
#include "console/messages.h"
#include "io/block_pass.h"
#include "palette/png_image.h"
#include "palette/preview_picture.h"
#include "zukpal/commands.h"
#include "zukpal/lump_shapes.h"
#include "zukpal/new_palette.h"
#include "zukpal/outputs.h"
#include "zukpal/remap_options.h"

namespace zuk {
namespace {

// The most lumps a contact sheet shows.
constexpr std::size_t sheet_lumps = 64;

std::string file_name(const char* path) { return std::filesystem::path(path).filename().string(); }

}  // namespace

int preview_command(const command_line& line) {
    const char* archive = line.operands[0].c_str();
    const char* new_path = line.operands[1].c_str();
    if (!line.png) {
        say::zukpal_usage();
        return exit_failure;
    }
    const char* picture_path = line.png->c_str();
    remap_choices choices;
    shape_options shapes;
    if (!read_remap_choices(line, choices) || !read_shape_options(line, shapes)) return exit_failure;
    palette new_colours{};
    palette old_colours{};
    if (!load_any_palette(new_path, new_colours) || !load_old_palette(archive, old_colours)) return exit_failure;

    sample_request request;
    request.lumps = line.lump ? 1 : sheet_lumps;
    if (line.lump) request.only = upper_cased(*line.lump);
    index_samples samples;
    {
        const file_handle file = open_archive(archive);
        if (!file) return exit_failure;
        lump_header lump;
        block_pass pass(file.get(), nullptr, threads_for_archive(archive));
        if (!report(sample_index_lumps(pass, request, samples, lump), {.input = archive, .lump = lump.name})) {
            return exit_failure;
        }
    }
    if (samples.lumps.empty()) {
        say::no_index_lump(line.lump ? line.lump->c_str() : nullptr, archive);
        return exit_failure;
    }
    std::vector<preview_image> images;
    for (index_lump_sample& sample : samples.lumps) {
        const std::uint32_t w = shape_of(shapes, sample.name, sample.index_bytes).width;
        images.push_back({sample.name, std::move(sample.first), sample.index_bytes, w});
    }
    const std::string title =
        "Preview of " + file_name(archive) + " onto " + file_name(new_path) + " by " +
        distance_title(choices.distance) + ": before, and after the remap";
    const std::string note =
        samples.found > images.size()
            ? "showing the first " + std::to_string(images.size()) + " of " + std::to_string(samples.found) +
                  " colour-index lumps"
            : "showing " + std::to_string(images.size()) + (images.size() == 1 ? " colour-index lump" : " colour-index lumps");
    if (refuse_same_file(archive, picture_path) || refuse_same_file(new_path, picture_path) ||
        !may_overwrite(picture_path, output_kind::png_image, line.force)) {
        return exit_failure;
    }
    const preview drawn = draw_preview(images, old_colours, new_colours,
                                       chosen_colours(old_colours, new_colours, choices), title, note);
    const std::vector<std::uint8_t> png = encode_png(drawn.picture);
    if (png.empty() || !write_output(picture_path, png)) return exit_failure;
    say::wrote(picture_path);
    return exit_success;
}

}  // namespace zuk
