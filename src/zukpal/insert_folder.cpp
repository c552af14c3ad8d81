// insert --all: a folder of pictures put back into the archive, as extract
// --all wrote it, in one pass of the archive. Every picture is matched to
// its lump before a byte is written: a lump's own file name, a numbered
// file by DIR/shapes.txt (or by its number when the file names none), and
// any other PNG file a new lump named by its stem. The pictures are then
// decoded onto the palette on every processor, a few at a time, and put in
// as the archive is copied, in its order; the new lumps go at its end.
// Nothing is written when any picture fails.
#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "archive/archive_file.h"
#include "archive/index_counts.h"
#include "archive/lump_handlers.h"
#include "archive/lump_name.h"
#include "archive/lump_replace.h"
#include "archive/palette_loading.h"
#include "console/console.h"
#include "console/console_progress.h"
#include "console/exit_status.h"
#include "console/faults.h"
#include "console/messages.h"
#include "console/progress_line.h"
#include "io/block_pass.h"
#include "io/checked_calls.h"
#include "io/folder_listing.h"
#include "io/input_file.h"
#include "io/input_position.h"
#include "io/ordered_jobs.h"
#include "io/processors.h"
#include "io/staged_output.h"
#include "io/whole_file.h"
#include "palette/art_mapping.h"
#include "palette/index_list.h"
#include "palette/palette_fill.h"
#include "pictures/png_decoding.h"
#include "workflows/art_folder.h"
#include "workflows/art_rows.h"
#include "workflows/lump_file_name.h"
#include "workflows/outputs.h"
#include "workflows/palette_filling.h"
#include "workflows/picture_options.h"
#include "workflows/standard_operands.h"
#include "zukpal/commands.h"

namespace zuk {
namespace {

// The pixels of the pictures decoded at once, each a byte once mapped.
constexpr std::uint64_t pixels_in_flight = 32 * 1024 * 1024;
// A picture this large is decoded alone, on every processor.
constexpr std::uint64_t large_picture = 8 * 1024 * 1024;
// The largest shapes file read.
constexpr std::size_t largest_notes = 64 * 1024 * 1024;

// A picture of the folder and the lump it goes into.
struct folder_picture {
    std::string file;  // its name in the folder
    std::string path;
    std::optional<std::size_t> lump;  // in lump_plan::lumps; none for a new lump
    std::string new_name;             // a new lump's name, the file's stem
};

bool ends_with_png(const std::string& file) {
    return file.size() > 4 && upper_cased(file.substr(file.size() - 4)) == ".PNG";
}

std::string path_in(const std::string& folder, const std::string& file) {
    return folder.ends_with('/') ? folder + file : folder + "/" + file;
}

// The position that a numbered file's name holds: lump-NNNN.png.
std::optional<std::size_t> numbered_position(const std::string& file) {
    constexpr std::string_view lead = "lump-";
    if (file.size() <= lead.size() + 4 || !file.starts_with(lead) || !ends_with_png(file))
        return std::nullopt;
    const std::string digits = file.substr(lead.size(), file.size() - lead.size() - 4);
    if (digits.size() < 4 || digits.size() > 12 ||
        !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    return static_cast<std::size_t>(std::stoull(digits));
}

// The lump at `position` among all the archive's, if it is one of the plan's.
std::optional<std::size_t> lump_at(const lump_plan& plan, std::size_t position) {
    const auto found = std::lower_bound(
        plan.lumps.begin(), plan.lumps.end(), position,
        [](const planned_lump& lump, std::size_t at) { return lump.position < at; });
    if (found == plan.lumps.end() || found->position != position) return std::nullopt;
    return static_cast<std::size_t>(found - plan.lumps.begin());
}

// The notes of DIR/shapes.txt, each checked against the archive; the tails
// by lump. Prints the fault.
bool read_notes(const std::string& folder, const std::vector<std::string>& files,
                const lump_plan& plan, const char* archive, folder_notes& notes,
                std::vector<std::vector<unsigned char>>& tails) {
    tails.assign(plan.lumps.size(), {});
    const std::string name(folder_shapes_file);
    if (!std::binary_search(files.begin(), files.end(), name)) return true;
    const std::string path = path_in(folder, name);
    std::vector<std::uint8_t> text;
    io_failure failure;
    const whole_read read = read_whole_file(path.c_str(), largest_notes, text, &failure);
    if (read != whole_read::ok) {
        write_message(
            say::read_fault(read, read_subject::shapes_file, path.c_str(), failure.error));
        return false;
    }
    notes = parse_folder_notes({reinterpret_cast<const char*>(text.data()), text.size()});
    if (notes.fault_line != 0) {
        write_message(say::bad_folder_note(path.c_str(), notes.fault_line));
        return false;
    }
    const auto check = [&](std::size_t position, const std::string& stored, int line) {
        const std::optional<std::size_t> lump = lump_at(plan, position);
        if (lump && plan.lumps[*lump].stored == stored) return lump;
        write_message(
            say::folder_note_mismatch(path.c_str(), line, position, stored.c_str(), archive));
        return std::optional<std::size_t>();
    };
    for (const folder_notes::file_note& note : notes.files) {
        if (!check(note.position, note.stored, note.line)) return false;
    }
    for (folder_notes::tail_note& note : notes.tails) {
        const std::optional<std::size_t> lump = check(note.position, note.stored, note.line);
        if (!lump) return false;
        tails[*lump] = std::move(note.bytes);
    }
    return true;
}

// Each PNG file of the folder and its lump, or the new lump it makes;
// prints why one can't go in. The replaced lumps come first, in archive
// order, then the new ones in the files' order.
bool match_pictures(const command_line& line, const std::string& folder,
                    const std::vector<std::string>& files, const lump_plan& plan,
                    const folder_notes& notes, const char* archive,
                    std::vector<folder_picture>& pictures) {
    // The file that extract --all gives each lump, by its upper-cased name.
    std::map<std::string, std::size_t> file_of;
    std::set<std::string> taken;
    for (std::size_t i = 0; i < plan.lumps.size(); ++i) {
        const lump_file file = lump_file_name(plan.lumps[i].stored, plan.lumps[i].position, taken);
        if (file.naming == file_naming::lump_name) file_of.emplace(upper_cased(file.name), i);
    }
    for (const folder_notes::file_note& note : notes.files)
        file_of[upper_cased(note.file)] = *lump_at(plan, note.position);

    std::vector<folder_picture> replaced, added;
    std::map<std::size_t, std::string> picture_of;  // the file already matched to a lump
    for (const std::string& file : files) {
        if (!ends_with_png(file)) continue;
        folder_picture picture{file, path_in(folder, file), std::nullopt, {}};
        const auto named = file_of.find(upper_cased(file));
        if (named != file_of.end()) {
            picture.lump = named->second;
        } else if (const std::optional<std::size_t> position = numbered_position(file)) {
            picture.lump = lump_at(plan, *position);
        }
        if (!picture.lump) {
            picture.new_name = file.substr(0, file.size() - 4);
            if (line.only_existing) {
                write_message(say::not_a_lump_picture(picture.path.c_str(), archive));
                return false;
            }
            if (picture.new_name.size() >= static_cast<std::size_t>(max_name_bytes)) {
                write_message(say::bad_lump_name(picture.new_name.c_str()));
                return false;
            }
            if (kind_of(upper_cased(picture.new_name).c_str()) != lump_kind::colour_index) {
                write_message(say::new_picture_kind(picture.path.c_str(), archive));
                return false;
            }
            added.push_back(std::move(picture));
            continue;
        }
        const auto [earlier, first] = picture_of.emplace(*picture.lump, picture.path);
        if (!first) {
            write_message(say::pictures_of_one_lump(earlier->second.c_str(), picture.path.c_str(),
                                                    plan.lumps[*picture.lump].stored.c_str()));
            return false;
        }
        replaced.push_back(std::move(picture));
    }
    if (replaced.empty() && added.empty()) {
        write_message(say::no_pictures_in_folder(folder.c_str()));
        return false;
    }
    std::stable_sort(
        replaced.begin(), replaced.end(),
        [](const folder_picture& a, const folder_picture& b) { return *a.lump < *b.lump; });
    pictures = std::move(replaced);
    for (folder_picture& picture : added) pictures.push_back(std::move(picture));
    return true;
}

// The pixels a PNG file's header says it has, read from its start and the
// file put back there; 0 when it says none (the decoding tells why). False
// when the file can't be read so, the reason in `failure`.
bool picture_pixels(std::FILE* file, std::uint64_t& pixels, io_failure& failure) {
    unsigned char head[24];
    pixels = 0;
    const std::size_t read = read_bytes(file, head, sizeof head, failure);
    if (failure || !seek_input(file, 0, &failure)) return false;
    if (read < sizeof head) return true;
    const auto word = [&](std::size_t at) {
        return std::uint32_t{head[at]} << 24 | std::uint32_t{head[at + 1]} << 16 |
               std::uint32_t{head[at + 2]} << 8 | head[at + 3];
    };
    pixels = std::min(std::uint64_t{word(16)} * word(20), largest_art_pixels);
    return true;
}

// A picture decoded onto the palette, or why it could not be.
struct decoded_picture {
    // The picture could not be opened, or read from its start: why, else ok.
    whole_read fault = whole_read::ok;
    int error = 0;
    png_outcome outcome;
    std::uint32_t width = 0, height = 0;
    std::vector<unsigned char> indices;
    std::optional<std::pair<std::uint32_t, std::uint32_t>> transparent_at;
    bool transparent_is_first = true;
    std::uint64_t pixels = 0;  // held while it was in flight
};

}  // namespace

int insert_all_command(const command_line& line) {
    const char* output = shown_operand(line.operands[1]);
    const std::string folder = *line.all;
    art_options options;
    index_set kept;
    if (!read_art_options(line, options, kept) || !fill_options_given(line, "--fill"))
        return exit_failed;
    if (is_standard(folder)) {
        write_message(say::folder_is_standard_output("--all"));
        return exit_failed;
    }
    // The archive is opened once: every read of it, to its end, goes through this descriptor.
    archive_source source = open_archive_operand(line.operands[0]);
    const char* archive = source.path;
    console_progress progress = walk_progress(line);
    if (archive_refused(source, "insert --all")) return exit_failed;
    palette colours{};
    if (!load_old_palette_of_input(source, colours, progress)) return exit_failed;

    std::vector<std::string> files;
    io_failure listing;
    if (!list_folder_files(folder.c_str(), files, listing)) {
        write_message(say::cannot_read_folder(folder.c_str(), listing.error));
        return exit_failed;
    }
    lump_plan plan;
    if (!walk_archive_again(
            source.file.get(), archive,
            [&](block_pass& pass, lump_header& lump) { return plan_lumps(pass, plan, lump); },
            progress)) {
        return exit_failed;
    }
    folder_notes notes;
    std::vector<std::vector<unsigned char>> tails;
    std::vector<folder_picture> pictures;
    if (!read_notes(folder, files, plan, archive, notes, tails) ||
        !match_pictures(line, folder, files, plan, notes, archive, pictures)) {
        return exit_failed;
    }
    output_place out = look_at_output_operand(line.operands[1]);
    if (!write_fault(same_file_fault(out, output, archive, source.identity)) ||
        !write_fault(replace_refusal(out, output, output_kind::lump_archive, line.force))) {
        return exit_failed;
    }
    const auto add_pictures = [&](art_colours& art) {
        return std::all_of(pictures.begin(), pictures.end(), [&](const folder_picture& picture) {
            return add_picture_file(picture.path, art);
        });
    };
    if (line.fill && !fill_for_new_art(line, source, options, colours, progress, add_pictures))
        return exit_failed;

    // The lines so far go first, should the output be the console itself (/dev/stdout).
    flush_console();
    staged_output staged;
    if (!staged.open(out)) {
        write_fault(status::cannot_open_output_file,
                    {.output = output, .error = staged.failure().error});
        return exit_failed;
    }
    lump_rewriter rewriter(source.file.get(), staged.stream(),
                           threads_for_archive(source.file.get()), &plan.palette_blocks,
                           line.fill ? &colours : nullptr);
    // Each picture's line with -v; without, a line on the terminal shows how
    // far the pictures have got. What changes in a lump is said always.
    progress_line inserting("inserting", !line.verbose, size_of(source.file.get()),
                            pictures.size());
    const unsigned processors = usable_processors();
    ordered_jobs<decoded_picture> jobs(processors);
    const std::size_t most_jobs = 2 * std::max(processors, 1u);
    std::uint64_t held = 0;
    std::size_t next = 0;  // the picture whose result comes next
    bool failed = false, rest_copied = false;
    // Puts in the oldest picture in flight, with its lines.
    const auto put_oldest = [&] {
        decoded_picture done;
        if (!jobs.take(done)) return;
        held -= done.pixels;
        inserting.advance(done.indices.size());
        const folder_picture& picture = pictures[next++];
        if (failed) return;
        const char* path = picture.path.c_str();
        if (done.fault != whole_read::ok) {
            write_message(say::read_fault(done.fault, read_subject::png_file, path, done.error));
            failed = true;
            return;
        }
        if (!png_was_read(path, done.outcome)) {
            failed = true;
            return;
        }
        if (done.transparent_at) {
            write_message(say::transparent_without_option(path, done.transparent_at->first,
                                                          done.transparent_at->second,
                                                          done.transparent_is_first));
            failed = true;
            return;
        }
        status written = status::ok;
        if (picture.lump) {
            const planned_lump& lump = plan.lumps[*picture.lump];
            const std::vector<unsigned char>& tail = tails[*picture.lump];
            done.indices.insert(done.indices.end(), tail.begin(), tail.end());
            if (line.verbose)
                write_message(
                    say::inserted(upper_cased(lump.stored).c_str(), done.width, done.height, path));
            const std::size_t bytes =
                (lump.kind == lump_kind::palette_index ? pal_header_bytes : 0) +
                done.indices.size();
            if (bytes != lump.data_bytes)
                write_message(
                    say::lump_resized(upper_cased(lump.stored).c_str(), bytes, lump.data_bytes));
            written = rewriter.replace(lump.size_at, lump.data_bytes, lump.kind, done.indices);
        } else {
            if (line.verbose)
                write_message(say::inserted(upper_cased(picture.new_name).c_str(), done.width,
                                            done.height, path));
            write_message(
                say::new_lump(upper_cased(picture.new_name).c_str(), done.indices.size()));
            if (!rest_copied) {
                rest_copied = true;
                written = rewriter.copy_rest();
            }
            if (written == status::ok) written = rewriter.add(picture.new_name, done.indices);
        }
        if (written != status::ok) {
            write_fault(written,
                        {.input = archive, .output = output, .error = rewriter.failure().error});
            failed = true;
        }
    };
    for (const folder_picture& picture : pictures) {
        io_failure failure;
        auto file = std::make_shared<file_handle>(open_input(picture.path.c_str(), &failure));
        std::uint64_t pixels = 0;
        whole_read fault = *file ? whole_read::ok : whole_read::cannot_open;
        if (*file && !picture_pixels(file->get(), pixels, failure)) fault = whole_read::cannot_read;
        while (jobs.waiting() > 0 &&
               (jobs.waiting() >= most_jobs || held + pixels > pixels_in_flight)) {
            put_oldest();
        }
        if (failed) break;
        // A large picture alone in flight, its rows mapped beside its decoding.
        unsigned threads = 1;
        if (pixels > large_picture) {
            while (jobs.waiting() > 0) put_oldest();
            threads = processors;
        }
        if (failed) break;
        held += pixels;
        jobs.give([&colours, &options, file, pixels, threads, fault, error = failure.error] {
            decoded_picture done;
            done.pixels = pixels;
            done.fault = fault;
            done.error = error;
            if (fault != whole_read::ok) return done;
            art_rows art(colours, options);
            done.outcome = decode_png(file->get(), art, threads);
            if (done.outcome.fault == png_fault::none) art.finish();
            done.width = art.width;
            done.height = art.height;
            done.indices = std::move(art.indices);
            done.transparent_at = art.transparent_at;
            done.transparent_is_first = art.transparent_is_first;
            return done;
        });
    }
    while (jobs.waiting() > 0) put_oldest();
    if (!failed && !rest_copied) {
        const status written = rewriter.copy_rest();
        if (written != status::ok) {
            write_fault(written,
                        {.input = archive, .output = output, .error = rewriter.failure().error});
            failed = true;
        }
    }
    if (failed) {
        staged.discard();
        return exit_failed;
    }
    return commit_output(staged, output, out.standard_output) ? exit_success : exit_failed;
}

}  // namespace zuk
