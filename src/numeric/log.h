// The natural logarithm, correctly rounded to nearest, for every double: the
// same bits on every machine and build (basic operations only, no fused
// multiply-add, no C library).
//
// Fast path, for positive finite x (subnormals scaled by 2^54 first):
//   x = 2^k m, m in [1, 2) in the interval j of width 1/128; r_j a double
//   near the reciprocal of the interval's centre (r_0 = 1, r_127 = 1/2),
//   m r_j = P + P_lo exactly (Dekker's product), u = (P - 1) + P_lo as
//   u_hi + u_lo (P - 1 exact by Sterbenz's lemma), |u| < 2^-7. Then
//   log x = k ln2 - log(r_j) + log1p(u), with ln2 = ln2_hi + ln2_lo
//   (ln2_hi of 42 bits, so k ln2_hi is exact) and -log(r_j) to 106 bits
//   (cr_tables.h), and log1p(u) = u_hi - u_hi^2/2 (the square exact) +
//   u_hi^3 (1/3 - u_hi/4 + ... - u_hi^8/11) + u_lo (1 - u_hi).
//   Next to 1 (k = 0, j = 0, or k = -1, j = 127) the table's term and
//   k ln2 cancel exactly and log x = log1p(u) with |u| < 2^-7. Errors,
//   relative to log x: next to 1, the cubic part (2^-15.6 of u, its
//   roundings 4 2^-53 of it) 2^-66.6 and the sums of the small terms
//   2^-66; elsewhere |log x| >= 2^-7.2 and the absolute errors (2^-72 for
//   the cubic part and the sums, 2^-96 for k ln2_lo, 2^-106 for the table)
//   give 2^-64.9 at worst (at |log x| of 2^-7), 2^-72 once |log x| >= 1.
//   The bound used is fast_error = 2^-63.5 relative (under 1/1000 ulp): the
//   value before the last rounding decides unless it lies that close to a
//   rounding midpoint, about 1 argument in 2^8 next to 1, 1 in 2^17 for
//   |log x| > 1.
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
constexpr double fast_error = 0x1.6a09e667f3bcdp-64; // 2^-63.5, relative

// The parts of one evaluation: x = 2^k m, and log m within 2^-53 (for the
// accurate path, which starts Newton's iteration from it).
struct Parts {
    int k;
    double m, log_m;
};

// log x for positive finite x by the fast path: sets y, its exact remainder
// ey and the parts; returns whether the rounding is decided.
inline bool fast(double x, double& y, Parts& parts) noexcept {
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
    double P, P_lo;
    two_prod(m, r, P, P_lo);
    double u_hi, u_lo;
    two_sum(P - 1.0, P_lo, u_hi, u_lo);
    double sq, sq_lo;
    two_prod(u_hi, u_hi, sq, sq_lo);
    const double h = -0.5 * sq;
    const double c3 =
        sq * u_hi *
        (1.0 / 3.0 +
         u_hi * (-1.0 / 4.0 +
                 u_hi * (1.0 / 5.0 +
                         u_hi * (-1.0 / 6.0 +
                                 u_hi * (1.0 / 7.0 +
                                         u_hi * (-1.0 / 8.0 +
                                                 u_hi * (1.0 / 9.0 +
                                                         u_hi * (-1.0 / 10.0 +
                                                                 u_hi * (1.0 / 11.0)))))))));
    const double kd = k;
    const double T_hi = cr_table::log_rows[j][1], T_lo = cr_table::log_rows[j][2];
    // k ln2_hi + T_hi, then + u_hi, then + h, each with its exact error
    double A, eA, S1, e1, S2, e2;
    two_sum(kd * ln2_hi, T_hi, A, eA);
    two_sum(A, u_hi, S1, e1);
    two_sum(S1, h, S2, e2);
    const double tail = ((e1 + e2) + (eA + (kd * ln2_lo + T_lo))) +
                        ((0.5 * -sq_lo + c3) + (u_lo - u_lo * u_hi));
    double ey;
    two_sum(S2, tail, y, ey);
    parts.k = k;
    parts.m = m;
    parts.log_m = (T_hi + u_hi) + ((h + c3) + (T_lo + u_lo));
    const double a = y < 0.0 ? -y : y;
    return decides(a, y < 0.0 ? -ey : ey, fast_error);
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

// log x, correctly rounded to nearest.
inline double log(double x) noexcept {
    using namespace log_detail;
    if (!(x > 0.0) || !(x <= 0x1.fffffffffffffp1023)) {
        if (x == 0.0) {
            return -1.0 / (x * x); // -inf, with the division-by-zero flag
        }
        return x == x && x > 0.0 ? x : (x - x) / (x - x); // +inf; NaN (invalid for x < 0)
    }
    if (x == 1.0) {
        return 0.0;
    }
    double y;
    Parts parts;
    if (fast(x, y, parts)) {
        return y;
    }
    // next to 1 Newton's iteration runs on x itself, so that k ln2 and log m
    // do not cancel in fixed point
    if (parts.k == -1 && parts.m >= 2.0 - 1.0 / 128.0) {
        parts.k = 0;
        parts.m = x;
        parts.log_m = y;
    }
    return accurate(parts, y < 0.0);
}

} // namespace hydrix

#endif
