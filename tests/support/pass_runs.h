// A block pass run over bytes in memory, every way it can move its blocks.
#pragma once

#include <functional>
#include <string>

#include "archive/status.h"
#include "io/block_pass.h"
#include "test_fixtures.h"

namespace zuk::testing {

// Every way a pass can move its blocks.
inline constexpr pass_threads every_pass_threads[] = {
    pass_threads::none, pass_threads::write_behind, pass_threads::read_ahead_and_write_behind,
    pass_threads::write_behind_on_two_processors,
    pass_threads::read_ahead_and_write_behind_on_three_processors};

struct pass_run {
    status result;
    std::string console;
    bytes output;   // what the pass wrote, finished
    bool finished;  // what finish() said
};

// Runs `work` on a pass over `input` that writes an output, capturing the
// console; once with each way of moving the blocks, checking that all of
// them give the same run, which it returns.
pass_run run_pass(const bytes& input, const std::function<status(block_pass&)>& work);

// The same, once, with these threads.
pass_run run_pass_with(pass_threads threads, const bytes& input,
                       const std::function<status(block_pass&)>& work);

}  // namespace zuk::testing
