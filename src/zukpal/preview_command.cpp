#include <charconv>
#include <string>
#include <vector>

#include "archive/archive_file.h"
#include "archive/faults.h"
#include "archive/index_lump_samples.h"
#include "archive/lump_name.h"
#include "console/exit_status.h"
#include "console/messages.h"
#include "io/block_pass.h"
#include "io/file_name.h"
#include "palette/png_image.h"
#include "palette/preview_picture.h"
#include "zukpal/commands.h"
#include "zukpal/new_palette.h"
#include "zukpal/outputs.h"
#include "zukpal/remap_options.h"

namespace zuk {
namespace {

// The most lumps a contact sheet shows.
constexpr std::size_t sheet_lumps = 64;
constexpr std::uint32_t widest = 4096;

bool read_width(const std::optional<std::string>& text, std::uint32_t& width) {
    if (!text) return true;
    const char* end = text->data() + text->size();
    const auto [rest, error] = std::from_chars(text->data(), end, width);
    if (error == std::errc() && rest == end && width >= 1 && width <= widest) return true;
    say::bad_width(text->c_str());
    return false;
}

std::string upper(const std::string& name) {
    std::string result = name;
    for (char& c : result) c = static_cast<char>(upper_case(static_cast<unsigned char>(c)));
    return result;
}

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
    std::uint32_t width = 0;
    if (!read_remap_choices(line, choices) || !read_width(line.width, width)) return exit_failure;
    remap_inputs inputs;
    if (!load_remap_inputs(archive, new_path, inputs)) return exit_failure;

    sample_request request;
    request.lumps = line.lump ? 1 : sheet_lumps;
    if (line.lump) request.only = upper(*line.lump);
    index_samples samples;
    {
        const file_handle file = open_archive(archive);
        if (!file) return exit_failure;
        lump_header lump;
        block_pass pass(file.get(), nullptr, threads_for_archive(file.get()));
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
        const std::uint32_t w = width > 0 ? width : guess_width(sample.index_bytes);
        images.push_back({sample.name, std::move(sample.first), sample.index_bytes, w});
    }
    const std::string title =
        "Preview of " + base_name(archive) + " onto " + base_name(new_path) + ": before, and after the remap";
    const std::string note =
        samples.found > images.size()
            ? "showing the first " + std::to_string(images.size()) + " of " + std::to_string(samples.found) +
                  " colour-index lumps"
            : "showing " + std::to_string(images.size()) + (images.size() == 1 ? " colour-index lump" : " colour-index lumps");
    // The size is known before a pixel is drawn: a sheet too large for any picture is refused.
    const picture_size size = measure_preview(images, title);
    if (!picture_fits(size.width, size.height)) {
        say::picture_too_large(size.width, size.height);
        return exit_failure;
    }
    const output_place place = look_at_output(picture_path);
    if (!may_write_picture(place, picture_path, archive, inputs.archive.identity, new_path,
                           inputs.palette_file.identity, line.force)) {
        return exit_failure;
    }
    const preview drawn = draw_preview(images, inputs.old_colours, inputs.new_colours,
                                       chosen_colours(inputs.old_colours, inputs.new_colours, choices), title, note);
    const std::vector<std::uint8_t> png = encode_png(drawn.picture);
    if (png.empty() || !write_output(picture_path, place, png)) return exit_failure;
    say::wrote(picture_path);
    return exit_success;
}

}  // namespace zuk
