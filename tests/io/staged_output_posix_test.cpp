// The output object against signals and links: a process ended by a signal
// leaves none of its temporary files, however many it had, and a file made
// in a folder never goes through a link there.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "io/output_directory.h"
#include "io/staged_output.h"
#include "scratch_dir.h"

namespace zuk {
namespace {

using testing::bytes;

// In a child process: `committed` outputs written and committed one after
// another, then `open` more opened and written at once, then SIGTERM. How
// the child ended.
int outputs_then_a_signal(const testing::scratch_dir& dir, int committed, int open) {
    const pid_t child = fork();
    if (child == 0) {
        for (int i = 0; i < committed; ++i) {
            staged_output out;
            const std::string name = dir.path("done-" + std::to_string(i));
            if (!out.open(look_at_output(name.c_str())) || !out.write(bytes{1}) || !out.commit())
                _exit(1);
        }
        std::vector<std::unique_ptr<staged_output>> alive;
        for (int i = 0; i < open; ++i) {
            alive.push_back(std::make_unique<staged_output>());
            const std::string name = dir.path("open-" + std::to_string(i));
            if (!alive.back()->open(look_at_output(name.c_str())) || !alive.back()->write(bytes{2}))
                _exit(1);
        }
        raise(SIGTERM);
        _exit(2);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return status;
}

TEST(StagedOutputSignals, NineCommitsThenASignalDuringATenthLeaveNoTemporaryFile) {
    testing::scratch_dir dir;
    const int status = outputs_then_a_signal(dir, 9, 1);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM);
    std::vector<std::string> expected;
    for (int i = 0; i < 9; ++i) expected.push_back("done-" + std::to_string(i));
    EXPECT_EQ(testing::names_in(dir.path("")), expected);
}

TEST(StagedOutputSignals, ASignalRemovesEveryTemporaryFileHoweverMany) {
    testing::scratch_dir dir;
    const int status = outputs_then_a_signal(dir, 0, 40);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM);
    EXPECT_EQ(testing::names_in(dir.path("")), std::vector<std::string>{});
}

// A link in the folder under the file's name is replaced as a name, with
// --force's leave, and what it leads to stays as it was.
TEST(StagedOutputSignals, AFileInAFolderNeverGoesThroughALink) {
    testing::scratch_dir dir;
    const std::string outside = dir.write("outside.png", {9, 9});
    output_directory folder;
    io_failure failure;
    ASSERT_TRUE(folder.open(dir.path("art").c_str(), failure));
    std::filesystem::create_symlink(outside, dir.path("art/a.png"));
    std::filesystem::create_symlink(dir.path("nowhere.png"), dir.path("art/b.png"));
    EXPECT_EQ(folder.look("a.png").kind, entry_kind::link);
    EXPECT_EQ(folder.look("b.png").kind, entry_kind::link);
    for (const bool replace : {false, true}) {
        for (const char* name : {"a.png", "b.png"}) {
            staged_output out;
            ASSERT_TRUE(out.open_in(folder, name, replace));
            ASSERT_TRUE(out.write(bytes{1, 2, 3}));
            EXPECT_EQ(out.commit(), replace) << name;
        }
    }
    EXPECT_EQ(testing::read_file(outside), (bytes{9, 9}));
    EXPECT_FALSE(testing::file_exists(dir.path("nowhere.png")));
    EXPECT_EQ(testing::read_file(dir.path("art/a.png")), (bytes{1, 2, 3}));
    EXPECT_FALSE(std::filesystem::is_symlink(dir.path("art/b.png")));
    EXPECT_EQ(testing::names_in(dir.path("art")), (std::vector<std::string>{"a.png", "b.png"}));
}

}  // namespace
}  // namespace zuk
