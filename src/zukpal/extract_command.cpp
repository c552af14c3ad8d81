#include <set>
#include <string>
#include <vector>

#include "archive/archive_file.h"
#include "archive/index_lump_samples.h"
#include "archive/lump_name.h"
#include "archive/palette_loading.h"
#include "console/console_progress.h"
#include "console/exit_status.h"
#include "console/faults.h"
#include "console/messages.h"
#include "io/block_pass.h"
#include "io/output_directory.h"
#include "pictures/png_image.h"
#include "zukpal/commands.h"
#include "zukpal/lump_file_name.h"
#include "zukpal/lump_shapes.h"
#include "zukpal/outputs.h"

namespace zuk {
namespace {

// Every colour-index lump, whole, or the one named; prints the message of a fault.
bool read_index_lumps(const archive_source& archive, const std::optional<std::string>& only,
                      index_samples& samples, archive_progress& progress) {
    sample_request request;
    request.lumps = only ? 1 : static_cast<std::size_t>(-1);
    request.bytes = static_cast<std::size_t>(-1);
    if (only) request.only = upper_cased(*only);
    return walk_archive_again(
        archive.file.get(), archive.path,
        [&](block_pass& pass, lump_header& lump) {
            return sample_index_lumps(pass, request, samples, lump);
        },
        progress);
}

enum class written { ok, too_short, failed };

// The whole rows of the lump as an indexed PNG file; empty when it could
// not be encoded.
std::vector<std::uint8_t> lump_png(const index_lump_sample& lump, std::uint32_t width,
                                   const palette& colours) {
    const std::size_t rows = lump.index_bytes / width;
    return encode_indexed_png(width, static_cast<std::uint32_t>(rows),
                              std::span(lump.first).first(rows * width), colours);
}

// The lump's shape line, and how many bytes after its last row are left out.
void say_shape(const index_lump_sample& lump, const lump_shape& shape) {
    const std::size_t rows = lump.index_bytes / shape.width;
    say::lump_shape(lump.name.c_str(), shape.width, static_cast<std::uint32_t>(rows),
                    shape.guessed);
    const std::size_t kept = rows * shape.width;
    if (kept < lump.index_bytes) say::left_out_bytes(lump.name.c_str(), lump.index_bytes - kept);
}

// The one lump asked for, as the file `path`: an existing file is replaced
// only with --force; a device (/dev/stdout) is written in place.
written write_lump(const index_lump_sample& lump, const lump_shape& shape, const palette& colours,
                   const archive_source& archive, const char* path, bool force) {
    if (lump.index_bytes / shape.width == 0) return written::too_short;
    say_shape(lump, shape);
    output_place place = look_at_output(path);
    if (output_is_input(place, path, archive.path, archive.identity)) return written::failed;
    if (place.existing == existing_file::regular && !force) {
        say::already_exists(path);
        return written::failed;
    }
    const std::vector<std::uint8_t> png = lump_png(lump, shape.width, colours);
    if (png.empty() || !write_output(path, place, png)) return written::failed;
    say::wrote(path);
    return written::ok;
}

// Where each lump goes in the folder, its name chosen and checked before
// the first file is written.
struct planned_file {
    lump_shape shape;
    bool written = false;  // the lump has a whole row
    lump_file file;
    entry_kind occupant = entry_kind::none;  // what took the lump's own name, when it did
};

const char* occupant_text(entry_kind kind) {
    switch (kind) {
        case entry_kind::link:
            return "a symbolic link";
        case entry_kind::folder:
            return "a folder";
        case entry_kind::device:
            return "a device";
        case entry_kind::fifo:
            return "a FIFO";
        case entry_kind::none:
        case entry_kind::regular:
        case entry_kind::other:
            break;
    }
    return "something that is no file";
}

// Every lump's file name: its own, numbered when that is no safe name or an
// earlier lump's, or when the folder holds something under it that is no
// file (a link, a folder, a device, a FIFO), which is never written through
// or replaced. A file of that name is replaced only with --force: without
// it, the first such file is named and nothing is written. Prints the
// refusal; false then.
bool plan_files(const index_samples& samples, const lump_shapes& shapes, const palette& colours,
                const output_directory& folder, const archive_source& archive, bool force,
                std::vector<planned_file>& plan) {
    std::set<std::string> taken;
    std::string first_existing;
    for (const index_lump_sample& lump : samples.lumps) {
        planned_file planned;
        planned.shape = shape_of(shapes, lump.name, lump.first, lump.index_bytes, colours);
        planned.written = lump.index_bytes / planned.shape.width > 0;
        planned.file = lump_file_name(lump.stored, lump.position, taken);
        if (planned.written) {
            directory_entry entry = folder.look(planned.file.name);
            while (entry.kind != entry_kind::none && entry.kind != entry_kind::regular) {
                if (planned.file.naming == file_naming::lump_name) {
                    planned.file.naming = file_naming::occupied;
                    planned.occupant = entry.kind;
                }
                planned.file.name = numbered_file_name(lump.position, taken);
                entry = folder.look(planned.file.name);
            }
            const std::string path = folder.path_of(planned.file.name);
            if (same_file(entry.identity, archive.identity)) {
                return report(status::input_is_output,
                              {.input = archive.path, .output = path.c_str()});
            }
            if (entry.kind == entry_kind::regular && !force && first_existing.empty())
                first_existing = path;
        }
        plan.push_back(std::move(planned));
    }
    if (first_existing.empty()) return true;
    say::already_exists(first_existing.c_str());
    return false;
}

void say_naming(const index_lump_sample& lump, const planned_file& planned,
                const output_directory& folder) {
    switch (planned.file.naming) {
        case file_naming::lump_name:
            break;
        case file_naming::unsafe:
            say::unsafe_lump_name(lump.stored.c_str(), planned.file.name.c_str());
            break;
        case file_naming::repeated:
            say::repeated_lump_name(lump.stored.c_str(), planned.file.name.c_str());
            break;
        case file_naming::occupied:
            say::occupied_lump_name(lump.stored.c_str(), occupant_text(planned.occupant),
                                    folder.path().c_str(), planned.file.name.c_str());
            break;
    }
}

// Every lump into the folder, as planned.
bool write_lumps(const index_samples& samples, const std::vector<planned_file>& plan,
                 const palette& colours, const output_directory& folder, bool force) {
    for (std::size_t i = 0; i < plan.size(); ++i) {
        const index_lump_sample& lump = samples.lumps[i];
        const planned_file& planned = plan[i];
        say_naming(lump, planned, folder);
        if (!planned.written) {
            say::short_lump_not_written(lump.name.c_str(), lump.index_bytes, planned.shape.width);
            continue;
        }
        say_shape(lump, planned.shape);
        const std::vector<std::uint8_t> png = lump_png(lump, planned.shape.width, colours);
        if (png.empty() || !write_output_in(folder, planned.file.name, force, png)) return false;
        say::wrote(folder.path_of(planned.file.name).c_str());
    }
    return true;
}

}  // namespace

int extract_command(const command_line& line) {
    const char* archive = line.operands[0].c_str();
    const std::optional<std::string> only =
        line.all ? std::nullopt : std::optional(line.operands[1]);
    lump_shapes shapes;
    if (!read_lump_shapes(line.widths, line.shapes, shapes)) return exit_failure;
    archive_source source = open_archive_source(archive);
    console_progress progress = walk_progress(line);
    if (console_is_an_input(&source, nullptr, progress)) return exit_failure;
    palette colours{};
    index_samples samples;
    if (!load_old_palette(source, colours, progress) ||
        !read_index_lumps(source, only, samples, progress)) {
        return exit_failure;
    }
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
    output_directory folder;
    if (!folder.open(line.all->c_str())) {
        say::cannot_make_directory(line.all->c_str());
        return exit_failure;
    }
    std::vector<planned_file> plan;
    if (!plan_files(samples, shapes, colours, folder, source, line.force, plan) ||
        !write_lumps(samples, plan, colours, folder, line.force)) {
        return exit_failure;
    }
    return exit_success;
}

}  // namespace zuk
