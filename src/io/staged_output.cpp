#include "io/staged_output.h"

namespace zuk {

bool staged_output::write(std::span<const std::uint8_t> data) {
    return stream_ != nullptr && (data.empty() || std::fwrite(data.data(), 1, data.size(), stream_) == data.size());
}

bool staged_output::commit() {
    if (stream_ == nullptr) return false;
    // A close can succeed after an earlier flush failed, so both are checked.
    bool written = std::fflush(stream_) == 0 && std::ferror(stream_) == 0;
    written = std::fclose(stream_) == 0 && written;
    stream_ = nullptr;
    return temporary_.empty() ? written : end_temporary(written);
}

void staged_output::discard() {
    if (stream_ != nullptr) std::fclose(stream_);
    stream_ = nullptr;
    if (!temporary_.empty()) end_temporary(false);
}

}  // namespace zuk
