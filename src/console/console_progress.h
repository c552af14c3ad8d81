// The archive layer's progress on the console: each line as zukremap prints
// it, and the message of each fault.
#pragma once

#include "archive/progress.h"
#include "console/progress_line.h"

namespace zuk {

class console_progress final : public archive_progress {
  public:
    // Which lines are said: the walk's lines (reading, skipping, translating,
    // copying) only with `walk_lines`, as zukremap and zukpal remap say them;
    // a fault's message always.
    enum class lines { faults_only, walk_and_faults };
    // Whether a fault of the system's says its reason: zukremap's lines
    // are as they always were, zukpal's end with the reason.
    enum class reasons { left_out, shown };
    explicit console_progress(lines said = lines::walk_and_faults, reasons why = reasons::left_out)
        : walk_lines_(said == lines::walk_and_faults), reasons_(why == reasons::shown) {}
    // The walk's lines held back go out with the run's end.
    ~console_progress();

    void reading_mas(std::int32_t size) override;
    void reading_old_palette() override;
    void skipping(const char* name, std::int32_t size) override;
    void translating_mas(std::int32_t size) override;
    void translating_mxs_til(std::int32_t size) override;
    void translating_pal(std::int32_t size) override;
    void copying(const char* name, std::int32_t size) override;
    bool negative_size(const char* name, std::int32_t size) override;
    bool ended(status result, const fault_site& site) override;

    // What a size field that reads below 0 brings: nothing, as zukremap
    // says nothing of it; a warning, once for the archive (but under -q); or
    // the archive refused.
    enum class negative_sizes { unsaid, warned, refused };
    void set_negative_sizes(negative_sizes sizes) { negative_sizes_ = sizes; }

    // Each lump the walk passes advances `line` (null: none), which shows
    // how far the walk has got where the walk's lines are not said.
    void show_on(progress_line* line) { line_ = line; }

  private:
    void passed(std::int32_t size) {
        if (line_ != nullptr && size > 0) line_->advance(static_cast<std::uint64_t>(size));
    }

    bool walk_lines_;
    bool reasons_;
    negative_sizes negative_sizes_ = negative_sizes::unsaid;
    bool warned_ = false;
    progress_line* line_ = nullptr;
};

}  // namespace zuk
