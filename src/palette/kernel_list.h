// The kernels of a hot loop that this processor can run, fastest first and
// the portable one last, chosen once from what the processor reports: the
// first is the one the tools use, and each can be checked against the
// others and timed.
#pragma once

#include <initializer_list>
#include <span>
#include <vector>

namespace zuk {

template <typename kernel>
class kernel_list {
  public:
    struct candidate {
        kernel code;
        bool runs;  // on this processor
    };

    // The candidates that run here, in the order given.
    kernel_list(std::initializer_list<candidate> candidates) {
        for (const candidate& c : candidates) {
            if (c.runs) kernels_.push_back(c.code);
        }
    }

    std::span<const kernel> kernels() const { return kernels_; }
    const kernel& fastest() const { return kernels_.front(); }

  private:
    std::vector<kernel> kernels_;
};

}  // namespace zuk
