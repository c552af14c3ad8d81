/*
 * Reserves room for an output, writes less than was reserved, and releases the rest, checking that
 * neither step changes the size or the content. The other tests cover requests that reserve
 * nothing, and the count of bytes left in an input.
 */
#include "io/output_space.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "memory_files.h"
#include "scratch_dir.h"

namespace zuk {
namespace {

using testing::bytes;

TEST(OutputSpace, ARegularFileKeepsItsSizeAndItsBytes) {
    testing::scratch_dir dir;
    const std::string path = dir.path("out.zuk");
    const testing::file_ptr file(std::fopen(path.c_str(), "wb"));
    ASSERT_TRUE(file);
    const output_space got = reserve_output_space(file.get(), 1024 * 1024);
    EXPECT_NE(got, output_space::no_room);
    EXPECT_EQ(std::filesystem::file_size(path), 0u);
    const bytes data(100, 7);
    ASSERT_EQ(std::fwrite(data.data(), 1, data.size(), file.get()), data.size());
    // Without the flush the 100 bytes could still be in the stream's buffer, and the release would
    // work on a file whose end is at 0.
    ASSERT_EQ(std::fflush(file.get()), 0);
    release_unused_space(file.get());
    EXPECT_EQ(std::filesystem::file_size(path), 100u);
    EXPECT_EQ(testing::read_file(path), data);
}

TEST(OutputSpace, NothingIsReservedForNothingNorOnAStreamThatCannotWrite) {
    testing::scratch_dir dir;
    const testing::file_ptr writable = testing::memory_output();
    const testing::file_ptr read_only = testing::unwritable_stream(dir);
    EXPECT_EQ(reserve_output_space(writable.get(), 0), output_space::not_supported);
    EXPECT_EQ(reserve_output_space(read_only.get(), 4096), output_space::not_supported);
}

TEST(OutputSpace, TheBytesLeftAreThoseFromThePositionToTheEnd) {
    const testing::file_ptr file = testing::memory_input(bytes(100, 1));
    EXPECT_EQ(bytes_left(file.get()), 100u);
    unsigned char some[30];
    ASSERT_EQ(std::fread(some, 1, sizeof some, file.get()), sizeof some);
    // The count follows the stream's position, not the file's size: 100 bytes less the 30 read
    // leaves 70, and at the end 0.
    EXPECT_EQ(bytes_left(file.get()), 70u);
    ASSERT_EQ(std::fseek(file.get(), 0, SEEK_END), 0);
    EXPECT_EQ(bytes_left(file.get()), 0u);
}

}  // namespace
}  // namespace zuk
