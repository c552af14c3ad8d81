#include "workflows/preview_sheet.h"

#include "console/messages.h"

namespace zuk {
namespace {

bool sheet_fits(const std::vector<preview_image>& images, const std::string& title, int first,
                int found, const preview_options& drawing) {
    return within_bound(
        preview_size(images, title, sheet_note(images.size(), first, found), drawing));
}

// The largest number from `low` to `high` at which `fits` holds, given that
// it holds up to some number and not past it; 0 when it does not at `low`.
template <typename Fits>
std::uint32_t largest_fitting(std::uint32_t low, std::uint32_t high, const Fits& fits) {
    if (low > high || !fits(low)) return 0;
    while (low < high) {
        const std::uint32_t middle = low + (high - low + 1) / 2;
        if (fits(middle)) {
            low = middle;
        } else {
            high = middle - 1;
        }
    }
    return low;
}

std::uint32_t rows_of(std::size_t indices, std::uint32_t width) {
    return static_cast<std::uint32_t>((indices + width - 1) / width);
}

// What would draw the first lump, which does not fit alone: a smaller scale
// than the one given, else fewer of the rows asked for, else a smaller width.
// Only the sizes of what is drawn count, so the trials cut a copy of it.
void advise(const preview_image& image, const std::string& title, int first, int found,
            const preview_options& drawing, bool scale_given, sheet_plan& plan) {
    std::vector<preview_image> alone{image};
    plan.too_large = preview_size(alone, title, sheet_note(1, first, found), drawing);
    const auto fits_at = [&](std::uint32_t scale) {
        preview_options smaller = drawing;
        smaller.scale = scale;
        return sheet_fits(alone, title, first, found, smaller);
    };
    if (scale_given) {
        plan.advised = largest_fitting(1, drawing.scale - 1, fits_at);
        if (plan.advised > 0) {
            plan.advice = picture_advice::smaller_scale;
            return;
        }
    }
    const std::uint32_t rows = rows_of(image.indices.size(), image.width);
    const std::uint32_t fewer = largest_fitting(1, rows - 1, [&](std::uint32_t r) {
        alone.front().indices.resize(std::size_t{r} * image.width);
        return fits_at(1);
    });
    // At a scale of 1, the 512 rows drawn by default always fit: rows too
    // many to fit were asked for with --rows.
    if (fewer > 0) {
        plan.advice = picture_advice::fewer_rows;
        plan.advised = fewer;
        return;
    }
    plan.advice = picture_advice::smaller_width;
    plan.advised = image.width;
}

}  // namespace

bool within_bound(const picture_size& size) {
    return size.width <= longest_side && size.height <= longest_side &&
           std::uint64_t{size.width} * size.height <= most_pixels;
}

message shown_lumps(std::size_t drawn, int first, int found) {
    const int last = first + static_cast<int>(drawn) - 1;
    return say::lumps_shown(first, last, found, last < found ? last + 1 : 0);
}

std::string sheet_note(std::size_t drawn, int first, int found) {
    const int count = static_cast<int>(drawn);
    if (count == found) {
        return count == 1 ? "showing 1 colour-index lump"
                          : "showing " + std::to_string(count) + " colour-index lumps";
    }
    std::string note = shown_lumps(drawn, first, found).text();
    note.pop_back();
    return note;
}

sheet_plan plan_sheet(std::vector<preview_image>& images, const std::string& title, int first,
                      int found, const preview_options& drawing) {
    sheet_plan plan;
    const bool scale_given = drawing.scale > 0;
    preview_options trial = drawing;
    if (!scale_given) trial.scale = 1;
    while (images.size() > 1 && !sheet_fits(images, title, first, found, trial)) images.pop_back();
    if (images.empty()) return plan;
    if (!sheet_fits(images, title, first, found, trial)) {
        advise(images.front(), title, first, found, trial, scale_given, plan);
        return plan;
    }
    if (!scale_given) {
        trial.scale = default_scale(images);
        while (trial.scale > 1 && !sheet_fits(images, title, first, found, trial)) --trial.scale;
    }
    plan.fits = true;
    plan.scale = trial.scale;
    return plan;
}

}  // namespace zuk
