// A .zip file of stored files, written as it goes: a container, not a
// codec. Each file is stored as it is, with zlib's CRC-32 of its bytes, so
// that any unzip gives back the files byte for byte. ZIP64 records are
// written where a file or an offset reaches 4 GiB, or where there are more
// than 65 535 files, and only there.
#pragma once

#include <cstdint>
#include <cstdio>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zuk {

class zip_file {
  public:
    // Writes to `out`, which stays the caller's. `zip64_from` is the size or
    // offset from which ZIP64's fields take over, 4 GiB but for a test.
    explicit zip_file(std::FILE* out, std::uint64_t zip64_from = 0xFFFFFFFF);

    // The next file, named `name` (its path in the .zip, '/' between folders).
    bool add(std::string_view name, std::span<const std::uint8_t> data);
    // The central directory and its end, after the last file.
    bool finish();

  private:
    struct entry {
        std::string name;
        std::uint32_t crc;
        std::uint64_t size;
        std::uint64_t offset;  // of its local header
    };
    bool put(const std::vector<std::uint8_t>& bytes);

    std::FILE* out_;
    std::uint64_t zip64_from_;
    std::uint64_t written_ = 0;
    std::vector<entry> entries_;
};

}  // namespace zuk
