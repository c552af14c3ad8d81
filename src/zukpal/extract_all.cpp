#include "zukpal/extract_all.h"

#include <algorithm>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/exit_status.h"
#include "console/faults.h"
#include "console/messages.h"
#include "console/progress_line.h"
#include "io/block_pass.h"
#include "io/file_name.h"
#include "io/ordered_jobs.h"
#include "io/output_directory.h"
#include "workflows/art_folder.h"
#include "workflows/outputs.h"
#include "zukpal/extract_plan.h"

namespace zuk {
namespace {

// Lumps in flight, encoded or being encoded and not yet written: at most two
// for each thread, and at most this many of their bytes (always at least one).
constexpr std::size_t bytes_in_flight = 32 * 1024 * 1024;

}  // namespace

int extract_all(const command_line& line, const extract_choices& choices, archive_source& source,
                const palette& colours, unsigned processors, archive_progress& progress) {
    // The first walk: the names and sizes of the lumps, none of their bytes.
    sample_request names;
    names.lumps = static_cast<std::size_t>(-1);
    names.bytes = 0;
    index_samples lumps;
    if (!take_index_lumps(source, names, nullptr, lumps, progress, true)) return exit_failed;
    output_directory folder;
    io_failure opening;
    if (!folder.open(line.all->c_str(), opening)) {
        write_message(say::cannot_make_directory(line.all->c_str(), opening.error));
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

}  // namespace zuk
