#include "pictures/png_decoding.h"

#include <spng.h>

#include <algorithm>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>

#include "io/checked_calls.h"
#include "pictures/png_chunks.h"

namespace zuk {
namespace {

// The decoder's own limits on ancillary chunks, past those of png_chunks,
// which the chunks meet first: only a backstop.
constexpr std::size_t decoder_chunk_limit = largest_ancillary_chunk * 2;
constexpr std::size_t decoder_cache_limit = all_ancillary_chunks * 2;
constexpr int decoder_chunk_count_limit = most_ancillary_chunks * 4;

struct context_free {
    void operator()(spng_ctx* context) const { spng_ctx_free(context); }
};
using png_context = std::unique_ptr<spng_ctx, context_free>;

// The file's bytes, from a stream or from memory, each watched as the
// decoder takes it.
class png_source {
  public:
    explicit png_source(std::FILE* file) : file_(file) {}
    explicit png_source(std::span<const std::uint8_t> memory) : memory_(memory) {}

    // As libspng's stream reads: 0 when `length` bytes were read.
    int read(void* into, std::size_t length) {
        std::size_t got = 0;
        io_failure failed;
        if (file_ != nullptr) {
            got = read_bytes(file_, into, length, failed);
        } else {
            got = std::min(length, memory_.size() - at_);
            std::copy_n(memory_.begin() + static_cast<std::ptrdiff_t>(at_), got,
                        static_cast<std::uint8_t*>(into));
            at_ += got;
        }
        if (!watch_.take(std::span(static_cast<const std::uint8_t*>(into), got)))
            return SPNG_IO_ERROR;
        if (got == length) return 0;
        if (failed) read_error_ = failed.error;
        return failed ? SPNG_IO_ERROR : SPNG_IO_EOF;
    }

    // The rest of the IEND chunk at which the decoder stopped, its CRC:
    // 0, or why the file is not whole.
    int finish() {
        std::uint8_t rest[16];
        const std::size_t left = watch_.left_in_chunk();
        if (left > sizeof rest) return SPNG_ECHUNK_SIZE;
        if (const int e = left > 0 ? read(rest, left) : 0) return e;
        return watch_.ended_whole() ? 0 : SPNG_ECHUNK_CRC;
    }

    // A fault of the file's bytes: a limit of the chunks passed, or `code`
    // in the decoder's words.
    png_outcome unreadable(int code) const {
        return {png_fault::unreadable, watch_.fault() ? watch_.fault() : spng_strerror(code),
                read_error_, 0, 0};
    }

  private:
    std::FILE* file_ = nullptr;
    std::span<const std::uint8_t> memory_;
    std::size_t at_ = 0;
    int read_error_ = 0;
    png_chunk_watch watch_;
};

int read_source(spng_ctx*, void* user, void* into, std::size_t length) {
    return static_cast<png_source*>(user)->read(into, length);
}

// The Adam7 passes of an interlaced picture: the first column of each and
// the step between its columns.
constexpr std::uint32_t pass_first_x[7] = {0, 4, 0, 2, 0, 1, 0};
constexpr std::uint32_t pass_step_x[7] = {8, 8, 4, 4, 2, 2, 1};

// Some pixels of a row as libspng gives it, in place in a whole row: those
// at first_x, first_x + step, ... below `width`.
struct row_pixels {
    std::uint32_t first_x = 0, step = 1, count = 0;
};

// The indexed pixels of a row as libspng gives it (indices packed at bit
// depths below 8, the first in the high bits), made RGBA by the PLTE and the
// alpha of each entry. False at an index past the PLTE.
bool expand_indexed(const std::uint8_t* packed, const png_header& header,
                    const std::vector<std::uint8_t>& alpha, row_pixels pixels, std::uint8_t* rgba) {
    const int depth = header.bit_depth;
    const std::size_t entries = alpha.size();
    const unsigned mask = (1u << depth) - 1;
    for (std::uint32_t k = 0; k < pixels.count; ++k) {
        const std::uint32_t x = pixels.first_x + k * pixels.step;
        const std::size_t bit = std::size_t{x} * static_cast<std::size_t>(depth);
        const unsigned shift = 8 - static_cast<unsigned>(depth) - static_cast<unsigned>(bit % 8);
        const std::size_t index = (packed[bit / 8] >> shift) & mask;
        if (index >= entries) return false;
        const std::uint8_t* c = &header.colour_map[3 * index];
        std::uint8_t* p = &rgba[4 * std::size_t{k}];
        p[0] = c[0];
        p[1] = c[1];
        p[2] = c[2];
        p[3] = alpha[index];
    }
    return true;
}

png_outcome decode(spng_ctx* context, png_source& source, rgba_rows& rows) {
    spng_set_png_stream(context, read_source, &source);
    spng_set_crc_action(context, SPNG_CRC_ERROR, SPNG_CRC_ERROR);
    spng_set_chunk_limits(context, decoder_chunk_limit, decoder_cache_limit);
    spng_set_option(context, SPNG_CHUNK_COUNT_LIMIT, decoder_chunk_count_limit);
    const auto unreadable = [&](int code) { return source.unreadable(code); };
    spng_ihdr ihdr{};
    if (const int e = spng_get_ihdr(context, &ihdr)) return unreadable(e);
    if (ihdr.width > largest_art_side || ihdr.height > largest_art_side ||
        std::uint64_t{ihdr.width} * ihdr.height > largest_art_pixels) {
        return {png_fault::too_large, {}, 0, ihdr.width, ihdr.height};
    }
    png_header header;
    header.width = ihdr.width;
    header.height = ihdr.height;
    header.colour_type = ihdr.color_type;
    header.bit_depth = ihdr.bit_depth;
    header.interlaced = ihdr.interlace_method != 0;
    const bool indexed = ihdr.color_type == SPNG_COLOR_TYPE_INDEXED;
    std::vector<std::uint8_t> alpha;  // of each PLTE entry
    if (indexed) {
        spng_plte plte{};
        if (const int e = spng_get_plte(context, &plte)) return unreadable(e);
        for (std::uint32_t i = 0; i < plte.n_entries; ++i) {
            header.colour_map.insert(
                header.colour_map.end(),
                {plte.entries[i].red, plte.entries[i].green, plte.entries[i].blue});
        }
        alpha.assign(plte.n_entries, 255);
        spng_trns trns{};
        const int e = spng_get_trns(context, &trns);
        if (e != 0 && e != SPNG_ECHUNKAVAIL) return unreadable(e);
        for (std::uint32_t i = 0; e == 0 && i < trns.n_type3_entries && i < plte.n_entries; ++i) {
            alpha[i] = trns.type3_alpha[i];
        }
    }
    if (!rows.begin(header)) return {};

    // 8-bit RGB without a transparent colour, the most common art, comes as
    // it is stored, its alpha added here: libspng's own conversion to RGBA
    // goes a pixel at a time.
    bool plain_rgb = false;
    if (ihdr.color_type == SPNG_COLOR_TYPE_TRUECOLOR && ihdr.bit_depth == 8) {
        spng_trns trns{};
        const int e = spng_get_trns(context, &trns);
        if (e != 0 && e != SPNG_ECHUNKAVAIL) return unreadable(e);
        plain_rgb = e == SPNG_ECHUNKAVAIL;
    }
    const int format = indexed ? SPNG_FMT_PNG : plain_rgb ? SPNG_FMT_RGB8 : SPNG_FMT_RGBA8;
    const int flags = SPNG_DECODE_PROGRESSIVE | (indexed || plain_rgb ? 0 : SPNG_DECODE_TRNS);
    if (const int e = spng_decode_image(context, nullptr, 0, format, flags)) return unreadable(e);
    std::size_t image_bytes = 0;
    if (const int e = spng_decoded_image_size(context, format, &image_bytes)) return unreadable(e);
    const std::size_t row_bytes = image_bytes / header.height;
    std::vector<std::uint8_t> rgba(4 * std::size_t{header.width});
    // One row, whole or of one pass of an interlaced picture, whose pixels
    // libspng puts in their places in the row: no more is held.
    std::vector<std::uint8_t> decoded(row_bytes);
    const bool packed = indexed && header.bit_depth < 8;
    enum class handed { on, stopped, bad_index };
    const auto hand_over = [&](std::uint32_t y, const std::uint8_t* row, row_pixels pixels) {
        if (indexed && !expand_indexed(row, header, alpha, pixels, rgba.data()))
            return handed::bad_index;
        const bool converted = indexed || plain_rgb || pixels.step > 1;
        for (std::uint32_t k = 0; !indexed && converted && k < pixels.count; ++k) {
            const std::size_t x = pixels.first_x + std::size_t{k} * pixels.step;
            std::uint8_t* p = &rgba[4 * std::size_t{k}];
            if (plain_rgb) {
                p[0] = row[3 * x];
                p[1] = row[3 * x + 1];
                p[2] = row[3 * x + 2];
                p[3] = 255;
            } else {
                std::copy_n(row + 4 * x, 4, p);
            }
        }
        const std::span<const std::uint8_t> taken =
            converted ? std::span<const std::uint8_t>(rgba).first(4 * std::size_t{pixels.count})
                      : std::span(row, 4 * std::size_t{pixels.count});
        bool on = false;
        if (header.interlaced) {
            on = rows.pass_row(y, pixels.first_x, pixels.step, taken);
        } else if (indexed && header.bit_depth == 8) {
            on = rows.indexed_row(y, taken, std::span(row, header.width));
        } else {
            on = rows.row(y, taken);
        }
        return on ? handed::on : handed::stopped;
    };
    for (int e = 0; e != SPNG_EOI;) {
        spng_row_info info{};
        if (const int r = spng_get_row_info(context, &info)) return unreadable(r);
        row_pixels pixels{0, 1, header.width};
        if (header.interlaced) {
            const auto pass = static_cast<std::size_t>(info.pass);
            pixels.first_x = pass_first_x[pass];
            pixels.step = pass_step_x[pass];
            pixels.count = header.width > pixels.first_x
                               ? (header.width - pixels.first_x + pixels.step - 1) / pixels.step
                               : 0;
            // Packed indices are put in place among the bits left from the row before.
            if (packed) std::fill(decoded.begin(), decoded.end(), 0);
        }
        e = spng_decode_row(context, decoded.data(), row_bytes);
        if (e != 0 && e != SPNG_EOI) return unreadable(e);
        if (pixels.count == 0) continue;
        const handed h = hand_over(info.row_num, decoded.data(), pixels);
        if (h == handed::bad_index) return unreadable(SPNG_EPLTE_IDX);
        if (h == handed::stopped) return {};
    }
    // The chunks after the image data, to the end of IEND: a file cut short
    // or damaged after its last row is not a whole PNG file either.
    if (const int e = spng_decode_chunks(context)) return unreadable(e);
    if (const int e = source.finish()) return unreadable(e);
    return {};
}

// Hands the rows to `rows` on a thread of its own, through a ring of rows:
// the decoding goes on while they are taken.
class handed_on final : public rgba_rows {
  public:
    explicit handed_on(rgba_rows& rows) : rows_(rows) {}
    ~handed_on() { finish(); }
    handed_on(const handed_on&) = delete;
    handed_on& operator=(const handed_on&) = delete;

    bool begin(const png_header& header) override {
        if (!rows_.begin(header)) return false;
        for (std::vector<std::uint8_t>& slot : ring_) slot.resize(4 * std::size_t{header.width});
        try {
            taker_ = std::thread([this] { take(); });
        } catch (const std::system_error&) {
            // No thread: the rows are taken here, as they come.
        }
        return true;
    }

    bool row(std::uint32_t y, std::span<const std::uint8_t> rgba) override {
        if (!taker_.joinable()) return rows_.row(y, rgba);
        return hand(y, {0, 0, rgba.size()}, rgba, {});
    }

    bool indexed_row(std::uint32_t y, std::span<const std::uint8_t> rgba,
                     std::span<const std::uint8_t> indices) override {
        if (!taker_.joinable()) return rows_.indexed_row(y, rgba, indices);
        return hand(y, {0, 0, rgba.size()}, rgba, indices);
    }

    bool pass_row(std::uint32_t y, std::uint32_t first_x, std::uint32_t step,
                  std::span<const std::uint8_t> rgba) override {
        if (!taker_.joinable()) return rows_.pass_row(y, first_x, step, rgba);
        return hand(y, {first_x, step, rgba.size()}, rgba, {});
    }

    // Waits for every row handed over to be taken.
    void finish() {
        if (!taker_.joinable()) return;
        {
            const std::lock_guard lock(mutex_);
            ended_ = true;
        }
        changed_.notify_all();
        taker_.join();
    }

  private:
    static constexpr std::size_t ring_rows = 64;

    // Where a slot's pixels go: a whole row (step 0), or a pass's.
    struct placed {
        std::uint32_t first_x = 0, step = 0;
        std::size_t bytes = 0;
    };

    // A row, or a pass's, and a whole row's indices when it has them.
    bool hand(std::uint32_t y, placed where, std::span<const std::uint8_t> rgba,
              std::span<const std::uint8_t> indices) {
        std::unique_lock lock(mutex_);
        if (!stopped_ && filled_ - taken_ == ring_rows) {
            giver_waits_ = true;
            changed_.wait(lock, [&] { return stopped_ || filled_ - taken_ < ring_rows; });
            giver_waits_ = false;
        }
        if (stopped_) return false;
        std::vector<std::uint8_t>& slot = ring_[filled_ % ring_rows];
        std::vector<std::uint8_t>& slot_indices = indices_[filled_ % ring_rows];
        lock.unlock();
        std::copy(rgba.begin(), rgba.end(), slot.begin());
        slot_indices.assign(indices.begin(), indices.end());
        lock.lock();
        ys_[filled_ % ring_rows] = y;
        places_[filled_ % ring_rows] = where;
        ++filled_;
        // Only a taker that waits is woken: one wake-up for each row would
        // cost more than taking it.
        if (taker_waits_) changed_.notify_all();
        return true;
    }

    void take() {
        std::unique_lock lock(mutex_);
        for (;;) {
            if (!ended_ && filled_ == taken_) {
                taker_waits_ = true;
                changed_.wait(lock, [&] { return ended_ || filled_ > taken_; });
                taker_waits_ = false;
            }
            if (filled_ == taken_) return;
            const std::size_t at = taken_ % ring_rows;
            lock.unlock();
            const placed& where = places_[at];
            const auto pixels = std::span<const std::uint8_t>(ring_[at]).first(where.bytes);
            bool on = false;
            if (where.step != 0) {
                on = rows_.pass_row(ys_[at], where.first_x, where.step, pixels);
            } else if (!indices_[at].empty()) {
                on = rows_.indexed_row(ys_[at], pixels, indices_[at]);
            } else {
                on = rows_.row(ys_[at], pixels);
            }
            lock.lock();
            ++taken_;
            if (!on) stopped_ = true;
            if (giver_waits_ || stopped_) changed_.notify_all();
            if (stopped_) return;
        }
    }

    rgba_rows& rows_;
    std::vector<std::uint8_t> ring_[ring_rows];
    std::vector<std::uint8_t> indices_[ring_rows];
    std::uint32_t ys_[ring_rows] = {};
    placed places_[ring_rows] = {};
    std::size_t filled_ = 0, taken_ = 0;
    bool ended_ = false, stopped_ = false;
    bool giver_waits_ = false, taker_waits_ = false;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::thread taker_;
};

// Every row kept, in the picture.
class whole_picture final : public rgba_rows {
  public:
    explicit whole_picture(rgba_picture& picture) : picture_(picture) {}
    bool begin(const png_header& header) override {
        picture_ = {header.width, header.height,
                    std::vector<std::uint8_t>(4 * std::size_t{header.width} * header.height)};
        return true;
    }
    bool row(std::uint32_t y, std::span<const std::uint8_t> rgba) override {
        std::copy(rgba.begin(), rgba.end(),
                  picture_.pixels.begin() + static_cast<std::ptrdiff_t>(rgba.size() * y));
        return true;
    }
    bool pass_row(std::uint32_t y, std::uint32_t first_x, std::uint32_t step,
                  std::span<const std::uint8_t> rgba) override {
        std::uint8_t* line = picture_.pixels.data() + 4 * std::size_t{picture_.width} * y;
        for (std::size_t k = 0; 4 * k < rgba.size(); ++k)
            std::copy_n(&rgba[4 * k], 4, line + 4 * (first_x + k * step));
        return true;
    }

  private:
    rgba_picture& picture_;
};

}  // namespace

png_outcome decode_png(std::FILE* file, rgba_picture& picture) {
    whole_picture rows(picture);
    return decode_png(file, rows);
}

png_outcome decode_png(std::span<const std::uint8_t> file, rgba_picture& picture) {
    whole_picture rows(picture);
    return decode_png(file, rows);
}

png_outcome decode_png(std::FILE* file, rgba_rows& rows, unsigned threads) {
    png_source source(file);
    const png_context context(spng_ctx_new(0));
    if (!context) return source.unreadable(SPNG_EMEM);
    if (threads < 2) return decode(context.get(), source, rows);
    handed_on handed(rows);
    png_outcome outcome = decode(context.get(), source, handed);
    handed.finish();
    return outcome;
}

png_outcome decode_png(std::span<const std::uint8_t> file, rgba_rows& rows) {
    png_source source(file);
    const png_context context(spng_ctx_new(0));
    if (!context) return source.unreadable(SPNG_EMEM);
    return decode(context.get(), source, rows);
}

}  // namespace zuk
