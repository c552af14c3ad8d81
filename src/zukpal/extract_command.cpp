#include <filesystem>
#include <set>
#include <string>
#include <system_error>
#include <vector>

#include "archive/archive_file.h"
#include "console/console_progress.h"
#include "console/faults.h"
#include "archive/index_lump_samples.h"
#include "archive/lump_name.h"
#include "archive/palette_loading.h"
#include "console/exit_status.h"
#include "console/messages.h"
#include "io/block_pass.h"
#include "pictures/png_image.h"
#include "zukpal/commands.h"
#include "zukpal/lump_file_name.h"
#include "zukpal/lump_shapes.h"
#include "zukpal/outputs.h"

namespace zuk {
namespace {

// Every colour-index lump, whole, or the one named; prints the message of a fault.
bool read_index_lumps(const char* archive, const std::optional<std::string>& only,
                      index_samples& samples, archive_progress& progress) {
    sample_request request;
    request.lumps = only ? 1 : static_cast<std::size_t>(-1);
    request.bytes = static_cast<std::size_t>(-1);
    if (only) request.only = upper_cased(*only);
    return walk_archive(
        archive, [&](block_pass& pass, lump_header& lump) { return sample_index_lumps(pass, request, samples, lump); },
        progress);
}

enum class written { ok, too_short, failed };

// The lump as an indexed PNG file at `path`: its whole rows, the bytes after
// the last left out.
written write_lump(const index_lump_sample& lump, const lump_shape& shape, const palette& colours,
                   const archive_source& archive, const char* path, bool force) {
    const std::size_t rows = lump.index_bytes / shape.width;
    if (rows == 0) return written::too_short;
    say::lump_shape(lump.name.c_str(), shape.width, static_cast<std::uint32_t>(rows), shape.guessed);
    const std::size_t kept = rows * shape.width;
    if (kept < lump.index_bytes) say::left_out_bytes(lump.name.c_str(), lump.index_bytes - kept);
    const output_place place = look_at_output(path);
    if (output_is_input(place, path, archive.path, archive.identity) ||
        !may_replace(place, path, output_kind::png_image, force)) {
        return written::failed;
    }
    const std::vector<std::uint8_t> png = encode_indexed_png(
        shape.width, static_cast<std::uint32_t>(rows), std::span(lump.first).first(kept), colours);
    if (png.empty() || !write_output(path, place, png)) return written::failed;
    say::wrote(path);
    return written::ok;
}

}  // namespace

int extract_command(const command_line& line) {
    const char* archive = line.operands[0].c_str();
    const std::optional<std::string> only = line.all ? std::nullopt : std::optional(line.operands[1]);
    lump_shapes shapes;
    if (!read_lump_shapes(line.widths, line.shapes, shapes)) return exit_failure;
    archive_source source = open_archive_source(archive);
    console_progress progress = walk_progress(line);
    if (console_is_an_input(&source, nullptr, progress)) return exit_failure;
    palette colours{};
    index_samples samples;
    if (!load_old_palette(source, colours, progress) ||
        !read_index_lumps(archive, only, samples, progress))
        return exit_failure;
    if (samples.lumps.empty()) {
        say::no_index_lump(only ? only->c_str() : nullptr, archive);
        return exit_failure;
    }
    if (only) {
        const index_lump_sample& lump = samples.lumps.front();
        const lump_shape shape = shape_of(shapes, lump.name, lump.first, lump.index_bytes, colours);
        switch (write_lump(lump, shape, colours, source, line.operands[2].c_str(), line.force)) {
            case written::ok:
                return exit_success;
            case written::too_short:
                say::lump_smaller_than_row(lump.name.c_str(), lump.index_bytes, shape.width);
                return exit_failure;
            case written::failed:
                return exit_failure;
        }
    }
    const std::filesystem::path directory = *line.all;
    std::error_code error;
    std::filesystem::create_directories(directory, error);
    if (!std::filesystem::is_directory(directory, error)) {
        say::cannot_make_directory(line.all->c_str());
        return exit_failure;
    }
    std::set<std::string> taken;
    for (const index_lump_sample& lump : samples.lumps) {
        const lump_file file = lump_file_name(lump.stored, lump.position, taken);
        // Named as the user named the directory, and a '/', which Windows takes too.
        const bool ends_in_separator = line.all->ends_with('/') || line.all->ends_with('\\');
        const std::string path = *line.all + (ends_in_separator ? "" : "/") + file.name;
        switch (file.naming) {
            case file_naming::lump_name:
                break;
            case file_naming::unsafe:
                say::unsafe_lump_name(lump.stored.c_str(), file.name.c_str());
                break;
            case file_naming::repeated:
                say::repeated_lump_name(lump.stored.c_str(), file.name.c_str());
                break;
        }
        const lump_shape shape = shape_of(shapes, lump.name, lump.first, lump.index_bytes, colours);
        switch (write_lump(lump, shape, colours, source, path.c_str(), line.force)) {
            case written::ok:
                break;
            case written::too_short:
                say::short_lump_not_written(lump.name.c_str(), lump.index_bytes, shape.width);
                break;
            case written::failed:
                return exit_failure;
        }
    }
    return exit_success;
}

}  // namespace zuk
