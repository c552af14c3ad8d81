#include "zukpal/dither_options.h"

#include <algorithm>
#include <charconv>

#include "archive/archive_file.h"
#include "archive/index_lump_samples.h"
#include "archive/lump_name.h"
#include "console/faults.h"
#include "console/messages.h"
#include "palette/index_dither.h"

namespace zuk {

bool read_dither_request(const command_line& line, dither_request& request) {
    request.on = line.dither;
    request.percent = default_dither_percent;
    if (line.dither_percent) {
        const std::string& text = *line.dither_percent;
        const char* end = text.data() + text.size();
        int percent = 0;
        const auto [rest, error] = std::from_chars(text.data(), end, percent);
        if (error != std::errc() || rest != end || percent < 1 || percent > 100) {
            say::bad_dither_strength(text.c_str());
            return false;
        }
        request.percent = percent;
    }
    request.strength = request.percent / 100.0;
    if (line.dither_lumps) {
        if (!line.dither) {
            say::option_needs_dither("--dither-lumps");
            return false;
        }
        std::string_view names = *line.dither_lumps;
        while (!names.empty()) {
            const std::size_t comma = names.find(',');
            const std::string_view name = names.substr(0, comma);
            if (name.empty()) {
                say::bad_dither_lumps(line.dither_lumps->c_str());
                return false;
            }
            request.lumps.push_back(upper_cased(name));
            names.remove_prefix(comma == std::string_view::npos ? names.size() : comma + 1);
        }
    }
    return true;
}

bool dithers(const dither_request& request, const std::string& name, const lump_shape& shape) {
    if (!request.on || !shape.dither) return false;
    return request.lumps.empty() ||
           std::find(request.lumps.begin(), request.lumps.end(), name) != request.lumps.end();
}

bool walk_dithered_lumps(const archive_source& archive, const lump_shapes& shapes,
                         const dither_request& request, const palette& old_colours,
                         archive_progress& progress,
                         const std::function<void(index_lump_sample& sample,
                                                  const lump_shape& shape, bool dithered)>& visit) {
    const old_colour_distances distances(old_colours);
    return walk_archive_again(
        archive.file.get(), archive.path,
        [&](block_pass& pass, lump_header& lump) {
            return each_index_lump(
                pass,
                [&](index_lump_sample& sample) {
                    if (sample.kind != lump_kind::colour_index) return status::ok;
                    const std::span<const unsigned char> whole[] = {sample.first};
                    const lump_shape shape =
                        shape_of(shapes, sample.name, whole, sample.index_bytes, distances);
                    visit(sample, shape, dithers(request, sample.name, shape));
                    return status::ok;
                },
                lump, sample_request{}.bytes);
        },
        progress);
}

bool dither_widths(const archive_source& archive, const lump_shapes& shapes,
                   const dither_request& request, const palette& old_colours,
                   std::vector<std::uint32_t>& widths, archive_progress& progress, bool each_line,
                   progress_line* line) {
    int dithered_lumps = 0;
    int guessed = 0;
    const bool walked = walk_dithered_lumps(
        archive, shapes, request, old_colours, progress,
        [&](index_lump_sample& sample, const lump_shape& shape, bool dithered) {
            widths.push_back(dithered ? shape.width : 0);
            if (line != nullptr) line->advance(sample.index_bytes);
            if (!dithered) return;
            ++dithered_lumps;
            guessed += shape.guessed ? 1 : 0;
            const auto rows =
                static_cast<std::uint32_t>((sample.index_bytes + shape.width - 1) / shape.width);
            if (each_line) say::lump_shape(sample.name.c_str(), shape.width, rows, shape.guessed);
        });
    if (walked && !each_line) say::dithered_lumps(dithered_lumps, guessed);
    return walked;
}

}  // namespace zuk
