/*
 * Checks byte_reader, byte_writer and the transfers between them at block boundaries, ends and
 * errors. Data is made by formula, sent through memory streams or a stream built to fail, and
 * compared byte for byte with what comes out. Reading ahead and writing behind can separate a
 * failure from the call that reveals it, so the tests also fix when at_end, failed and flush
 * report it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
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
    // Reading the last byte does not set the end; only the next get does, and asking again gives
    // the same answer.
    EXPECT_FALSE(in.at_end());
    EXPECT_EQ(in.get(), end_of_input);
    EXPECT_TRUE(in.at_end());
    EXPECT_FALSE(in.failed());
    EXPECT_EQ(in.get(), end_of_input);
}

TEST(ByteReader, ADirectoryIsAReadErrorNotAnEnd) {
    testing::scratch_dir dir;
    // On Linux a directory can be opened for reading, but the read itself fails, which gives an
    // error without a special stream.
    const testing::file_ptr file(std::fopen(dir.path("").c_str(), "rb"));
    ASSERT_TRUE(file);
    byte_reader in(file.get());
    EXPECT_EQ(in.get(), end_of_input);
    EXPECT_TRUE(in.failed());
    EXPECT_FALSE(in.at_end());
}

// Reads everything, alternating bulk peeks with single bytes.
bytes read_all(byte_reader& in) {
    bytes got;
    for (bool bulk = true;; bulk = !bulk) {
        if (bulk) {
            // An empty peek means either the end or a read error, so callers of read_all check
            // at_end and failed afterwards.
            const std::span<const unsigned char> some = in.peek();
            if (some.empty()) return got;
            // The limit leaves the rest of a larger peek unconsumed, and the next get has to go on
            // from exactly there.
            const std::size_t step = std::min<std::size_t>(some.size(), 70000);
            got.insert(got.end(), some.begin(), some.begin() + static_cast<std::ptrdiff_t>(step));
            in.consume(step);
        } else {
            const int c = in.get();
            if (c == end_of_input) return got;
            got.push_back(static_cast<unsigned char>(c));
        }
    }
}

bytes numbered(std::size_t size) {
    bytes data(size);
    // Values run from 0 to 250 and start again, so byte 251 is 0. The same formula in
    // read_then_fail lets its output be compared with this.
    for (std::size_t i = 0; i < size; ++i) data[i] = static_cast<unsigned char>(i % 251);
    return data;
}

TEST(ByteReader, BlocksReadAheadArriveInOrderThenTheEnd) {
    constexpr std::size_t block = stream_block::size;
    for (const std::size_t size :
         {block - 1, block, 2 * block, 3 * block, 3 * block + 5, 5 * block + 123}) {
        const bytes data = numbered(size);
        const auto file = testing::memory_input(data);
        byte_reader in(file.get());
        EXPECT_EQ(read_all(in), data) << size;
        EXPECT_TRUE(in.at_end()) << size;
        EXPECT_FALSE(in.failed()) << size;
    }
}

// A stream that yields `remaining` bytes of `numbered` data, then fails.
struct failing_source {
    std::size_t offset = 0;
    std::size_t remaining;
};

ssize_t read_then_fail(void* cookie, char* to, std::size_t size) {
    auto& source = *static_cast<failing_source*>(cookie);
    if (source.remaining == 0) {
        errno = EIO;
        // A return of -1 marks an error, whereas 0 would tell stdio that the stream has ended.
        return -1;
    }
    const std::size_t step = std::min(size, source.remaining);
    for (std::size_t i = 0; i < step; ++i) to[i] = static_cast<char>((source.offset + i) % 251);
    source.offset += step;
    source.remaining -= step;
    return static_cast<ssize_t>(step);
}

TEST(ByteReader, AReadErrorBehindBlocksReadAheadIsAnErrorNotAnEnd) {
    // Failing at a block's end, the error comes from the read ahead.
    for (const std::size_t good : {3 * stream_block::size, 3 * stream_block::size + 100}) {
        // Declared before the file, so that it outlives the stream that holds a pointer to it.
        failing_source source{0, good};
        const testing::file_ptr file(
            fopencookie(&source, "rb", {read_then_fail, nullptr, nullptr, nullptr}));
        ASSERT_TRUE(file);
        byte_reader in(file.get());
        // The bytes before the failure must all arrive, including the 100 of a part block, and
        // only then does the error count.
        EXPECT_EQ(read_all(in), numbered(good)) << good;
        EXPECT_TRUE(in.failed()) << good;
        EXPECT_FALSE(in.at_end()) << good;
    }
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
        // With 300 KiB copied and 100 KiB skipped, 300 of the 700 KiB remain. Asking for 400 moves
        // those, returns cut_short and brings the count to 600 KiB.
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
    // This device opens normally but refuses each write for lack of space.
    const testing::file_ptr file(std::fopen("/dev/full", "wb"));
    ASSERT_TRUE(file);
    byte_writer out(file.get());
    out.put(1);
    EXPECT_FALSE(out.failed());  // still in the buffer
    EXPECT_FALSE(out.flush());
    EXPECT_TRUE(out.failed());
}

TEST(ByteWriter, AFailedWriteBehindShowsWhenTheNextBlockIsHandedOver) {
    const testing::file_ptr file(std::fopen("/dev/full", "wb"));
    ASSERT_TRUE(file);
    byte_writer out(file.get());
    const bytes block(stream_block::size, 9);
    out.put(block);
    out.put(1);  // the first block goes to the writing thread
    EXPECT_FALSE(out.failed());
    out.put(block);  // waits for the first block's write, which failed
    EXPECT_TRUE(out.failed());
    // The count is of bytes put, not of bytes that reached the device: two blocks and the single
    // byte between them.
    EXPECT_EQ(out.count(), 2 * stream_block::size + 1);
    EXPECT_FALSE(out.flush());
}

TEST(ByteWriter, BlocksWrittenBehindArriveInOrder) {
    bytes data(5 * stream_block::size + 123);
    // The value rises once every 4099 bytes: index 4098 gives 0 and index 4099 gives 1, so blocks
    // in the wrong order would differ.
    for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<unsigned char>(i / 4099);
    const auto output = testing::memory_output();
    {
        byte_writer out(output.get());
        out.put(std::span(data).first(1000));
        // After the bulk start the buffer is filled byte by byte, so single puts are what cross
        // the block boundaries.
        for (std::size_t i = 1000; i < data.size(); ++i) out.put(data[i]);
        EXPECT_TRUE(out.flush());
        EXPECT_EQ(out.count(), data.size());
    }
    EXPECT_EQ(testing::contents(output.get()), data);
}

}  // namespace
}  // namespace zuk
