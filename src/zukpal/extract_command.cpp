// zukpal extract: colour-index lumps out as indexed PNG files.
//
// extract --all walks the archive twice through the descriptor it was
// opened with. The first walk takes only the lumps' names and sizes, so
// that every file's name is known, and a damaged archive refused, before
// anything is written. The second hands each lump, as the walk comes to
// it, to a job that guesses its width and encodes it, on every processor
// the run is given; the files are written, and their lines told, in
// archive order. Only the lumps in flight are held. DIR is opened once, and
// every file is made in it, never through a link.
#include <algorithm>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "archive/archive_file.h"
#include "archive/index_lump_samples.h"
#include "archive/lump_name.h"
#include "archive/palette_loading.h"
#include "console/console.h"
#include "console/console_progress.h"
#include "console/exit_status.h"
#include "console/faults.h"
#include "console/messages.h"
#include "console/progress_line.h"
#include "io/block_pass.h"
#include "io/file_name.h"
#include "io/input_position.h"
#include "io/ordered_jobs.h"
#include "io/output_directory.h"
#include "io/processors.h"
#include "pictures/png_encoding.h"
#include "workflows/art_folder.h"
#include "workflows/lump_file_name.h"
#include "workflows/lump_shapes.h"
#include "workflows/outputs.h"
#include "workflows/picture_options.h"
#include "workflows/standard_operands.h"
#include "zukpal/commands.h"

namespace zuk {
namespace {

// Lumps in flight, encoded or being encoded and not yet written: at most two
// for each thread, and at most this many of their bytes (always at least one).
constexpr std::size_t bytes_in_flight = 32 * 1024 * 1024;

struct extract_choices {
    lump_shapes shapes;
    png_choices png;
};

// One lump, shaped and encoded: what its lines say and the file's bytes.
struct encoded_lump {
    std::string name;  // upper-cased
    std::size_t index_bytes = 0;
    lump_shape shape{1, false, true, true, {}};
    std::size_t rows = 0;
    std::vector<std::uint8_t> png;  // empty when it holds less than a row, or could not be encoded
    std::size_t taken = 0;          // the bytes the job holds, while it is in flight
    std::vector<unsigned char> tail;  // the bytes after the last whole row, when the lump was whole
};

// Guesses the lump's width, unless it is given, and encodes its whole rows,
// the bytes after the last left out. Runs on any thread: it prints nothing.
encoded_lump encode_lump(index_lump_sample& lump, const extract_choices& choices,
                         const palette& colours, const old_colour_distances& distances) {
    encoded_lump out;
    out.name = lump.name;
    out.index_bytes = lump.index_bytes;
    out.taken = lump.first.size();
    out.shape =
        shape_of(choices.shapes, lump.name, width_sample(lump.first), lump.index_bytes, distances);
    out.rows = lump.index_bytes / out.shape.width;
    const std::size_t kept = out.rows * out.shape.width;
    if (lump.first.size() == lump.index_bytes)
        out.tail.assign(lump.first.begin() + static_cast<std::ptrdiff_t>(kept), lump.first.end());
    if (out.rows == 0) return out;
    const std::span<const unsigned char> indices = std::span(lump.first).first(kept);
    out.png =
        encode_indexed_png(out.shape.width, static_cast<std::uint32_t>(out.rows), indices, colours,
                           choices.png.transparent, choose_encoding(indices, choices.png.level));
    return out;
}

// The lump's shape line (unless `shape` is unset), and how many bytes after
// its last row are left out.
void say_shape(const encoded_lump& lump, bool shape = true) {
    if (shape) {
        write_message(say::lump_shape(lump.name.c_str(), lump.shape.width,
                                      static_cast<std::uint32_t>(lump.rows), lump.shape.guessed));
    }
    const std::size_t kept = lump.rows * lump.shape.width;
    if (kept < lump.index_bytes)
        write_message(say::left_out_bytes(lump.name.c_str(), lump.index_bytes - kept));
}

// The one lump asked for, as the file `path`: an existing file is replaced
// only with --force; a device (/dev/stdout) is written in place.
bool write_lump_file(const encoded_lump& lump, const archive_source& archive,
                     const std::string& name, bool force) {
    say_shape(lump);
    const char* path = shown_operand(name);
    output_place place = look_at_output_operand(name);
    if (!write_fault(same_file_fault(place, path, archive.path, archive.identity))) return false;
    if (place.existing == existing_file::regular && !force) {
        write_message(say::already_exists(path));
        return false;
    }
    if (lump.png.empty()) return write_fault(status::write_error, {.output = path});
    if (!write_output(path, place, lump.png)) return false;
    write_message(say::wrote(path));
    return true;
}

// Walks the open archive again from its start: with the threads for its
// size, or on this thread alone, seeking over the lumps' data, for a walk
// that takes only their names and sizes.
bool walk_again(archive_source& source, const archive_walk& walk, archive_progress& progress,
                bool seeking = false) {
    std::FILE* file = source.file.get();
    if (!seek_input(file, 0)) return progress.ended(status::read_error, {.input = source.path});
    return walk_open_archive(file, source.path,
                             seeking ? pass_threads::none : threads_for_archive(file), walk,
                             progress);
}

// A file planned for a lump, before anything is written.
struct planned_file {
    std::size_t position = 0;  // among all the archive's lumps
    lump_file file;
    entry_kind occupant = entry_kind::none;  // what took the lump's own name, when it did
    std::string stored;                      // the lump's name as stored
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

// Every lump's file name, from the lumps' names and sizes alone: its own,
// numbered when that is no safe name or an earlier lump's, or when the
// folder holds something under it that is no file (a link, a folder, a
// device, a FIFO), which is never written through or replaced. A file of
// that name is replaced only with --force: without it, the first such file
// is named and nothing is written. An empty lump has no file. Prints the
// refusal; false then.
bool plan_files(const index_samples& lumps, const output_directory& folder,
                const archive_source& archive, bool force, std::vector<planned_file>& plan) {
    std::set<std::string> taken;
    std::string first_existing;
    for (const index_lump_sample& lump : lumps.lumps) {
        planned_file planned;
        planned.position = lump.position;
        planned.stored = lump.stored;
        planned.file = lump_file_name(lump.stored, lump.position, taken);
        if (lump.index_bytes > 0) {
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
                return write_fault(status::input_is_output,
                                   {.input = archive.path, .output = path.c_str()});
            }
            if (entry.kind == entry_kind::regular && !force && first_existing.empty())
                first_existing = path;
        }
        plan.push_back(std::move(planned));
    }
    // The shapes file beside the pictures, as any of them.
    const directory_entry notes = folder.look(std::string(folder_shapes_file));
    if (notes.kind != entry_kind::none && !force && first_existing.empty())
        first_existing = folder.path_of(std::string(folder_shapes_file));
    if (first_existing.empty()) return true;
    write_message(say::already_exists(first_existing.c_str()));
    return false;
}

void say_naming(const planned_file& planned, const output_directory& folder) {
    const char* name = planned.file.name.c_str();
    switch (planned.file.naming) {
        case file_naming::lump_name:
            break;
        case file_naming::unsafe:
            write_message(say::unsafe_lump_name(planned.stored.c_str(), name));
            break;
        case file_naming::repeated:
            write_message(say::repeated_lump_name(planned.stored.c_str(), name));
            break;
        case file_naming::occupied:
            write_message(say::occupied_lump_name(planned.stored.c_str(),
                                                  occupant_text(planned.occupant),
                                                  folder.path().c_str(), name));
            break;
    }
}

int extract_all(const command_line& line, const extract_choices& choices, archive_source& source,
                const palette& colours, unsigned processors, archive_progress& progress) {
    // The first walk: the names and sizes of the lumps, none of their bytes.
    sample_request names;
    names.lumps = static_cast<std::size_t>(-1);
    names.bytes = 0;
    index_samples lumps;
    if (!walk_again(
            source,
            [&](block_pass& pass, lump_header& lump) {
                return sample_index_lumps(pass, names, lumps, lump);
            },
            progress, true)) {
        return exit_failed;
    }
    if (lumps.lumps.empty()) {
        write_message(say::no_index_lump(nullptr, source.path));
        return exit_failed;
    }
    output_directory folder;
    if (!folder.open(line.all->c_str())) {
        write_message(
            say::cannot_make_directory(line.all->c_str(), failed_now(io_call::open).error));
        return exit_failed;
    }
    std::vector<planned_file> files;
    if (!plan_files(lumps, folder, source, line.force, files)) return exit_failed;
    const std::uint64_t lump_count = lumps.lumps.size();
    lumps.lumps.clear();

    // Each lump's lines with -v; without, a line on the terminal shows how
    // far the walk has got, and one line says what was written. What a
    // lump's file is named and what is left out of it are said always.
    const bool each_line = line.verbose;
    progress_line extracting("extracting", !each_line, size_of(source.file.get()), lump_count);
    std::size_t written = 0;
    const old_colour_distances distances(colours);
    ordered_jobs<encoded_lump> jobs(processors);
    const std::size_t most_jobs = 2 * std::max(processors, 1u);
    std::size_t held = 0;  // bytes of the lumps in flight
    std::size_t next_file = 0;
    bool failed = false;
    std::vector<folder_lump> extracted;  // for the shapes file
    // Writes the oldest lump in flight, with its lines.
    const auto write_oldest = [&] {
        encoded_lump done;
        if (!jobs.take(done)) return;
        held -= done.taken;
        extracting.advance(done.index_bytes);
        if (failed) return;
        // The archive read through the same descriptor holds the same lumps,
        // unless it was written into while it was read.
        if (next_file == files.size()) {
            failed = !write_fault(status::read_error, {.input = source.path});
            return;
        }
        const planned_file& file = files[next_file++];
        say_naming(file, folder);
        extracted.push_back({file.position, file.stored, done.rows > 0 ? file.file.name : "",
                             file.file.naming != file_naming::lump_name, done.shape.width,
                             std::move(done.tail)});
        if (done.rows == 0) {
            write_message(
                say::short_lump_not_written(done.name.c_str(), done.index_bytes, done.shape.width));
            return;
        }
        say_shape(done, each_line);
        if (done.png.empty()) {
            failed = !write_fault(status::write_error,
                                  {.output = folder.path_of(file.file.name).c_str()});
            return;
        }
        failed = !write_output_in(folder, file.file.name, line.force, done.png);
        if (failed) return;
        ++written;
        if (each_line) write_message(say::wrote(folder.path_of(file.file.name).c_str()));
    };
    const bool walked = walk_again(
        source,
        [&](block_pass& pass, lump_header& lump) {
            return each_index_lump(
                pass,
                [&](index_lump_sample& sample) {
                    while (jobs.waiting() > 0 && (jobs.waiting() >= most_jobs ||
                                                  held + sample.first.size() > bytes_in_flight)) {
                        write_oldest();
                    }
                    if (failed) return status::done;
                    held += sample.first.size();
                    jobs.give(
                        [&choices, &colours, &distances, taken = std::move(sample)]() mutable {
                            return encode_lump(taken, choices, colours, distances);
                        });
                    return status::ok;
                },
                lump);
        },
        progress);
    while (jobs.waiting() > 0) write_oldest();
    if (!walked || failed) return exit_failed;
    // Last, the shapes file: the widths, and for insert --all what no picture holds.
    const std::string notes = folder_shapes_text(base_name(source.path), extracted);
    const std::string notes_file(folder_shapes_file);
    if (!write_output_in(folder, notes_file, line.force,
                         {reinterpret_cast<const std::uint8_t*>(notes.data()), notes.size()}))
        return exit_failed;
    ++written;
    if (each_line) write_message(say::wrote(folder.path_of(notes_file).c_str()));
    if (!each_line) write_message(say::wrote_files(written, folder.path().c_str()));
    return exit_success;
}

}  // namespace

int extract_command(const command_line& line) { return extract_command(line, usable_processors()); }

int extract_command(const command_line& line, unsigned processors) {
    extract_choices choices;
    if (!read_lump_shapes(line.widths, line.shapes, choices.shapes) ||
        !read_png_choices(line, choices.png)) {
        return exit_failed;
    }
    if (line.all && is_standard(*line.all)) {
        write_message(say::folder_is_standard_output("--all"));
        return exit_failed;
    }
    archive_source source = open_archive_operand(line.operands[0]);
    console_progress progress = walk_progress(line);
    if (archive_refused(source, "extract") ||
        console_is_archive_or_palette(&source, nullptr, progress))
        return exit_failed;
    palette colours{};
    if (!load_old_palette(source, colours, progress)) return exit_failed;
    if (line.all) return extract_all(line, choices, source, colours, processors, progress);

    sample_request request;
    request.lumps = 1;
    request.bytes = static_cast<std::size_t>(-1);
    request.only = upper_cased(line.operands[1]);
    index_samples samples;
    if (!walk_again(
            source,
            [&](block_pass& pass, lump_header& lump) {
                return sample_index_lumps(pass, request, samples, lump);
            },
            progress)) {
        return exit_failed;
    }
    if (samples.lumps.empty()) {
        write_message(say::no_index_lump(line.operands[1].c_str(), source.path));
        return exit_failed;
    }
    const encoded_lump lump =
        encode_lump(samples.lumps.front(), choices, colours, old_colour_distances(colours));
    if (lump.rows == 0) {
        write_message(
            say::lump_smaller_than_row(lump.name.c_str(), lump.index_bytes, lump.shape.width));
        return exit_failed;
    }
    return write_lump_file(lump, source, line.operands[2], line.force) ? exit_success : exit_failed;
}

}  // namespace zuk
