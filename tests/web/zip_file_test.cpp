// The page's .zip: stored files, each given back byte for byte by a reader
// that knows only the published layout, ZIP64 where it is needed and only there.
#include "web/zip_file.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <filesystem>
#include <map>

#include "archive_cases.h"
#include "scratch_dir.h"
#include "test_fixtures.h"
#include "tool_runs.h"
#include "web/page_commands.h"

namespace zuk {
namespace {

using testing::bytes;

// A reader of the central directory, ZIP64's records and fields included,
// that checks each local header and CRC-32 on the way: name -> bytes.
struct read_zip {
    std::map<std::string, bytes> files;
    bool zip64_end = false;     // the ZIP64 end record was there
    int zip64_fields = 0;       // entries with a ZIP64 extra field in the directory
    std::uint64_t entries = 0;  // as the end records count them
};

std::uint64_t number(const bytes& data, std::size_t at, int size) {
    std::uint64_t value = 0;
    for (int i = 0; i < size; ++i)
        value |= std::uint64_t{data.at(at + static_cast<std::size_t>(i))} << (8 * i);
    return value;
}

read_zip read_back(const bytes& zip) {
    read_zip got;
    const std::size_t end = zip.size() - 22;
    EXPECT_EQ(number(zip, end, 4), 0x06054b50u);
    std::uint64_t entries = number(zip, end + 10, 2);
    std::uint64_t directory = number(zip, end + 16, 4);
    if (end >= 20 && number(zip, end - 20, 4) == 0x07064b50u) {
        const std::size_t record = number(zip, end - 20 + 8, 8);
        EXPECT_EQ(number(zip, record, 4), 0x06064b50u);
        got.zip64_end = true;
        entries = number(zip, record + 32, 8);
        directory = number(zip, record + 48, 8);
    }
    got.entries = entries;
    std::size_t at = directory;
    for (std::uint64_t n = 0; n < entries; ++n) {
        EXPECT_EQ(number(zip, at, 4), 0x02014b50u) << n;
        std::uint64_t size = number(zip, at + 24, 4);
        std::uint64_t offset = number(zip, at + 42, 4);
        const std::size_t name_length = number(zip, at + 28, 2);
        const std::size_t extra_length = number(zip, at + 30, 2);
        const std::string name(zip.begin() + static_cast<std::ptrdiff_t>(at + 46),
                               zip.begin() + static_cast<std::ptrdiff_t>(at + 46 + name_length));
        std::size_t field = at + 46 + name_length;
        if (extra_length > 0) {
            EXPECT_EQ(number(zip, field, 2), 1u);
            field += 4;
            ++got.zip64_fields;
            if (size == 0xFFFFFFFF) {
                size = number(zip, field, 8);
                field += 16;
            }
            if (offset == 0xFFFFFFFF) offset = number(zip, field, 8);
        }
        EXPECT_EQ(number(zip, offset, 4), 0x04034b50u) << name;
        EXPECT_EQ(number(zip, offset + 8, 2), 0u) << name;  // stored
        const std::size_t data =
            offset + 30 + number(zip, offset + 26, 2) + number(zip, offset + 28, 2);
        const bytes held(zip.begin() + static_cast<std::ptrdiff_t>(data),
                         zip.begin() + static_cast<std::ptrdiff_t>(data + size));
        EXPECT_EQ(crc32(0, held.data(), static_cast<uInt>(held.size())), number(zip, at + 16, 4))
            << name;
        got.files[name] = held;
        at += 46 + name_length + extra_length + number(zip, at + 32, 2);
    }
    return got;
}

bytes zipped(const std::vector<std::pair<std::string, bytes>>& files, std::uint64_t zip64_from) {
    std::FILE* out = std::tmpfile();
    zip_file zip(out, zip64_from);
    for (const auto& [name, data] : files) EXPECT_TRUE(zip.add(name, data));
    EXPECT_TRUE(zip.finish());
    std::fflush(out);
    bytes written(static_cast<std::size_t>(std::ftell(out)));
    std::rewind(out);
    EXPECT_EQ(std::fread(written.data(), 1, written.size(), out), written.size());
    std::fclose(out);
    return written;
}

TEST(ZipFile, EachFileComesBackAsItWasWithZip64OnlyWhereItIsNeeded) {
    const std::vector<std::pair<std::string, bytes>> files = {
        {"hero.mxs.png", testing::text("not really a picture")},
        {"empty.til.png", {}},
        {"caf\xc3\xa9.mxs.png", bytes(300, 7)},
    };
    const struct {
        std::uint64_t zip64_from;
        bool end;
        int fields;
    } cases[] = {
        {0xFFFFFFFF, false, 0},
        // As though 4 GiB were 100 bytes: the third file is that large, and lies past it.
        {100, true, 1},
        // As though it were 20: the first file is that large, the others lie past it.
        {20, true, 3},
    };
    for (const auto& c : cases) {
        const read_zip got = read_back(zipped(files, c.zip64_from));
        EXPECT_EQ(got.zip64_end, c.end) << c.zip64_from;
        EXPECT_EQ(got.zip64_fields, c.fields) << c.zip64_from;
        ASSERT_EQ(got.files.size(), files.size());
        for (const auto& [name, data] : files) EXPECT_EQ(got.files.at(name), data) << name;
    }
}

TEST(ZipFile, MoreThan65535FilesTakeZip64sEndRecord) {
    std::vector<std::pair<std::string, bytes>> files;
    for (int n = 0; n < 65537; ++n)
        files.push_back(
            {"lump-" + std::to_string(n) + ".png", bytes(1, static_cast<unsigned char>(n))});
    const read_zip got = read_back(zipped(files, 0xFFFFFFFF));
    EXPECT_TRUE(got.zip64_end);
    EXPECT_EQ(got.entries, 65537u);
    EXPECT_EQ(got.files.at("lump-65536.png"), bytes(1, 0));
}

TEST(ZipFile, ThePagesZipHoldsWhatExtractAllWrites) {
    testing::scratch_dir dir;
    bytes tile(64);
    for (std::size_t i = 0; i < tile.size(); ++i) tile[i] = static_cast<unsigned char>(i * 3);
    const std::string archive =
        dir.write("game.zuk", testing::archive_builder()
                                  .lump("palette.mas", testing::old_colours_block())
                                  .lump("hero.mxs", bytes(96, 9))
                                  .lump("floor.til", tile)
                                  .lump("readme.txt", testing::text("hi"))
                                  .build());
    ASSERT_EQ(testing::run_page_module(
                  {"page-extract-zip", archive, dir.path("art.zip"), "--width", "HERO.MXS=16"})
                  .status,
              0);
    ASSERT_EQ(testing::run_zukpal(
                  {"extract", archive, "--all", dir.path("art"), "--width", "HERO.MXS=16"})
                  .status,
              0);
    const read_zip got = read_back(testing::read_file(dir.path("art.zip")));
    std::size_t extracted = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path("art"))) {
        ++extracted;
        const std::string name = entry.path().filename().string();
        ASSERT_TRUE(got.files.contains(name)) << name;
        EXPECT_EQ(got.files.at(name), testing::read_file(entry.path().string())) << name;
    }
    EXPECT_EQ(got.files.size(), extracted);
    EXPECT_GT(extracted, 0u);
}

}  // namespace
}  // namespace zuk
