#include "workflows/dither_options.h"

#include <algorithm>
#include <charconv>

#include "archive/archive_file.h"
#include "archive/index_lump_samples.h"
#include "archive/lump_name.h"
#include "console/console.h"
#include "console/faults.h"
#include "console/messages.h"
#include "io/ordered_jobs.h"
#include "palette/index_dither.h"

namespace zuk {

bool read_dither_request(const command_line& line, dither_request& request) {
    request.on = line.dither || line.dither_method.has_value();
    request.percent = default_dither_percent;
    if (line.dither_method) {
        const std::optional<dither_method> method = parse_dither_method(*line.dither_method);
        if (!method) {
            write_message(say::bad_dither_method("--dither-method", line.dither_method->c_str()));
            return false;
        }
        request.method = *method;
    }
    if (line.dither_percent) {
        const std::string& text = *line.dither_percent;
        const char* end = text.data() + text.size();
        int percent = 0;
        const auto [rest, error] = std::from_chars(text.data(), end, percent);
        if (error != std::errc() || rest != end || percent < 1 || percent > 100) {
            write_message(say::bad_dither_strength(text.c_str()));
            return false;
        }
        if (request.method != dither_method::diffusion) {
            write_message(
                say::strength_without_diffusion(text.c_str(), dither_method_name(request.method)));
            return false;
        }
        request.percent = percent;
    }
    request.strength = request.percent / 100.0;
    if (line.dither_lumps) {
        if (!request.on) {
            write_message(say::option_needs_dither("--dither-lumps"));
            return false;
        }
        std::string_view names = *line.dither_lumps;
        // An empty list, or one that ends in a comma, names no lump at its end.
        if (names.empty() || names.back() == ',') {
            write_message(say::bad_dither_lumps(line.dither_lumps->c_str()));
            return false;
        }
        while (!names.empty()) {
            const std::size_t comma = names.find(',');
            std::string_view name = names.substr(0, comma);
            dithered_name named;
            if (const std::size_t equals = name.rfind('='); equals != std::string_view::npos) {
                const std::string method_text(name.substr(equals + 1));
                named.method = parse_dither_method(method_text);
                if (!named.method) {
                    write_message(say::bad_dither_method("--dither-lumps", method_text.c_str()));
                    return false;
                }
                name = name.substr(0, equals);
            }
            if (name.empty()) {
                write_message(say::bad_dither_lumps(line.dither_lumps->c_str()));
                return false;
            }
            named.name = upper_cased(name);
            request.lumps.push_back(std::move(named));
            names.remove_prefix(comma == std::string_view::npos ? names.size() : comma + 1);
        }
    }
    return true;
}

namespace {

const dithered_name* named_in(const dither_request& request, const std::string& name) {
    for (const dithered_name& named : request.lumps) {
        if (named.name == name) return &named;
    }
    return nullptr;
}

}  // namespace

std::string dither_how(const dither_request& request) {
    switch (request.method) {
        case dither_method::diffusion:
            return "at " + std::to_string(request.percent) + "%";
        case dither_method::search:
            return "by the search";
        case dither_method::ordered:
            return "in the ordered pattern";
    }
    return {};
}

bool dithers(const dither_request& request, const std::string& name, const lump_shape& shape) {
    if (!request.on || !shape.dither) return false;
    return request.lumps.empty() || named_in(request, name) != nullptr;
}

lump_dither dither_of(const dither_request& request, const std::string& name,
                      const lump_shape& shape) {
    lump_dither how;
    const dithered_name* named = named_in(request, name);
    how.method = named != nullptr && named->method ? *named->method
                 : shape.method                    ? *shape.method
                                                   : request.method;
    // A TIL lump is a tile, which repeats.
    how.wrap = shape.wrap && extension_matches(name.c_str(), "TIL") != 0;
    return how;
}

bool walk_dithered_lumps(const archive_source& archive, const lump_shapes& shapes,
                         const dither_request& request, const palette& old_colours,
                         archive_progress& progress, unsigned processors,
                         const std::function<void(index_lump_sample& sample,
                                                  const lump_shape& shape, bool dithered)>& visit) {
    const old_colour_distances distances(old_colours);
    // Each lump's width is guessed as a job of its own, on every processor;
    // the lumps are handed to `visit` in archive order, at most two for each
    // processor held meanwhile.
    struct shaped {
        index_lump_sample sample;
        lump_shape shape{1, false, true, true, {}};
    };
    ordered_jobs<shaped> jobs(processors);
    const std::size_t most_jobs = 2 * std::max(processors, 1u);
    const auto hand_oldest = [&] {
        shaped done;
        if (!jobs.take(done)) return;
        visit(done.sample, done.shape, dithers(request, done.sample.name, done.shape));
    };
    const bool walked = walk_archive_again(
        archive.file.get(), archive.path,
        [&](block_pass& pass, lump_header& lump) {
            return each_index_lump(
                pass,
                [&](index_lump_sample& sample) {
                    if (sample.kind != lump_kind::colour_index) return status::ok;
                    while (jobs.waiting() >= most_jobs) hand_oldest();
                    jobs.give([&shapes, &distances, taken = std::move(sample)]() mutable {
                        const std::span<const unsigned char> whole[] = {taken.first};
                        const lump_shape shape =
                            shape_of(shapes, taken.name, whole, taken.index_bytes, distances);
                        return shaped{std::move(taken), shape};
                    });
                    return status::ok;
                },
                lump, sample_request{}.bytes);
        },
        progress);
    while (jobs.waiting() > 0) hand_oldest();
    return walked;
}

bool dither_plan(const archive_source& archive, const lump_shapes& shapes,
                 const dither_request& request, const palette& old_colours,
                 std::vector<dithered_lump>& lumps, archive_progress& progress, unsigned processors,
                 bool each_line, progress_line* line) {
    int dithered_lumps = 0;
    int guessed = 0;
    const bool walked = walk_dithered_lumps(
        archive, shapes, request, old_colours, progress, processors,
        [&](index_lump_sample& sample, const lump_shape& shape, bool dithered) {
            dithered_lump lump{
                .offset = sample.offset, .bytes = sample.index_bytes, .width = 0, .how = {}};
            if (dithered) {
                lump.width = shape.width;
                lump.how = dither_of(request, sample.name, shape);
            }
            lumps.push_back(lump);
            if (line != nullptr) line->advance(sample.index_bytes);
            if (!dithered) return;
            ++dithered_lumps;
            guessed += shape.guessed ? 1 : 0;
            const auto rows =
                static_cast<std::uint32_t>((sample.index_bytes + shape.width - 1) / shape.width);
            if (each_line)
                write_message(
                    say::lump_shape(sample.name.c_str(), shape.width, rows, shape.guessed));
        });
    if (walked && !each_line) write_message(say::dithered_lumps(dithered_lumps, guessed));
    return walked;
}

}  // namespace zuk
