#include "io/block_pass.h"

#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <limits>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>

#include "io/checked_calls.h"
#include "io/input_position.h"
#include "io/processors.h"

namespace zuk {
namespace {

constexpr std::size_t block_bytes = block_pass::block_bytes;

// With threads, the reader may run this many blocks ahead of the writer: the
// slack that keeps either from waiting on the other's every system call.
constexpr std::size_t ring_blocks = block_pass::write_fault_lag;
// A reader or writer thread that waits is woken when this many blocks are
// there for it: half the ring, so that the other half keeps the caller busy.
constexpr std::size_t wake_batch = ring_blocks / 2;

// Page-aligned, as the file's pages are: on some processors the kernel's copy
// runs several times slower when its source and destination sit a few bytes
// apart within a page.
struct alignas(4096) block {
    unsigned char bytes[block_bytes];
};

constexpr std::uint64_t no_block = std::numeric_limits<std::uint64_t>::max();

// A pass that seeks does so only over more than this beyond the current
// block: a seek and the read of a page after it cost less than reading so
// much, where over less it would turn a few large reads into many small ones.
constexpr std::size_t least_seek = 16 * 1024;
// After a seek, the read goes up to the end of the page that holds the next
// lump's header (at most 54 bytes: a name of 50 and its size), and a page
// further when the header may not end in that one. The reads after it are
// whole blocks again, that then start on a page as the blocks do.
constexpr std::size_t page_bytes = 4096;
constexpr std::size_t longest_header = 54;
std::size_t read_after_seek(std::uint64_t offset) {
    const std::uint64_t end = (offset + longest_header + page_bytes - 1) / page_bytes * page_bytes;
    return static_cast<std::size_t>(end - offset);
}

// The blocks of one pass at a time: static, so that the passes of a run (the
// palette file, the search, the rewrite) reuse pages that are mapped already,
// where each new allocation would fault its pages in again. A second pass
// alive at the same time allocates its own.
block shared_blocks[ring_blocks];
std::atomic<bool> shared_blocks_taken{false};

// Below this a pass runs on the caller's thread alone: starting a thread
// costs more than it saves on a file this short.
constexpr std::uint64_t threads_from_bytes = 16 * 1024 * 1024;

// A count of blocks that one thread waits on and another adds to, taken
// once per block. The standard semaphore's waits depend on the platform:
// with mingw-w64's runtime they can miss a wake-up and stall the pass for
// good. So the count is an atomic, a waiter first looks at it a few times
// (the other thread is often about to add to it; sleeping and waking costs
// more), then sleeps on a condition variable that an adder wakes it from.
//
// A waiter that sleeps is woken only once `wake_at` blocks are there, or
// when the adder says that no more are coming: it then has a run of blocks
// to work through before it sleeps again, where waking it for every block
// costs both threads a system call and the sleeper a trip through the
// scheduler each time. Only a thread that some other waits on in turn may
// be woken late, and the ring is large enough for it: the caller's thread
// is always woken at the first block.
class block_count {
  public:
    block_count(std::size_t initial, std::size_t wake_at) : count_(initial), wake_at_(wake_at) {}

    void acquire() {
        for (int look = 0; look < 64; ++look) {
            if (try_take()) return;
            if (look >= 48) std::this_thread::yield();
        }
        std::unique_lock lock(mutex_);
        sleepers_.fetch_add(1);
        added_.wait(
            lock, [this] { return (count_.load() >= wake_at_ || closing_.load()) && try_take(); });
        sleepers_.fetch_sub(1);
    }

    // Adds a block; `closing` when it is the last that comes, or none does.
    void release(bool closing = false) {
        if (closing) closing_.store(true);
        const std::size_t now = count_.fetch_add(1) + 1;
        // A sleeper counted itself, under the mutex, before it last looked
        // at the count: if it is not seen here, it sees the block just added.
        if (sleepers_.load() > 0 && (now >= wake_at_ || closing)) {
            { const std::lock_guard lock(mutex_); }
            added_.notify_one();
        }
    }

  private:
    bool try_take() {
        std::size_t have = count_.load();
        while (have > 0) {
            if (count_.compare_exchange_weak(have, have - 1)) return true;
        }
        return false;
    }

    std::atomic<std::size_t> count_;
    const std::size_t wake_at_;
    std::atomic<bool> closing_{false};
    std::atomic<int> sleepers_{0};
    std::mutex mutex_;
    std::condition_variable added_;
};

bool reads_ahead(pass_threads threads) {
    return threads == pass_threads::read_ahead_and_write_behind ||
           threads == pass_threads::read_ahead_and_write_behind_on_three_processors;
}

}  // namespace

pass_threads choose_pass_threads(std::uint64_t bytes, unsigned processors) {
    if (bytes < threads_from_bytes || processors < 2) return pass_threads::none;
    return processors == 2 ? pass_threads::write_behind_on_two_processors
                           : pass_threads::read_ahead_and_write_behind_on_three_processors;
}

// The blocks and the threads that move them. Block i of the file lives in
// slot i % ring_blocks. A slot goes round: read (by the reader thread or the
// caller), worked through by the caller, written (by the writer thread or the
// caller), free again.
class block_ring {
  public:
    struct fetched {
        unsigned char* bytes;
        std::size_t count;
    };

    block_ring(std::FILE* input, std::FILE* output, pass_threads threads,
               block_pass::reserve_function reserve);
    ~block_ring();

    // Hands the current block on, whole, and makes the next one current.
    // False at the end of the input or after a read error, when the current
    // block stays current.
    bool advance(fetched& got);
    void keep_block() { keep_next_ = true; }
    void release_kept_block() {
        keep_next_ = false;
        if (kept_ == no_block) return;
        hand_on(kept_, block_bytes, false);
        kept_ = no_block;
    }
    bool read_error() const { return current_error_; }
    // Why the pass failed: its read, else its first failed write.
    io_failure failure() const {
        if (current_error_) return {io_call::read, current_reason_};
        if (first_failed_.load(std::memory_order_acquire) == no_block) return {};
        return {write_call_, write_reason_};
    }
    std::uint64_t current() const { return current_ == no_block ? 0 : current_; }
    // Where the current block starts in the pass.
    std::uint64_t current_offset() const { return current_offset_; }
    // Makes the current block an empty one at `offset`, seeking the input
    // there, when the pass may seek and the input holds that many bytes.
    bool seek(std::uint64_t offset, unsigned char*& at);
    bool write_failed_before(std::uint64_t block_index) const {
        const std::uint64_t failed = first_failed_.load(std::memory_order_acquire);
        return no_room_ || (failed != no_block && failed + ring_blocks <= block_index);
    }
    // Writes the first `count` bytes of the current block, waits for every
    // write and flushes the output; false if anything failed.
    bool finish(std::size_t count);

  private:
    struct slot {
        std::size_t count = 0;            // bytes read into it
        std::size_t asked = block_bytes;  // bytes asked for: fewer came only at the end
        bool error = false;               // the read that filled it failed
        int reason = 0;                   // its errno
        std::size_t write = 0;            // bytes to write from it
        bool last = false;                // no block follows it
    };

    slot& slot_of(std::uint64_t index) { return slots_[index % slot_count_]; }
    unsigned char* bytes_of(std::uint64_t index) { return blocks_[index % slot_count_].bytes; }
    void read_block(std::uint64_t index, std::size_t asked = block_bytes);
    void write_block(std::uint64_t index);
    void hand_on(std::uint64_t index, std::size_t count, bool last);
    void reader_loop();
    void writer_loop();
    void stop_threads();
    void release_unwritten(std::uint64_t passed);

    std::FILE* input_;
    std::FILE* output_;
    // Room taken on the output's disk, in bytes, before the first write.
    std::uint64_t reserved_ = 0;
    bool no_room_ = false;
    std::size_t slot_count_ = 1;
    std::unique_ptr<block[]> own_blocks_;
    block* blocks_ = nullptr;
    slot slots_[ring_blocks];
    std::uint64_t current_ = no_block;
    std::uint64_t current_offset_ = 0;
    // A pass that only reads, on the caller's thread alone, may seek over
    // what it passes, up to the end of the input as it was at the start.
    bool may_seek_ = false;
    std::uint64_t input_bytes_ = 0;
    bool seeked_ = false;  // the current block is the empty one of a seek
    // The block kept back from the writer by keep_block(), and whether the next
    // advance keeps the current one.
    std::uint64_t kept_ = no_block;
    bool keep_next_ = false;
    bool current_error_ = false;
    int current_reason_ = 0;
    // The first failed write's call and errno, set before first_failed_ is.
    io_call write_call_ = io_call::write;
    int write_reason_ = 0;
    bool finished_ = false;
    std::atomic<std::uint64_t> first_failed_{no_block};

    // Slots free to be read into, blocks read and not yet taken, blocks
    // handed on and not yet written.
    // The caller waits on filled_ (with a reader) or on free_ (without).
    block_count free_;
    block_count filled_{0, 1};
    block_count handed_{0, wake_batch};
    std::atomic<bool> stopping_{false};
    // With the policies that pin threads to processors: the caller's, pinned
    // for the pass, then the writer's and the reader's.
    std::optional<processor_pin> caller_pin_;
    unsigned processors_[3] = {};
    bool pin_threads_ = false;
    std::thread reader_;
    std::thread writer_;
};

block_ring::block_ring(std::FILE* input, std::FILE* output, pass_threads threads,
                       block_pass::reserve_function reserve)
    : input_(input), output_(output), free_(ring_blocks, reads_ahead(threads) ? wake_batch : 1) {
    // The blocks do the buffering; stdio then moves bytes straight to and from them.
    std::setvbuf(input_, nullptr, _IONBF, 0);
    if (output_ == nullptr && threads == pass_threads::none) {
        input_bytes_ = bytes_left(input_);
        may_seek_ = input_bytes_ > 0;
    }
    if (output_ != nullptr) {
        std::setvbuf(output_, nullptr, _IONBF, 0);
        const std::uint64_t bytes = bytes_left(input_);
        switch (reserve(output_, bytes)) {
            case output_space::reserved:
                reserved_ = bytes;
                break;
            case output_space::not_supported:
                break;
            case output_space::no_room:
                // Nothing goes out: the output stays empty, as a full disk leaves it.
                no_room_ = true;
                write_call_ = io_call::reserve;
                write_reason_ = ENOSPC;
                first_failed_.store(0);
                break;
        }
    }
    const bool pinned = threads == pass_threads::write_behind_on_two_processors ||
                        threads == pass_threads::read_ahead_and_write_behind_on_three_processors;
    const bool read_ahead = reads_ahead(threads);
    const bool write_behind = output_ != nullptr && threads != pass_threads::none;
    // Two slots at least, so that a kept block stays while the next is read.
    slot_count_ = read_ahead || write_behind ? ring_blocks : 2;
    if (pinned && write_behind &&
        processors_from_here(std::span(processors_).first(read_ahead ? 3 : 2))) {
        caller_pin_.emplace(processors_[0]);
        pin_threads_ = caller_pin_->pinned();
    }
    if (shared_blocks_taken.exchange(true)) {
        own_blocks_.reset(new block[slot_count_]);
        blocks_ = own_blocks_.get();
    } else {
        blocks_ = shared_blocks;
    }
    try {
        if (write_behind) writer_ = std::thread(&block_ring::writer_loop, this);
        if (read_ahead) reader_ = std::thread(&block_ring::reader_loop, this);
    } catch (const std::system_error&) {
        // Out of threads: whatever did not start, the caller's thread does.
    }
}

block_ring::~block_ring() {
    stop_threads();
    if (!finished_) release_unwritten(0);
    if (blocks_ == shared_blocks) shared_blocks_taken.store(false);
}

void block_ring::release_unwritten(std::uint64_t passed) {
    const bool all_written = first_failed_.load() == no_block && passed >= reserved_;
    if (reserved_ > 0 && !all_written) release_unused_space(output_);
}

void block_ring::read_block(std::uint64_t index, std::size_t asked) {
    slot& s = slot_of(index);
    s.asked = asked;
    io_failure failed;
    s.count = read_bytes(input_, bytes_of(index), asked, failed);
    s.error = static_cast<bool>(failed);
    s.reason = failed.error;
}

void block_ring::write_block(std::uint64_t index) {
    const slot& s = slot_of(index);
    if (s.write == 0 || first_failed_.load(std::memory_order_relaxed) != no_block) return;
    if (!write_bytes(output_, bytes_of(index), s.write)) {
        write_reason_ = failed_now(io_call::write).error;
        first_failed_.store(index, std::memory_order_release);
    }
}

void block_ring::reader_loop() {
    std::optional<processor_pin> pin;
    if (pin_threads_) pin.emplace(processors_[2]);
    for (std::uint64_t index = 0;; ++index) {
        free_.acquire();
        if (stopping_.load()) return;
        read_block(index);
        const bool short_block = slot_of(index).count < block_bytes;
        filled_.release();
        if (short_block) return;
    }
}

void block_ring::writer_loop() {
    std::optional<processor_pin> pin;
    if (pin_threads_) pin.emplace(processors_[1]);
    for (std::uint64_t index = 0;; ++index) {
        handed_.acquire();
        if (stopping_.load()) return;
        write_block(index);
        const bool last = slot_of(index).last;
        free_.release();
        if (last) return;
    }
}

void block_ring::hand_on(std::uint64_t index, std::size_t count, bool last) {
    slot& s = slot_of(index);
    s.write = output_ != nullptr ? count : 0;
    s.last = last;
    if (writer_.joinable()) {
        handed_.release(last);
    } else {
        if (output_ != nullptr) write_block(index);
        if (reader_.joinable()) free_.release();
    }
}

bool block_ring::advance(fetched& got) {
    if (current_ != no_block) {
        const slot& s = slot_of(current_);
        if (finished_ || s.count < s.asked) return false;
        // Counted before the slot is handed on: a reader may fill it again at once.
        current_offset_ += s.count;
        if (keep_next_) {
            kept_ = current_;
            keep_next_ = false;
        } else {
            hand_on(current_, block_bytes, false);
        }
    }
    current_ = current_ == no_block ? 0 : current_ + 1;
    if (reader_.joinable()) {
        filled_.acquire();
    } else {
        // The slot comes back from the writer, block current_ - ring_blocks.
        if (writer_.joinable()) free_.acquire();
        read_block(current_, seeked_ ? read_after_seek(current_offset_) : block_bytes);
        seeked_ = false;
    }
    const slot& s = slot_of(current_);
    current_error_ = s.error;
    current_reason_ = s.reason;
    got = {bytes_of(current_), s.count};
    return true;
}

bool block_ring::seek(std::uint64_t offset, unsigned char*& at) {
    if (!may_seek_ || current_ == no_block || kept_ != no_block || keep_next_ ||
        offset > input_bytes_) {
        return false;
    }
    slot& s = slot_of(current_);
    const std::uint64_t read_to = current_offset_ + s.count;
    if (offset < read_to + least_seek) return false;
    if (!seek_input_forward(input_, offset - read_to)) {
        may_seek_ = false;
        return false;
    }
    current_offset_ = offset;
    s.count = 0;
    s.asked = 0;
    seeked_ = true;
    at = bytes_of(current_);
    return true;
}

bool block_ring::finish(std::size_t count) {
    if (!finished_) release_kept_block();
    if (!finished_ && current_ != no_block) {
        hand_on(current_, count, true);
        if (writer_.joinable()) writer_.join();
    }
    const bool was_finished = finished_;
    finished_ = true;
    stop_threads();
    if (output_ == nullptr) return true;
    const bool flushed = flush_stream(output_);
    if (!flushed && first_failed_.load() == no_block) {
        write_reason_ = failed_now(io_call::write).error;
        first_failed_.store(current(), std::memory_order_release);
    }
    if (!was_finished) release_unwritten(flushed ? current() * block_bytes + count : 0);
    return flushed && first_failed_.load() == no_block;
}

void block_ring::stop_threads() {
    stopping_.store(true);
    if (writer_.joinable()) {
        handed_.release(true);
        writer_.join();
    }
    if (reader_.joinable()) {
        free_.release(true);
        reader_.join();
    }
    caller_pin_.reset();
}

block_pass::block_pass(std::FILE* input, std::FILE* output, pass_threads threads,
                       reserve_function reserve)
    : ring_(std::make_unique<block_ring>(input, output, threads, reserve)) {}

block_pass::~block_pass() = default;

bool block_pass::next_block() {
    block_ring::fetched got{};
    if (!ring_->advance(got)) {
        read_failed_ = ring_->read_error();
        return false;
    }
    begin_ = next_ = got.bytes;
    end_ = got.bytes + got.count;
    if (got.count > 0) return true;
    read_failed_ = ring_->read_error();
    return false;
}

std::uint64_t block_pass::position() const {
    return ring_->current_offset() + static_cast<std::uint64_t>(next_ - begin_);
}

bool block_pass::seek_over(std::size_t count) {
    unsigned char* at = nullptr;
    if (!ring_->seek(position() + count, at)) return false;
    begin_ = next_ = end_ = at;
    return true;
}

void block_pass::keep_block() { ring_->keep_block(); }

void block_pass::release_kept_block() { ring_->release_kept_block(); }

bool block_pass::write_failed() const { return ring_->write_failed_before(ring_->current()); }

io_failure block_pass::failure() const { return ring_->failure(); }

bool block_pass::finish() { return ring_->finish(static_cast<std::size_t>(next_ - begin_)); }

}  // namespace zuk
