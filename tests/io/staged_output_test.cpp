// The output object: the final name holds the old file or the new one,
// whole, and nothing else is left beside it.
#include "io/staged_output.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "io/checked_calls.h"
#include "io/output_directory.h"
#include "io/signal_cleanup.h"
#include "scratch_dir.h"

namespace zuk {
namespace {

using testing::bytes;

class StagedOutput : public ::testing::Test {
  protected:
    testing::scratch_dir dir;
    std::string name = dir.write("out.bin", {1, 2, 3});
    const bytes fresh = {7, 7, 7, 7};
};

TEST_F(StagedOutput, TheNameHoldsTheOldFileUntilTheCommit) {
    {
        staged_output out;
        ASSERT_TRUE(out.open(look_at_output(name.c_str())));
        ASSERT_TRUE(out.write(fresh));
        EXPECT_EQ(testing::read_file(name), (bytes{1, 2, 3}));
        EXPECT_EQ(testing::names_in(dir.path("")).size(), 2u);  // the file and its temporary file
        out.discard();
    }
    EXPECT_EQ(testing::names_in(dir.path("")), std::vector<std::string>{"out.bin"});
    EXPECT_EQ(testing::read_file(name), (bytes{1, 2, 3}));
    EXPECT_EQ(files_to_remove_on_signal(), 0u);
    {
        staged_output out;
        ASSERT_TRUE(out.open(look_at_output(name.c_str())));
        ASSERT_TRUE(out.write(fresh));
    }  // its end, without a commit, is a discard
    EXPECT_EQ(testing::read_file(name), (bytes{1, 2, 3}));
    staged_output out;
    ASSERT_TRUE(out.open(look_at_output(name.c_str())));
    ASSERT_TRUE(out.write(fresh));
    EXPECT_EQ(files_to_remove_on_signal(), 1u);
    EXPECT_TRUE(out.commit());
    EXPECT_EQ(files_to_remove_on_signal(), 0u);
    EXPECT_EQ(testing::read_file(name), fresh);
    EXPECT_EQ(testing::names_in(dir.path("")), std::vector<std::string>{"out.bin"});
}

// Each call of a commit that can fail: the write, the flush of what the
// stream holds back, the close and the rename. Any of them failing keeps the
// old file, and nothing is left beside it.
TEST_F(StagedOutput, AFailureAnywhereKeepsTheOldFile) {
    const io_call calls[] = {io_call::write, io_call::write, io_call::close, io_call::rename};
    for (std::uint64_t failing = 1; failing <= 4; ++failing) {
        staged_output out;
        ASSERT_TRUE(out.open(look_at_output(name.c_str())));
        io_fault_plan plan;
        plan.fail_at = failing;
        plan.error = ENOSPC;
        set_io_fault_plan(&plan);
        const bool wrote = out.write(fresh);
        const bool committed = out.commit();  // after a failed write, too
        set_io_fault_plan(nullptr);
        EXPECT_EQ(wrote, failing != 1) << failing;
        EXPECT_FALSE(committed) << failing;
        EXPECT_EQ(plan.failed, calls[failing - 1]) << failing;
        EXPECT_EQ(testing::read_file(name), (bytes{1, 2, 3})) << failing;
        EXPECT_EQ(testing::names_in(dir.path("")), std::vector<std::string>{"out.bin"}) << failing;
    }
}

// More outputs at once than any fixed table would hold.
TEST_F(StagedOutput, ManyAtOnce) {
    std::vector<std::unique_ptr<staged_output>> outputs;
    for (int i = 0; i < 40; ++i) {
        outputs.push_back(std::make_unique<staged_output>());
        const std::string file = dir.path("many-" + std::to_string(i));
        ASSERT_TRUE(outputs.back()->open(look_at_output(file.c_str())));
        ASSERT_TRUE(outputs.back()->write(bytes{static_cast<std::uint8_t>(i)}));
    }
    EXPECT_EQ(files_to_remove_on_signal(), 40u);
    for (auto& out : outputs) EXPECT_TRUE(out->commit());
    // Each forgotten once committed, for a signal then to leave it alone.
    EXPECT_EQ(files_to_remove_on_signal(), 0u);
    for (int i = 0; i < 40; ++i) {
        EXPECT_EQ(testing::read_file(dir.path("many-" + std::to_string(i))),
                  (bytes{static_cast<std::uint8_t>(i)}));
    }
    EXPECT_EQ(testing::names_in(dir.path("")).size(), 41u);
}

// In an open folder: a new name, a name taken and not to be replaced, and
// one to replace.
TEST_F(StagedOutput, InAFolderAFileIsReplacedOnlyWhenAsked) {
    output_directory folder;
    io_failure failure;
    ASSERT_TRUE(folder.open(dir.path("art").c_str(), failure));
    EXPECT_EQ(folder.look("a.png").kind, entry_kind::none);
    const auto write_in = [&](const std::string& file, bool replace) {
        staged_output out;
        return out.open_in(folder, file, replace) && out.write(fresh) && out.commit();
    };
    EXPECT_TRUE(write_in("a.png", false));
    EXPECT_EQ(testing::read_file(dir.path("art/a.png")), fresh);
    EXPECT_EQ(folder.look("a.png").kind, entry_kind::regular);
    dir.write("art/b.png", {1});
    EXPECT_FALSE(write_in("b.png", false));
    EXPECT_EQ(testing::read_file(dir.path("art/b.png")), (bytes{1}));
    EXPECT_TRUE(write_in("b.png", true));
    EXPECT_EQ(testing::read_file(dir.path("art/b.png")), fresh);
    EXPECT_EQ(testing::names_in(dir.path("art")), (std::vector<std::string>{"a.png", "b.png"}));
}

}  // namespace
}  // namespace zuk
