#include "palette/portable_maths.h"

#include <cstdint>
#include <cstring>

namespace zuk {
namespace {

constexpr double pi = 3.14159265358979323846;
constexpr double ln2 = 0.69314718055994530942;
// ln 2 in two parts, the first with its low 32 bits zero, so that k * ln2_high
// is exact for every k that exp_of meets.
constexpr double ln2_high = 6.93147180369123816490e-01;
constexpr double ln2_low = 1.90821492927058770002e-10;
// tan(pi/8), below which atan's series is used as it is.
constexpr double tan_eighth = 0.41421356237309504880;

// The maths library is not called at all, not even for frexp, ldexp, floor
// or fmod, so that a program that links these loads no maths library.

// A double's bits and back (std::bit_cast, which the browser build's
// library lacks).
std::uint64_t bits_of(double x) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, &x, sizeof bits);
    return bits;
}
double double_of(std::uint64_t bits) {
    double x = 0;
    std::memcpy(&x, &bits, sizeof x);
    return x;
}

// The whole number at or below x, for |x| below 2^62.
double whole_below(double x) {
    auto whole = static_cast<double>(static_cast<std::int64_t>(x));
    if (whole > x) whole -= 1;
    return whole;
}

// x = m 2^e with m in [0.5, 1), for a finite x > 0, read from its bits.
double split(double x, int& e) {
    int shift = 0;
    if ((bits_of(x) >> 52 & 0x7ff) == 0) {
        x *= 0x1p54;  // a subnormal number made normal
        shift = 54;
    }
    const std::uint64_t bits = bits_of(x);
    e = static_cast<int>(bits >> 52 & 0x7ff) - 1022 - shift;
    return double_of((bits & ~(std::uint64_t{0x7ff} << 52)) | (std::uint64_t{1022} << 52));
}

// 2^e, exactly, for e from -1022 to 1023.
double two_to(int e) { return double_of(static_cast<std::uint64_t>(e + 1023) << 52); }

// m 2^e, in two exact steps where 2^e alone is out of range.
double scaled(double m, int e) {
    if (e > 1023) return m * two_to(1023) * two_to(e - 1023);
    if (e < -1022) return m * two_to(-1022) * two_to(e + 1022 < -1022 ? -1022 : e + 1022);
    return m * two_to(e);
}

// sin r for |r| <= pi/4: r (1 - r^2/(2*3) (1 - r^2/(4*5) (1 - ...))), eleven
// terms, the last below 2^-60 of the first.
double sin_small(double r) {
    const double r2 = r * r;
    double h = 1.0;
    for (int k = 11; k >= 1; --k) h = 1.0 - r2 / ((2.0 * k) * (2.0 * k + 1.0)) * h;
    return r * h;
}

// cos r for |r| <= pi/4, in the same form.
double cos_small(double r) {
    const double r2 = r * r;
    double h = 1.0;
    for (int k = 11; k >= 1; --k) h = 1.0 - r2 / ((2.0 * k - 1.0) * (2.0 * k)) * h;
    return h;
}

// atan t for |t| <= tan(pi/8): t (1 - t^2/3 + t^4/5 - ...), 25 terms.
double atan_small(double t) {
    const double t2 = t * t;
    double sum = 0;
    for (int k = 24; k >= 0; --k) sum = (k % 2 == 0 ? 1.0 : -1.0) / (2.0 * k + 1.0) + t2 * sum;
    return t * sum;
}

// atan t for t >= 0, in radians.
double atan_positive(double t) {
    if (t > 1) return pi / 2 - atan_positive(1 / t);
    if (t > tan_eighth) return pi / 4 + atan_small((t - 1) / (t + 1));
    return atan_small(t);
}

// An angle in degrees brought to [0, 360).
double turned(double angle) {
    double a = angle - 360.0 * whole_below(angle / 360.0);
    if (a < 0) a += 360.0;
    if (a >= 360.0) a -= 360.0;
    return a;
}

}  // namespace

double cube_root(double x) {
    if (x == 0 || x - x != 0) return x;  // 0, an infinity or not a number
    if (x < 0) return -cube_root(-x);
    // x = m 2^e with e a multiple of 3 and m in [0.5, 4): the root of 2^e is
    // exact, and Halley's steps from a line near the root of m settle on it,
    // each tripling the correct digits.
    int e = 0;
    double m = split(x, e);
    int r = e % 3;
    if (r < 0) r += 3;
    m = scaled(m, r);
    e -= r;
    double y = 0.6 + 0.25 * m;
    for (int i = 0; i < 4; ++i) {
        const double y3 = y * y * y;
        y = y * (y3 + 2.0 * m) / (2.0 * y3 + m);
    }
    return scaled(y, e / 3);
}

double exp_of(double x) {
    // x = k ln 2 + r with |r| <= ln 2 / 2; e^r by its series, 2^k exactly.
    const double k = whole_below(x / ln2 + 0.5);
    const double r = (x - k * ln2_high) - k * ln2_low;
    double h = 1.0;
    for (int n = 20; n >= 1; --n) h = 1.0 + r / n * h;
    return scaled(h, static_cast<int>(k));
}

double log_of(double x) {
    // x = m 2^e with m in [sqrt(1/2), sqrt(2)); ln m = 2 atanh s, s = (m-1)/(m+1).
    int e = 0;
    double m = split(x, e);
    if (m < 0.70710678118654752440) {
        m *= 2;
        --e;
    }
    const double s = (m - 1) / (m + 1);
    const double s2 = s * s;
    double sum = 0;
    for (int k = 14; k >= 0; --k) sum = 1.0 / (2.0 * k + 1.0) + s2 * sum;
    return e * ln2 + 2 * s * sum;
}

double power(double x, double y) {
    if (x == 0) return 0;
    return exp_of(y * log_of(x));
}

double sin_degrees(double angle) {
    // The nearest multiple of 90 degrees, then a quarter turn or less in radians.
    const double a = turned(angle);
    const double quarter = whole_below(a / 90.0 + 0.5);
    const double r = (a - 90.0 * quarter) * (pi / 180.0);
    switch (static_cast<int>(quarter) % 4) {
        case 0:
            return sin_small(r);
        case 1:
            return cos_small(r);
        case 2:
            return -sin_small(r);
        default:
            return -cos_small(r);
    }
}

double cos_degrees(double angle) { return sin_degrees(angle + 90.0); }

double angle_degrees(double y, double x) {
    if (x == 0 && y == 0) return 0;
    double a = 0;
    if (x == 0) {
        a = pi / 2;
    } else {
        a = atan_positive((y < 0 ? -y : y) / (x < 0 ? -x : x));
    }
    // Into the quadrant of (x, y).
    if (x < 0) a = pi - a;
    if (y < 0) a = 2 * pi - a;
    double degrees = a * (180.0 / pi);
    if (degrees >= 360.0) degrees -= 360.0;
    return degrees;
}

}  // namespace zuk
