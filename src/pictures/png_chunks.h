// A PNG file's chunks, watched as the decoder reads its bytes in order:
//
//   offset  length  field
//   0       8       the signature
//   then each chunk:
//   0       4       length of the data, big-endian
//   4       4       type; a lower-case first letter marks it ancillary
//   8       length  data
//   8+len   4       CRC of the type and the data
//
// The ancillary chunks (text, profiles and the like, which nothing here
// reads) are held to the limits below, counted as they are read, before the
// decoder takes them; and the file must end in a whole IEND chunk, its CRC
// included, which the decoder does not read. Bytes after IEND are not read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace zuk {

// At most 256 ancillary chunks, each of at most 1 MiB of data, stored and
// once inflated (zTXt, iTXt, iCCP), and 8 MiB of them in all, each counted
// at the larger of the two.
inline constexpr int most_ancillary_chunks = 256;
inline constexpr std::size_t largest_ancillary_chunk = std::size_t{1} << 20;
inline constexpr std::size_t all_ancillary_chunks = std::size_t{8} << 20;

class png_chunk_watch {
  public:
    // The next bytes the decoder read. False once a limit is passed, and for
    // every call after: fault() says which.
    bool take(std::span<const std::uint8_t> bytes);
    // How many bytes are left of the chunk being read: after the decoder has
    // stopped at IEND, its CRC.
    std::size_t left_in_chunk() const;
    // The last chunk taken whole is IEND, of no data, with its CRC.
    bool ended_whole() const { return iend_whole_; }
    // Why a limit stopped the file, in the decoder's manner of words; null
    // while none has.
    const char* fault() const { return fault_; }

  private:
    void chunk_begins();
    void chunk_ends();

    enum class part { signature, length, type, data, crc };
    part part_ = part::signature;
    std::size_t at_ = 0;  // bytes taken of the current part
    std::uint8_t field_[8] = {};
    std::uint32_t length_ = 0;
    bool ancillary_ = false;
    bool inflated_ = false;           // a chunk whose data is counted inflated
    std::vector<std::uint8_t> data_;  // such a chunk's data, to inflate at its end
    std::uint32_t crc_ = 0;           // of the type and data of an IEND chunk
    int ancillary_count_ = 0;
    std::size_t ancillary_bytes_ = 0;
    bool iend_whole_ = false;
    const char* fault_ = nullptr;
};

}  // namespace zuk
