// The natural logarithm, correctly rounded to nearest, for every double: the
// same bits on every machine and build (basic operations only, no C
// library; where the processor has FMA the reduction takes fused
// multiply-adds for the same values sooner: see fused.h).
//
// For positive finite x (subnormals scaled by 2^54 first):
//   x = 2^k m, m in [1, 2) in the interval j of width 1/128; r_j the
//   reciprocal of the interval's centre to 9 bits (r_0 = 1, r_127 = 1/2),
//   u = m r_j - 1 exactly as u_hi + u_lo (m split in 44 bits and the rest:
//   two exact products, one exact subtraction, a two-sum), |u| < 2^-7.
// Quick path: log x = (k ln2_hi - log(r_j) + u_hi) + [log1p(u) - u to u^9
//   in double + the low parts]; absolute error below 2^-65.4 (the series'
//   roundings 2^-66.4 at |u| = 2^-7, the tail's sums 2^-66.4, the rest below
//   2^-73), next to 1 (where the table's term and k ln2 cancel exactly)
//   below 2^-50.6 u^2. Bounds used: 2^-64.5, and 2^-50 u^2 next to 1. It
//   decides all but 1 in 10^4 roundings for |log x| > 1, few next to 1.
// Fast path:
//   log x = k ln2 - log(r_j) + log1p(u), with ln2 = ln2_hi + ln2_lo
//   (ln2_hi of 42 bits, so k ln2_hi is exact) and -log(r_j) as a multiple of
//   2^-42 and the rest (cr_tables.h: their sum is exact), and log1p(u) = u_hi - u_hi^2/2 (the
//   square exact) + u_hi^3 (1/3 - u_hi/4 + ... - u_hi^8/11) + u_lo (1 - u_hi). Next to 1 (k = 0, j
//   = 0, or k = -1, j = 127) the table's term and k ln2 cancel exactly and log x = log1p(u) with
//   |u| < 2^-7. Errors, relative to log x: next to 1, the cubic part (2^-15.6 of u, its roundings 4
//   2^-53 of it) 2^-66.6 and the sums of the small terms 2^-66; elsewhere |log x| >= 2^-7.2 and the
//   absolute errors (2^-72 for the cubic part and the sums, 2^-96 for k ln2_lo, 2^-106 for the
//   table) give 2^-64.9 at worst (at |log x| of 2^-7), 2^-72 once |log x| >= 1. The bound used is
//   fast_error = 2^-63.5 relative (under 1/1000 ulp): the value before the last rounding decides
//   unless it lies that close to a rounding midpoint, about 1 argument in 2^8 next to 1, 1 in 2^17
//   for |log x| > 1.
// Accurate path (multiword.h): Newton's iteration on exp in fixed point on
// 192 bits (then 384, 768), started from the fast path's log m, within
// 2^17 units of 2^-192 (absolute; |log x| >= 2^-53 for x != 1). The
// hardest double arguments of log (the searches of Lefevre and Muller)
// need fewer than 120 correct bits, so the first step decides every case.
// Special values: log 1 = +0, log(+-0) = -inf, log(+inf) = +inf, NaN and
// negative arguments NaN.
#ifndef HYDRIX_NUMERIC_LOG_H
#define HYDRIX_NUMERIC_LOG_H

#include "numeric/cr_tables.h"
#include "numeric/exp.h"
#include "numeric/multiword.h"

#include <cstdint>

namespace hydrix {

namespace log_detail {

using exp_detail::decides;
using exp_detail::two_prod;
using exp_detail::two_sum;
using multiword::bits_of;
using multiword::double_of;

constexpr double ln2_hi = 0x1.62e42fefa3800p-1; // 42 bits
constexpr double ln2_lo = 0x1.ef35793c76730p-45;
constexpr double fast_error = 0x1.6a09e667f3bcdp-64;  // 2^-63.5, relative
constexpr double quick_error = 0x1.6a09e667f3bcdp-65; // 2^-64.5, absolute
constexpr double quick_error_u2 = 0x1p-50;            // times u^2, absolute

// The parts of one evaluation: x = 2^k m, and log m within 2^-53 (for the
// accurate path, which starts Newton's iteration from it).
struct Parts {
    int k;
    double m, log_m;
};

using exp_detail::decides_absolute;

// The reduction of both paths: x = 2^k m, u = m r_j - 1 = u_hi + u_lo
// exactly, the table's term T and k ln2 (A, exact) summed with u_hi (S1 and
// its exact error e1), and the low parts B.
struct Reduced {
    int k;
    double m, u_hi, u_lo, T_hi, T_lo, A, S1, e1, B;
};

// With fused multiply-adds (M = fused::Fused, in a HYDRIX_FUSED_TARGET
// function) u_hi is m r - 1 rounded once, which is the two-sum's u_hi, and
// u_lo = ((m r)_rounded - 1 - u_hi) + (m r - (m r)_rounded), each step exact
// (Sterbenz; multiples of 2^-61 below 2^-52; a representable sum): the same
// u_hi and u_lo, u_hi three operations sooner.
template <class M = fused::Plain> [[gnu::always_inline]] inline Reduced reduce(double x) noexcept {
    Reduced d;
    std::uint64_t u = bits_of(x);
    int k = -1023;
    if (u < 0x0010000000000000u) {
        u = bits_of(x * 0x1p54); // subnormal
        k -= 54;
    }
    k += static_cast<int>(u >> 52);
    const int j = static_cast<int>((u >> 45) & 127);
    const double m = double_of((u & 0x000fffffffffffffu) | 0x3ff0000000000000u);
    const double r = cr_table::log_rows[j][0];
    // m r - 1 exactly: m = m_hi + m_lo with m_hi of 44 bits, so that with
    // r_j of 9 bits both products are exact and m_hi r - 1 too (Sterbenz).
    if constexpr (M::fused) {
        const double mr = m * r;
        d.u_hi = __builtin_fma(m, r, -1.0);
        d.u_lo = ((mr - 1.0) - d.u_hi) + __builtin_fma(m, r, -mr);
    } else {
        const double m_hi = double_of(bits_of(m) & ~std::uint64_t{0x1ff});
        two_sum(m_hi * r - 1.0, (m - m_hi) * r, d.u_hi, d.u_lo);
    }
    const double kd = k;
    d.T_hi = cr_table::log_rows[j][1];
    d.T_lo = cr_table::log_rows[j][2];
    // k ln2_hi + T_hi exactly (both multiples of 2^-42 below 2^11), then
    // + u_hi with its exact error; A = 0 and B = 0 exactly next to 1
    d.A = kd * ln2_hi + d.T_hi;
    two_sum(d.A, d.u_hi, d.S1, d.e1);
    d.B = kd * ln2_lo + d.T_lo;
    d.k = k;
    d.m = m;
    return d;
}

// The quick path: log1p(u) - u to u^9 in plain double arithmetic. Sets y,
// ey and the bound `error` on |log x - (y + ey)|; returns whether they
// decide the rounding.
[[gnu::always_inline]] inline bool quick(const Reduced& d, double& y, double& ey, double& error,
                                         double& p) noexcept {
    const double u = d.u_hi;
    // By pairs c_i + c_(i+1) u times u^2, u^4, u^6, u^8, the low parts
    // joining before the last two terms: from u to y 8 operations deep.
    const double u2 = u * u;
    const double p23 = -0.5 + u * (1.0 / 3.0);
    const double p45 = -1.0 / 4.0 + u * (1.0 / 5.0);
    const double p67 = -1.0 / 6.0 + u * (1.0 / 7.0);
    const double p89 = -1.0 / 8.0 + u * (1.0 / 9.0);
    const double u4 = u2 * u2;
    const double lead = u2 * p23 + u4 * p45;
    const double high = (u2 * u4) * p67 + (u4 * u4) * p89;
    p = lead + high;
    // |S1| > 2^-10 > |the rest| unless A = 0, where S1 = u_hi and the rest is
    // below u^2: a fast two-sum
    const double rest = (lead + (d.e1 + (d.B + d.u_lo))) + high;
    y = d.S1 + rest;
    ey = rest - (y - d.S1);
    error = (d.A == 0.0 ? 0.0 : quick_error) + quick_error_u2 * u2;
    return decides_absolute(y, ey, error);
}

// log x for positive finite x by the quick path (in the form M), then the
// fast one: sets y, its exact remainder ey, the bound `error` and the parts;
// returns whether the rounding is decided.
template <class M = fused::Plain>
[[gnu::always_inline]] inline bool fast(double x, double& y, double& ey, double& error,
                                        Parts& parts) noexcept {
    const Reduced d = reduce<M>(x);
    parts.k = d.k;
    parts.m = d.m;
    double p;
    const bool decided = quick(d, y, ey, error, p);
    const double u_hi = d.u_hi, u_lo = d.u_lo;
    parts.log_m = (d.T_hi + u_hi) + (p + (d.T_lo + u_lo));
    if (decided) {
        return true;
    }

    // Fast path: u_hi^2 exact, the rest from u^3.
    double sq, sq_lo;
    two_prod(u_hi, u_hi, sq, sq_lo);
    const double h = -0.5 * sq;
    const double c3 =
        sq * u_hi *
        (1.0 / 3.0 +
         u_hi *
             (-1.0 / 4.0 +
              u_hi *
                  (1.0 / 5.0 +
                   u_hi * (-1.0 / 6.0 +
                           u_hi * (1.0 / 7.0 +
                                   u_hi * (-1.0 / 8.0 +
                                           u_hi * (1.0 / 9.0 + u_hi * (-1.0 / 10.0 +
                                                                       u_hi * (1.0 / 11.0)))))))));
    double S2, e2;
    two_sum(d.S1, h, S2, e2);
    const double tail = ((d.e1 + e2) + d.B) + ((0.5 * -sq_lo + c3) + (u_lo - u_lo * u_hi));
    two_sum(S2, tail, y, ey);
    error = exp_detail::magnitude(y) * fast_error;
    return decides_absolute(y, ey, error);
}

// Just below 1 Newton's iteration runs on x itself, so that k ln2 and log m
// do not cancel in fixed point (y: the fast path's log x).
inline void next_to_one(double x, double y, Parts& parts) noexcept {
    if (parts.k == -1 && parts.m >= 2.0 - 1.0 / 128.0) {
        parts.k = 0;
        parts.m = x;
        parts.log_m = y;
    }
}

// log 2^k m correctly rounded: 7, 13, then 25 words (see multiword.h).
template <int N> inline double accurate_at(const Parts& p, bool& decided) noexcept {
    return multiword::decide(multiword::log<N>(p.k, p.m, p.log_m), 0, multiword::log_error,
                             decided);
}
inline double accurate(const Parts& p, bool negative) noexcept {
    bool decided;
    double y = accurate_at<7>(p, decided);
    if (!decided) {
        y = accurate_at<13>(p, decided);
        if (!decided) {
            y = accurate_at<25>(p, decided);
        }
    }
    return negative ? -y : y;
}

} // namespace log_detail

namespace log_detail {

// Everything but the quick path, out of line.
[[gnu::noinline, gnu::cold]] inline double rest(double x) noexcept {
    if (!(x > 0.0) || !(x <= 0x1.fffffffffffffp1023)) {
        if (x == 0.0) {
            return -1.0 / (x * x); // -inf, with the division-by-zero flag
        }
        return x == x && x > 0.0 ? x : (x - x) / (x - x); // +inf; NaN (invalid for x < 0)
    }
    if (x == 1.0) {
        return 0.0;
    }
    double y, ey, error;
    Parts parts;
    if (fast(x, y, ey, error, parts)) {
        return y;
    }
    next_to_one(x, y, parts);
    return accurate(parts, y < 0.0);
}

} // namespace log_detail

namespace log_detail {

template <class M> [[gnu::always_inline]] inline double with(double x) noexcept {
    // x normal and positive, but not 1, by its bits: one unsigned comparison
    const std::uint64_t b = bits_of(x);
    if (b - 0x0010000000000000u < 0x7fe0000000000000u && b != 0x3ff0000000000000u) {
        double y, ey, error, p;
        if (quick(reduce<M>(x), y, ey, error, p)) {
            return y;
        }
    }
    return rest(x);
}
// log by either form of the reduction, for the tests of each.
[[gnu::noinline]] inline double plain(double x) noexcept {
    return with<fused::Plain>(x);
}
#if HYDRIX_FUSED
[[gnu::noinline]] HYDRIX_FUSED_TARGET inline double fused(double x) noexcept {
    return with<fused::Fused>(x);
}
#endif

} // namespace log_detail

// log x, correctly rounded to nearest (out of line, as exp).
[[gnu::noinline]] inline double log(double x) noexcept {
#if HYDRIX_FUSED
    if (fused::available()) {
        return log_detail::fused(x);
    }
#endif
    return log_detail::with<fused::Plain>(x);
}

} // namespace hydrix

#endif
