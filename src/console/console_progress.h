// The archive layer's progress on the console: each line as zukremap prints
// it, and the message of each fault.
#pragma once

#include "archive/progress.h"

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

    void reading_mas(std::int32_t size) override;
    void reading_old_palette() override;
    void skipping(const char* name, std::int32_t size) override;
    void translating_mas(std::int32_t size) override;
    void translating_mxs_til(std::int32_t size) override;
    void translating_pal(std::int32_t size) override;
    void copying(const char* name, std::int32_t size) override;
    bool ended(status result, const fault_site& site) override;

  private:
    bool walk_lines_;
    bool reasons_;
};

}  // namespace zuk
