#include "pass_runs.h"

#include <gtest/gtest.h>

#include "memory_files.h"
#include "tool_runs.h"

namespace zuk::testing {

pass_run run_pass_with(pass_threads threads, const bytes& input,
                       const std::function<status(block_pass&)>& work) {
    const file_ptr in_file = memory_input(input);
    const file_ptr out_file = memory_output();
    console_capture console;
    status result;
    bool finished;
    {
        block_pass pass(in_file.get(), out_file.get(), threads);
        result = work(pass);
        finished = pass.finish();
    }
    return {result, console.text(), contents(out_file.get()), finished};
}

pass_run run_pass(const bytes& input, const std::function<status(block_pass&)>& work) {
    const pass_run first = run_pass_with(every_pass_threads[0], input, work);
    for (const pass_threads threads : every_pass_threads) {
        const pass_run run = run_pass_with(threads, input, work);
        const int way = static_cast<int>(threads);
        EXPECT_EQ(run.result, first.result) << "threads " << way;
        EXPECT_EQ(run.console, first.console) << "threads " << way;
        EXPECT_EQ(run.output, first.output) << "threads " << way;
        EXPECT_EQ(run.finished, first.finished) << "threads " << way;
    }
    return first;
}

}  // namespace zuk::testing
