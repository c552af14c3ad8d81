#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#include "io/byte_reader.h"
#include "io/byte_writer.h"
#include "io/transfer.h"
#include "scratch.h"

namespace zuk {
namespace {

using testing::bytes;

TEST(ByteReader, EndIsSetOnlyByTheReadThatFindsNoByte) {
    const auto file = testing::memory_input({7, 8});
    byte_reader in(file.get());
    EXPECT_EQ(in.get(), 7);
    EXPECT_EQ(in.get(), 8);
    EXPECT_FALSE(in.at_end());
    EXPECT_EQ(in.get(), end_of_input);
    EXPECT_TRUE(in.at_end());
    EXPECT_FALSE(in.failed());
    EXPECT_EQ(in.get(), end_of_input);
}

TEST(ByteReader, ADirectoryIsAReadErrorNotAnEnd) {
    testing::scratch_dir dir;
    const testing::file_ptr file(std::fopen(dir.path("").c_str(), "rb"));
    ASSERT_TRUE(file);
    byte_reader in(file.get());
    EXPECT_EQ(in.get(), end_of_input);
    EXPECT_TRUE(in.failed());
    EXPECT_FALSE(in.at_end());
}

TEST(Transfer, BulkMovesCrossBufferBoundariesAndStopAtTheEnd) {
    // Larger than the stream buffers, so each move takes several refills.
    bytes data(700 * 1024);
    for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<unsigned char>(i * 7);
    const auto input = testing::memory_input(data);
    const auto output = testing::memory_output();
    {
        byte_reader in(input.get());
        byte_writer out(output.get());
        EXPECT_EQ(copy_bytes(in, out, 300 * 1024), status::ok);
        EXPECT_EQ(skip_bytes(in, 100 * 1024), status::ok);
        EXPECT_FALSE(in.at_end());
        EXPECT_EQ(copy_bytes(in, out, 400 * 1024), status::cut_short);
        EXPECT_TRUE(in.at_end());
        EXPECT_EQ(out.count(), 600u * 1024);
        EXPECT_TRUE(out.flush());
    }
    bytes expected(data.begin(), data.begin() + 300 * 1024);
    expected.insert(expected.end(), data.begin() + 400 * 1024, data.end());
    EXPECT_EQ(testing::contents(output.get()), expected);
}

TEST(ByteWriter, AFullDeviceIsAFailure) {
    const testing::file_ptr file(std::fopen("/dev/full", "wb"));
    ASSERT_TRUE(file);
    byte_writer out(file.get());
    out.put(1);
    EXPECT_FALSE(out.failed());  // still in the buffer
    EXPECT_FALSE(out.flush());
    EXPECT_TRUE(out.failed());
}

}  // namespace
}  // namespace zuk
