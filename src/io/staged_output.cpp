#include "io/staged_output.h"

#include "io/checked_calls.h"

namespace zuk {

bool staged_output::write(std::span<const std::uint8_t> data) {
    if (stream_ == nullptr || failed_) return false;
    failed_ = !write_bytes(stream_, data.data(), data.size());
    if (failed_) failed(io_call::write);
    return !failed_;
}

output_place standard_output_place() {
    output_place place;
    place.target.assign(1, '-');
    place.existing = existing_file::other;
    place.identity = identity_of_standard_output();
    place.standard_output = true;
    return place;
}

bool staged_output::finish() {
    if (stream_ == nullptr) return finished_;
    // A close can succeed after an earlier flush failed, so both are checked.
    bool written = !failed_ && flush_stream(stream_);
    if (!written) failed(io_call::write);
    if (standard_output_) {
        stream_ = nullptr;
        standard_output_ = false;
        finished_ = written;
        return written;
    }
    if (!close_stream(stream_)) {
        failed(io_call::close);
        written = false;
    }
    stream_ = nullptr;
    if (!written && !temporary_.empty()) end_temporary(false);
    finished_ = written;
    return written;
}

bool staged_output::commit() {
    if (!finish()) return false;
    finished_ = false;
    return temporary_.empty() || end_temporary(true);
}

void staged_output::start(const std::string& target, const output_directory* directory,
                          bool replace) {
    discard();
    failure_ = {};
    target_ = target;
    directory_ = directory;
    replace_ = replace;
}

bool staged_output::end_temporary(bool keep) {
    const cleanup_signals_deferred deferred;
    const bool renaming = keep;
    if (keep) keep = !call_fails(io_call::rename, target_) && rename_temporary();
    if (renaming && !keep) failed(io_call::rename);
    if (!keep) remove_temporary();
    forget_removal(removal_);
    removal_ = nullptr;
    temporary_.clear();
    return keep;
}

void staged_output::discard() {
    if (stream_ != nullptr && standard_output_) std::fflush(stream_);
    if (stream_ != nullptr && !standard_output_) (void)close_stream(stream_);
    standard_output_ = false;
    stream_ = nullptr;
    failed_ = false;
    finished_ = false;
    if (!temporary_.empty()) end_temporary(false);
}

}  // namespace zuk
