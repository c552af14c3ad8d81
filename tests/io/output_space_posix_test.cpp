// Where the room of an output goes on a real filesystem, and the files that
// take none.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "block_patching.h"
#include "io/output_space.h"
#include "memory_files.h"
#include "pass_runs.h"
#include "scratch_dir.h"

namespace zuk {
namespace {

using testing::bytes;
constexpr std::size_t block = block_pass::block_bytes;

// Room actually taken on disk, as opposed to the file's size: st_blocks counts units of 512 bytes
// whatever the filesystem's own block size, so a file of size 0 can still show several blocks
// here.
std::uint64_t allocated_bytes(const std::string& path) {
    struct stat info;
    EXPECT_EQ(stat(path.c_str(), &info), 0);
    return static_cast<std::uint64_t>(info.st_blocks) * 512;
}

TEST(OutputSpace, ReservedRoomLiesPastTheEndUntilReleased) {
    testing::scratch_dir dir;
    const std::string path = dir.path("out.zuk");
    const testing::file_ptr file(std::fopen(path.c_str(), "wb"));
    ASSERT_TRUE(file);
    // A filesystem without the call (some FUSE, NFS) reserves nothing.
    const output_space got = reserve_output_space(file.get(), 4 * block);
    EXPECT_NE(got, output_space::no_room);
    if (got == output_space::reserved) {
        EXPECT_GE(allocated_bytes(path), 4 * block);
    }
    // Reserving must not move the end: a reader would see four blocks of nothing as content. The
    // size stays 0 even when the room has been taken.
    EXPECT_EQ(std::filesystem::file_size(path), 0u);
    release_unused_space(file.get());
    // Less than one block, not exactly zero, so that the little a filesystem may keep for a file
    // of its own accord does not fail the test.
    EXPECT_LT(allocated_bytes(path), block);
}

TEST(OutputSpace, ADeviceOrAPipeTakesNoReservation) {
    const testing::file_ptr null_device(std::fopen("/dev/null", "wb"));
    ASSERT_TRUE(null_device);
    EXPECT_EQ(reserve_output_space(null_device.get(), 4096), output_space::not_supported);
    EXPECT_EQ(bytes_left(null_device.get()), 0u);
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    // fdopen takes over the descriptor, so each end of the pipe is closed with its stream and not
    // by a separate close.
    const testing::file_ptr reading(fdopen(ends[0], "rb"));
    const testing::file_ptr writing(fdopen(ends[1], "wb"));
    ASSERT_TRUE(reading && writing);
    EXPECT_EQ(bytes_left(reading.get()), 0u);
    EXPECT_EQ(reserve_output_space(writing.get(), 4096), output_space::not_supported);
}

TEST(BlockPass, APassThatStopsEarlyKeepsNoRoomPastItsOutput) {
    // Stopped inside the third block, and given up without finish() in the fourth.
    testing::scratch_dir dir;
    const bytes data = testing::numbered(8 * block);
    for (const pass_threads threads : testing::every_pass_threads) {
        for (const bool finished : {true, false}) {
            const std::string path = dir.path("out.zuk");
            const auto input = testing::memory_input(data);
            testing::file_ptr output(std::fopen(path.c_str(), "wb"));
            ASSERT_TRUE(output);
            {
                block_pass pass(input.get(), output.get(), threads);
                testing::patch(pass, data, finished ? 2 * block + 5 : 3 * block + 5);
                if (finished) {
                    EXPECT_TRUE(pass.finish());
                }
            }
            // The pass works on the raw stream, so it has to end, in the scope above, before the
            // stream is closed. Closing comes before the measuring because bytes still in the
            // stream's buffer would be missing from the size.
            output.reset();
            const auto size = std::filesystem::file_size(path);
            if (finished) {
                EXPECT_EQ(size, 2 * block + 5);
            }
            // The bound follows the size reached: a finished pass wrote 2 * block + 5 bytes, so it
            // must hold less than 3 * block + 5, although its input was 8 blocks long. For the
            // pass given up, no exact size is required, only that little lies past it.
            EXPECT_LT(allocated_bytes(path), size + block) << static_cast<int>(threads) << finished;
        }
    }
}

}  // namespace
}  // namespace zuk
