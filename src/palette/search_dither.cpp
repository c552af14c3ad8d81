#include "palette/search_dither.h"

#include <algorithm>
#include <array>
#include <vector>

#include "palette/portable_maths.h"

namespace zuk {
namespace {

// The eye: a Gaussian of this sigma, in pixels, cut at `reach` pixels each
// side. Between the two distances that the figures judge a dither from
// (sigma 1 and 2), nearer the first, where the pattern of a dither shows.
constexpr double eye_sigma = 1.2;
constexpr int reach = 3;
constexpr int side = 2 * reach + 1;
// The passes over the picture at most; most pictures stop changing sooner.
constexpr int most_passes = 16;
// What a pixel that is exact enough on its nearest target must gain to
// leave it, in the search's measure (the sum over the pixels of the blurred
// CIEDE2000 squared, each colour weighed as below). Measured on the
// benchmark's flat areas (8 x 8 pixels or more of one colour exact enough on
// a target): 16 kept 97.7% of their pixels exact, 64 98.1%, 256 98.6%, 1000
// 99.1%, with no change in the blurred figures: so that the flat areas of art
// drawn for the palette stay flat, and only a pixel whose change gains a lot
// at the edge of a dithered area joins it.
constexpr double exact_margin = 1000.0;
// A change must gain at least this much, so that rounding never flips a
// pixel back and forth.
constexpr double least_gain = 1e-6;
// A picture larger than this is searched in bands of rows, each with the
// rows around it as they stand, so that memory stays a few tens of MiB.
constexpr std::size_t most_window_pixels = std::size_t{1} << 18;

struct eye_kernel {
    std::array<double, side * side> g{};   // the blur
    std::array<double, side * side> g2{};  // its squares
};

eye_kernel eye() {
    eye_kernel k;
    double sum = 0;
    for (int dy = -reach; dy <= reach; ++dy) {
        for (int dx = -reach; dx <= reach; ++dx) {
            const auto at = static_cast<std::size_t>((dy + reach) * side + dx + reach);
            sum += k.g[at] = exp_of(-(dx * dx + dy * dy) / (2 * eye_sigma * eye_sigma));
        }
    }
    for (std::size_t i = 0; i < k.g.size(); ++i) {
        k.g[i] /= sum;
        k.g2[i] = k.g[i] * k.g[i];
    }
    return k;
}

using light = std::array<double, 3>;

// d^T M d.
double weighed(const light_metric& m, const light& d) {
    return m[0] * d[0] * d[0] + m[3] * d[1] * d[1] + m[5] * d[2] * d[2] +
           2 * (m[1] * d[0] * d[1] + m[2] * d[0] * d[2] + m[4] * d[1] * d[2]);
}

// Rows `first` to `end` of the picture searched, with the rows that the eye
// sees around them: a window of the picture.
class search_window {
  public:
    search_window(std::span<const dither_pixel> pixels, std::size_t width, std::size_t height,
                  bool wrap, std::size_t first, std::size_t end, dither_colours& colours,
                  std::span<unsigned char> indices, const eye_kernel& kernel)
        : pixels_(pixels),
          width_(width),
          height_(height),
          wrap_(wrap),
          colours_(colours),
          kernel_(kernel) {
        // The whole picture on a torus is its own window, its rows wrapping;
        // otherwise two reaches of rows each side, taken across the edge
        // on a torus and left empty past it otherwise.
        torus_ = wrap && first == 0 && end == height;
        const std::size_t margin = torus_ ? 0 : 2 * reach;
        rows_ = end - first + 2 * margin;
        free_first_ = margin;
        free_end_ = margin + end - first;
        first_row_ = static_cast<std::ptrdiff_t>(first) - static_cast<std::ptrdiff_t>(margin);
        const std::size_t n = rows_ * width_;
        slot_.assign(n, -1);
        free_.assign(n, 0);
        at_.assign(n, -1);
        out_.assign(n, 0);
        e_.assign(3 * n, 0.0f);
        f_.assign(3 * n, 0.0f);
        h_.assign(3 * n, 0.0f);
        a_.assign(6 * n, 0.0f);
        for (std::size_t wy = 0; wy < rows_; ++wy) {
            const std::ptrdiff_t y = picture_row(wy);
            if (y < 0) continue;
            for (std::size_t x = 0; x < width_; ++x) {
                const std::size_t i = static_cast<std::size_t>(y) * width_ + x;
                if (i >= pixels_.size()) continue;
                const std::size_t w = wy * width_ + x;
                at_[w] = static_cast<std::ptrdiff_t>(i);
                out_[w] = indices[i];
                const dither_pixel& p = pixels_[i];
                if (p.keep >= 0) continue;
                slot_[w] = static_cast<std::int32_t>(colours_.slot(p.wanted));
                free_[w] = wy >= free_first_ && wy < free_end_;
            }
        }
        // Each colour's weighing: its metric, over the difference that its
        // nearest target leaves (at least 1), so that the search lowers the
        // sum of the differences, as the figures count them, rather than of
        // their squares, which a few pixels far from any target would rule.
        metrics_.resize(colours_.slots());
        for (std::size_t slot = 0; slot < metrics_.size(); ++slot) {
            const colour_facts& facts = colours_.at(slot);
            const double weight = 1 / std::max(1.0, facts.off);
            for (std::size_t c = 0; c < 6; ++c) metrics_[slot][c] = facts.metric[c] * weight;
        }
        for (std::size_t w = 0; w < n; ++w) {
            if (slot_[w] < 0) continue;
            const colour_facts& facts = colours_.at(static_cast<std::size_t>(slot_[w]));
            const light& shown = colours_.light_of(out_[w]);
            for (std::size_t c = 0; c < 3; ++c)
                e_[3 * w + c] = static_cast<float>(shown[c] - facts.light[c]);
        }
        for (std::size_t wy = 0; wy < rows_; ++wy) {
            for (std::size_t x = 0; x < width_; ++x) start_pixel(wy, x);
        }
    }

    // One pass over the free pixels; how many changed.
    std::size_t pass() {
        std::size_t changed = 0;
        for (std::size_t wy = free_first_; wy < free_end_; ++wy) {
            for (std::size_t x = 0; x < width_; ++x) {
                const std::size_t w = wy * width_ + x;
                if (!free_[w]) continue;
                if (try_changes(wy, x)) ++changed;
            }
        }
        return changed;
    }

    void write_back(std::span<unsigned char> indices) const {
        for (std::size_t wy = free_first_; wy < free_end_; ++wy) {
            for (std::size_t x = 0; x < width_; ++x) {
                const std::size_t w = wy * width_ + x;
                if (free_[w]) indices[static_cast<std::size_t>(at_[w])] = out_[w];
            }
        }
    }

  private:
    std::ptrdiff_t picture_row(std::size_t wy) const {
        const std::ptrdiff_t y = first_row_ + static_cast<std::ptrdiff_t>(wy);
        const auto h = static_cast<std::ptrdiff_t>(height_);
        if (y >= 0 && y < h) return y;
        return wrap_ ? ((y % h) + h) % h : -1;
    }

    // The window row `dy` rows from `wy`, or -1 past the window.
    std::ptrdiff_t row_near(std::size_t wy, int dy) const {
        const std::ptrdiff_t y = static_cast<std::ptrdiff_t>(wy) + dy;
        const auto rows = static_cast<std::ptrdiff_t>(rows_);
        if (torus_) return ((y % rows) + rows) % rows;
        return y >= 0 && y < rows ? y : -1;
    }
    std::ptrdiff_t column_near(std::size_t x, int dx) const {
        const std::ptrdiff_t c = static_cast<std::ptrdiff_t>(x) + dx;
        const auto w = static_cast<std::ptrdiff_t>(width_);
        if (wrap_) return ((c % w) + w) % w;
        return c >= 0 && c < w ? c : -1;
    }

    const light_metric& metric(std::size_t w) const {
        static const light_metric none{};
        return slot_[w] < 0 ? none : metrics_[static_cast<std::size_t>(slot_[w])];
    }

    // Calls visit(w, k) for each pixel w of the window that the eye at the
    // pixel (wy, x) sees, k its tap.
    template <typename Visit>
    void each_seen(std::size_t wy, std::size_t x, Visit&& visit) const {
        for (int dy = -reach; dy <= reach; ++dy) {
            const std::ptrdiff_t row = row_near(wy, dy);
            if (row < 0) continue;
            for (int dx = -reach; dx <= reach; ++dx) {
                const std::ptrdiff_t column = column_near(x, dx);
                if (column < 0) continue;
                visit(static_cast<std::size_t>(row) * width_ + static_cast<std::size_t>(column),
                      static_cast<std::size_t>((dy + reach) * side + dx + reach));
            }
        }
    }

    // The blurred error at a pixel, its weighing, and the weights that a
    // change of the pixel meets.
    void start_pixel(std::size_t wy, std::size_t x) {
        const std::size_t w = wy * width_ + x;
        light f{};
        light_metric a{};
        each_seen(wy, x, [&](std::size_t p, std::size_t k) {
            for (std::size_t c = 0; c < 3; ++c) f[c] += kernel_.g[k] * e_[3 * p + c];
            const light_metric& m = metric(p);
            for (std::size_t c = 0; c < 6; ++c) a[c] += kernel_.g2[k] * m[c];
        });
        for (std::size_t c = 0; c < 3; ++c) f_[3 * w + c] = static_cast<float>(f[c]);
        for (std::size_t c = 0; c < 6; ++c) a_[6 * w + c] = static_cast<float>(a[c]);
        weigh(w);
    }

    void weigh(std::size_t w) {
        const light_metric& m = metric(w);
        const double f0 = f_[3 * w], f1 = f_[3 * w + 1], f2 = f_[3 * w + 2];
        h_[3 * w] = static_cast<float>(m[0] * f0 + m[1] * f1 + m[2] * f2);
        h_[3 * w + 1] = static_cast<float>(m[1] * f0 + m[3] * f1 + m[4] * f2);
        h_[3 * w + 2] = static_cast<float>(m[2] * f0 + m[4] * f1 + m[5] * f2);
    }

    // The gain of each candidate at a pixel, and the best of them kept.
    bool try_changes(std::size_t wy, std::size_t x) {
        const std::size_t w = wy * width_ + x;
        light v{};
        each_seen(wy, x, [&](std::size_t p, std::size_t k) {
            for (std::size_t c = 0; c < 3; ++c) v[c] += kernel_.g[k] * h_[3 * p + c];
        });
        light_metric a{};
        for (std::size_t c = 0; c < 6; ++c) a[c] = a_[6 * w + c];
        const colour_facts& facts = colours_.at(static_cast<std::size_t>(slot_[w]));
        const int now = out_[w];
        const light& shown = colours_.light_of(now);
        const auto cost = [&](int target) {
            return facts.exact && target != facts.nearest ? exact_margin : 0.0;
        };
        // The pixel's own candidates, then its neighbours' colours.
        std::array<int, search_candidates + 8> tried{};
        std::size_t count = 0;
        const auto add = [&](int target) {
            if (target == now) return;
            for (std::size_t i = 0; i < count; ++i) {
                if (tried[i] == target) return;
            }
            tried[count++] = target;
        };
        for (std::size_t i = 0; i < facts.count; ++i) add(facts.candidates[i]);
        for (int dy = -1; dy <= 1; ++dy) {
            const std::ptrdiff_t row = row_near(wy, dy);
            if (row < 0) continue;
            for (int dx = -1; dx <= 1; ++dx) {
                const std::ptrdiff_t column = column_near(x, dx);
                if (column < 0 || (dx == 0 && dy == 0)) continue;
                const std::size_t p =
                    static_cast<std::size_t>(row) * width_ + static_cast<std::size_t>(column);
                if (slot_[p] >= 0) add(out_[p]);
            }
        }
        double best = -least_gain;
        int chosen = now;
        light step{};
        for (std::size_t i = 0; i < count; ++i) {
            const int target = tried[i];
            const light& to = colours_.light_of(target);
            const light d = {to[0] - shown[0], to[1] - shown[1], to[2] - shown[2]};
            const double gain = 2 * (d[0] * v[0] + d[1] * v[1] + d[2] * v[2]) + weighed(a, d) +
                                cost(target) - cost(now);
            if (gain < best) {
                best = gain;
                chosen = target;
                step = d;
            }
        }
        if (chosen == now) return false;
        change(wy, x, chosen, step);
        return true;
    }

    void change(std::size_t wy, std::size_t x, int target, const light& step) {
        const std::size_t w = wy * width_ + x;
        out_[w] = static_cast<unsigned char>(target);
        for (std::size_t c = 0; c < 3; ++c)
            e_[3 * w + c] = static_cast<float>(e_[3 * w + c] + step[c]);
        each_seen(wy, x, [&](std::size_t p, std::size_t k) {
            for (std::size_t c = 0; c < 3; ++c)
                f_[3 * p + c] = static_cast<float>(f_[3 * p + c] + kernel_.g[k] * step[c]);
            weigh(p);
        });
    }

    std::span<const dither_pixel> pixels_;
    std::size_t width_, height_;
    bool wrap_;
    bool torus_ = false;
    dither_colours& colours_;
    const eye_kernel& kernel_;
    std::size_t rows_ = 0, free_first_ = 0, free_end_ = 0;
    std::ptrdiff_t first_row_ = 0;
    std::vector<std::int32_t> slot_;     // the facts of each pixel's colour; -1 kept or none
    std::vector<std::uint8_t> free_;     // the search may change it
    std::vector<std::ptrdiff_t> at_;     // its place in the picture; -1 none
    std::vector<unsigned char> out_;     // the target it shows now
    std::vector<float> e_, f_, h_;       // its error, blurred, weighed: 3 each
    std::vector<float> a_;               // the weights its change meets: 6
    std::vector<light_metric> metrics_;  // each colour's weighing, by its slot
};

}  // namespace

void search_dither(std::span<const dither_pixel> pixels, std::size_t width, bool wrap,
                   dither_colours& colours, std::span<unsigned char> indices) {
    if (width == 0 || pixels.empty()) return;
    const std::size_t height = (pixels.size() + width - 1) / width;
    wrap = wrap && pixels.size() % width == 0;
    // The start: each pixel exact enough on its nearest target put back on it.
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        if (pixels[i].keep >= 0) continue;
        const colour_facts& facts = colours.of(pixels[i].wanted);
        if (facts.exact) indices[i] = static_cast<unsigned char>(facts.nearest);
    }
    const eye_kernel kernel = eye();
    const std::size_t band = pixels.size() <= most_window_pixels
                                 ? height
                                 : std::max<std::size_t>(16, most_window_pixels / width);
    for (std::size_t first = 0; first < height; first += band) {
        search_window window(pixels, width, height, wrap, first, std::min(height, first + band),
                             colours, indices, kernel);
        for (int pass = 0; pass < most_passes; ++pass) {
            if (window.pass() == 0) break;
        }
        window.write_back(indices);
    }
}

}  // namespace zuk
