// The exponential, correctly rounded to nearest, for every double: the same
// bits on every machine and build (basic operations only, no C library).
//
// Quick path: a reduction in steps of ln2/256 in double arithmetic, within
// 2^-60.5, with two roundings per multiply-add (exp itself) or, for 10^x on
// a processor with FMA, fused ones (quick_fused below; fused.h: the bits
// are the same); it decides about 99 % of the roundings, the rest go on.
// Fast path, for -708.3 <= x <= 709.7 (normal results) and an argument
// correction c (exp(x + c), |c| <= 2^-40; 0 for exp itself):
//   x = k ln2/128 + r, k = round(128 x/ln2), ln2/128 = C1 + C2 + C3 with C1
//   and C2 of 35 bits: k C1 and k C2 are exact (|k| < 2^18), x - k C1 is
//   exact (both are multiples of ulp(x) or 2^-42, and the difference is
//   below 2^-8), and r is carried as r_hi + r_lo (a two-sum, then
//   - k C3 + c, renormalised: |r_lo| <= 2^-62).
//   exp(x + c) = 2^e T (1 + s + lo) with T = 2^(j/128) = T_hi + T_lo
//   (106 bits), k = 128 e + j; s + lo = r_hi + r_hi^2/2 (the square exact by
//   Dekker's product) + r_hi^3 (1/6 + ... + r_hi^4/5040) + r_lo (1 + r_hi).
//   T_hi s is formed exactly (Dekker), T_hi + (T_hi s)_hi by a two-sum, and
//   the rest as a tail. Errors against exp(x + c), relative: truncation of
//   the series 2^-82.5; r_lo's neglected terms 2^-80; the cubic part 2^-78.7;
//   the sums of the small terms 2^-78.6 and of the tail 2^-77.4; T_hi lo
//   2^-79.5; the table 2^-106; in all below 2^-76.3. The bound used is
//   fast_error = 2^-75 relative (2.4e-7 ulp): the value y + ey before the
//   last rounding (ey exact) decides the rounding unless it lies within that
//   of a rounding midpoint, about 1 argument in 2^20.
// Accurate path (multiword.h): the same argument in fixed point on 192 bits,
// its rounding decided from a bound of 2^15 units of 2^-192; if that does
// not decide, 384 and then 768 bits. The hardest double arguments of exp
// (the searches of Lefevre and Muller over all doubles) need fewer than 120
// correct bits, so the first of these decides every case; the others stand
// behind the bound, not behind that search.
// Beyond the fast range: results that are subnormal or near overflow go to
// the accurate path (whose rounding handles both), x > 709.79 gives +inf,
// x < -745.2 gives +0, |x| < 2^-54 gives 1 (exactly what exp(x) rounds to);
// NaN gives NaN, -inf gives +0.
#ifndef HYDRIX_NUMERIC_EXP_H
#define HYDRIX_NUMERIC_EXP_H

#include "numeric/cr_tables.h"
#include "numeric/fused.h"
#include "numeric/multiword.h"

#include <cstdint>
#include <cstring>

namespace hydrix {

namespace exp_detail {

using multiword::bits_of;
using multiword::double_of;

constexpr double inv_step = 0x1.71547652b82fep+7;     // 128/ln2
constexpr double shift = 0x1.8p52;                    // adding it rounds to an integer
constexpr double C1 = 0x1.62e42fefc0000p-8;           // ln2/128 to 35 bits
constexpr double C2 = -0x1.c610ca86c0000p-44;         // the next 35 bits
constexpr double C3 = -0x1.c4c67fc0d0951p-83;         // the rest, rounded
constexpr double split = 134217729.0;                 // 2^27 + 1, Dekker's splitting constant
constexpr double C2_rounded = -0x1.c610ca86c3899p-44; // ln2/128 - C1 rounded
constexpr double fast_error = 0x1p-75;                // relative, before the last rounding
constexpr double quick_error = 0x1.6a09e667f3bcdp-61; // 2^-60.5, relative

// a + b = s + e exactly (Knuth's two-sum).
inline void two_sum(double a, double b, double& s, double& e) noexcept {
    s = a + b;
    const double bb = s - a;
    e = (a - (s - bb)) + (b - bb);
}
// a b = p + e exactly (Dekker's product).
inline void two_prod(double a, double b, double& p, double& e) noexcept {
    const double as = split * a, bs = split * b;
    const double ah = as - (as - a), bh = bs - (bs - b);
    const double at = a - ah, bt = b - bh;
    p = a * b;
    e = ((ah * bh - p) + ah * bt + at * bh) + at * bt;
}

// |x|: the sign bit cleared (an and with a mask in the vector register, no
// trip through an integer register).
inline double magnitude(double x) noexcept {
    return __builtin_fabs(x);
}

// The correctly rounded y + ey (ey exact, |ey| <= ulp(y)/2, y positive and
// normal) if a relative error `error` of the exact value cannot change it.
// No branch on the sign of ey (it would be mispredicted half the time).
inline bool decides(double y, double ey, double error) noexcept {
    const std::uint64_t u = bits_of(y);
    double half = double_of((u & 0x7ff0000000000000u) - (std::uint64_t{53} << 52));
    if ((u & 0x000fffffffffffffu) == 0) {
        half *= 0.5; // a power of two: the spacing below it is half as wide
    }
    return magnitude(ey) + y * error < half;
}
// The same for an absolute error, y of either sign.
inline bool decides_absolute(double y, double ey, double error) noexcept {
    const std::uint64_t u = bits_of(y);
    double half = double_of((u & 0x7ff0000000000000u) - (std::uint64_t{53} << 52));
    if ((u & 0x000fffffffffffffu) == 0) {
        half *= 0.5;
    }
    return magnitude(ey) + error < half;
}

// a b + c, two roundings (the fast path's form).
[[gnu::always_inline]] inline double mul_add(double a, double b, double c) noexcept {
    return a * b + c;
}

// The quick path's test: y + ey (ey exact, y in [0.998, 1.998]) rounds
// correctly if the exact value is within a relative `bound` of it. Half an
// ulp is 2^-54 up to 1 (1 included: below it the spacing halves) and 2^-53
// above; the error relative to y at most 2 times the bound (relative to
// T_hi < 1.995).
[[gnu::always_inline]] inline bool quick_decides(double y, double ey, double bound) noexcept {
    const double half = y <= 1.0 ? 0x1p-54 : 0x1p-53;
    return magnitude(ey) < half - 2.0 * bound;
}

// exp(x + c) by the quick path, scaled by 2^-e: the reduction in steps of
// ln2/256 (k = round(256 x/ln2), |k| < 2^18 for |x| <= 708.3, so that k C1/2
// is exact and x - k C1/2 too, as in the fast path), r = x - k C1/2 -
// k C2'/2 in one double (C2' = ln2/128 - C1 rounded; |r| <= 2^-9.53),
// q = exp(r) - 1 - r to r^5 in double, and, with T = 2^(j/256) = T_hi + T_lo,
// T_hi + (T_hi r + (((T_hi r^2) (1/2 + r/6) + T_lo (1 + r) + T_hi c (1 + r))
// + (T_hi r^2) r^2 (1/24 + r/120))), the small terms in two independent
// halves for a short dependency chain. Errors, relative: r's rounding
// 2^-62.5 (the rest of r below 2^-80), T_hi r's 2^-62.5, the rounding of
// the bracket's last sum 2^-62.5, the series' truncation (r^6/720) 2^-66.7,
// the small terms' roundings 2^-70 and the table 2^-104; in all below
// 2^-60.9 (the term c q left out, below |c| 2^-19.8, and the caller's
// `extra` added to the bound). quick_error = 2^-60.5 (0.0054 ulp at most):
// about 1 argument in 90 goes on to the fast path. Sets y (in
// [0.998, 1.998]) and e as fast does; `remainder` (for the tests) takes ey.
template <bool Corrected>
[[gnu::always_inline]] inline bool quick_plain(double x, double c, double extra, double& y, int& e,
                                               double* remainder) noexcept {
    const double t = mul_add(x, 2.0 * inv_step, shift);
    const double kd = t - shift;
    const auto k = static_cast<std::int32_t>(static_cast<std::uint32_t>(bits_of(t)));
    const double r = mul_add(-kd, 0.5 * C2_rounded, mul_add(-kd, 0.5 * C1, x));
    const int j = k & 255;
    const double T_hi = cr_table::exp2[j][0], T_lo = cr_table::exp2[j][1];
    const double r2 = r * r;
    const double a = mul_add(r, 1.0 / 6.0, 0.5);
    const double b = mul_add(r, 1.0 / 120.0, 1.0 / 24.0);
    const double T_r2 = T_hi * r2;
    double low = mul_add(T_lo, r, T_lo);
    double bound = quick_error + extra;
    if constexpr (Corrected) {
        // exp(r + c) = exp(r) (1 + c + ...): T (1 + r) c, off the chain; the
        // term c q left out is below |c| 2^-19.8
        const double Tc = T_hi * c;
        low += mul_add(Tc, r, Tc);
        bound += magnitude(c) * 0x1p-19;
    }
    const double w = mul_add(T_hi, r, mul_add(T_r2, a, low) + (T_r2 * r2) * b);
    y = T_hi + w;
    e = k >> 8;                       // k = 256 e + j
    const double ey = w - (y - T_hi); // |T_hi| >= |w|
    if (remainder != nullptr) {
        *remainder = ey;
    }
    return quick_decides(y, ey, bound);
}

// ln2/256 = C1f + C2f: C1f rounded to a double, C2f the rest rounded (within
// 2^-118).
constexpr double C1f = 0x1.62e42fefa39efp-9;
constexpr double C2f = 0x1.abc9e3b39803fp-64;

// The same with fused multiply-adds (only inside a HYDRIX_FUSED_TARGET
// function), in the order that suits them: r = x - k C1f rounded once
// (|r| <= 2^-9.52), and the rest of the reduction, c' = -k C2f (|c'| <=
// 2^-44.2), joins the correction c; then P = r + r^2 (a + r^2 b) with a and
// b as above, and y = T_hi + (T_hi P + low), low = T_lo (1 + r) +
// T_hi (c + c') (1 + r). From x to y 9 operations deep (the plain path 13).
// Errors, relative: r's rounding 2^-62.5, P's 2^-62.5, that of T_hi P + low
// (T_hi P not rounded) 2^-62.5, a, b and r^2 b + a 2^-73, c' and the terms
// T_hi (c + c') (1 + r) 2^-95, the truncation and the table as above: below
// 2^-60.9, the same bound quick_error, with (c + c') q left out (below
// |c + c'| 2^-19.8, added as for c). The same test: when it passes, y + ey
// rounds to the correctly rounded value, so both forms give the same bits.
template <bool Corrected>
[[gnu::always_inline]] inline bool quick_fused(double x, double c, double extra, double& y, int& e,
                                               double* remainder) noexcept {
    const double t = __builtin_fma(x, 2.0 * inv_step, shift);
    const double kd = t - shift;
    const auto k = static_cast<std::int32_t>(static_cast<std::uint32_t>(bits_of(t)));
    const double r = __builtin_fma(-kd, C1f, x);
    const double cc = Corrected ? __builtin_fma(-kd, C2f, c) : -kd * C2f;
    const int j = k & 255;
    const double T_hi = cr_table::exp2[j][0], T_lo = cr_table::exp2[j][1];
    const double r2 = r * r;
    const double a = __builtin_fma(r, 1.0 / 6.0, 0.5);
    const double b = __builtin_fma(r, 1.0 / 120.0, 1.0 / 24.0);
    const double Tc = __builtin_fma(T_hi, cc, T_lo);
    const double low = __builtin_fma(Tc, r, Tc);
    const double bound = (quick_error + extra) + magnitude(cc) * 0x1p-19;
    const double w = __builtin_fma(T_hi, __builtin_fma(r2, __builtin_fma(r2, b, a), r), low);
    y = T_hi + w;
    e = k >> 8;
    const double ey = w - (y - T_hi);
    if (remainder != nullptr) {
        *remainder = ey;
    }
    return quick_decides(y, ey, bound);
}

template <class M, bool Corrected>
[[gnu::always_inline]] inline bool quick_body(double x, double c, double extra, double& y, int& e,
                                              double* remainder = nullptr) noexcept {
    if constexpr (M::fused) {
        return quick_fused<Corrected>(x, c, extra, y, e, remainder);
    } else {
        return quick_plain<Corrected>(x, c, extra, y, e, remainder);
    }
}

template <class M = fused::Plain>
[[gnu::always_inline]] inline bool quick(double x, double c, double extra, double& y,
                                         int& e) noexcept {
    return quick_body<M, true>(x, c, extra, y, e);
}

// exp(x + c) by the fast path, scaled by 2^-e: sets y (in [0.99, 2.02]) and
// e, and returns whether the rounding is decided, for an exact value within
// a relative fast_error + extra of y + ey (extra: the error of the argument
// x + c itself, for callers that form it).
inline bool fast(double x, double c, double extra, double& y, int& e) noexcept {
    const double t = x * inv_step + shift;
    const double kd = t - shift;
    std::int32_t k;
    {
        const std::uint64_t u = bits_of(t);
        k = static_cast<std::int32_t>(static_cast<std::uint32_t>(u)); // two's complement
    }
    const double r1 = x - kd * C1; // exact
    double r_hi, r_lo;
    two_sum(r1, -(kd * C2), r_hi, r_lo);
    two_sum(r_hi, (r_lo - kd * C3) + c, r_hi, r_lo);
    double sq, sq_lo;
    two_prod(r_hi, r_hi, sq, sq_lo);
    const double h = 0.5 * sq;
    const double s = r_hi + h;
    const double es = h - (s - r_hi); // |r_hi| >= |h|
    const double q =
        sq * r_hi *
        (1.0 / 6.0 +
         r_hi * (1.0 / 24.0 + r_hi * (1.0 / 120.0 + r_hi * (1.0 / 720.0 + r_hi * (1.0 / 5040.0)))));
    const double lo = (es + 0.5 * sq_lo) + (q + (r_lo + r_lo * r_hi));
    const int j = k & 127;
    e = (k - j) / 128;
    const double T_hi = cr_table::exp2[2 * j][0], T_lo = cr_table::exp2[2 * j][1]; // 2^(j/128)
    double P, P_lo;
    two_prod(T_hi, s, P, P_lo);
    const double R = T_hi + P;
    const double eR = P - (R - T_hi); // |T_hi| >= |P|
    const double tail = (eR + P_lo) + (T_hi * lo + (T_lo + T_lo * s));
    y = R + tail;
    const double ey = tail - (y - R); // |R| >= |tail|
    return decides(y, ey, fast_error + extra);
}

inline double power_of_two(int e) noexcept {
    return double_of(static_cast<std::uint64_t>(e + 1023) << 52);
}
// y 2^e for a normal result (|e| <= 1022): a product by 2^e, which is
// formed from e beside the evaluation (an addition to y's exponent field
// would move y to an integer register and back after it).
inline double scaled(double y, int e) noexcept {
    return y * power_of_two(e);
}

// exp(X) correctly rounded from X within `x_error` units: 7, 13, then 25
// words (see multiword.h). Make(N) builds X on N words.
template <int N, class Make>
inline double accurate_at(Make make, std::uint32_t x_error, bool& decided) noexcept {
    int k;
    const multiword::Fixed<N> E = multiword::exp(make(multiword::Fixed<N>{}), k);
    // E <= 1.42 carries an argument error of x_error units as 1.42 x_error
    return multiword::decide(E, k, multiword::exp_error + 2 * x_error, decided);
}
template <class Make> inline double accurate(Make make, std::uint32_t x_error) noexcept {
    bool decided;
    double y = accurate_at<7>(make, x_error, decided);
    if (!decided) {
        y = accurate_at<13>(make, x_error, decided);
        if (!decided) {
            y = accurate_at<25>(make, x_error, decided);
        }
    }
    return y;
}

// The argument x as N words, exact for |x| < 760 down to 2^-192.
struct FromDouble {
    double x;
    template <int N> multiword::Fixed<N> operator()(multiword::Fixed<N>) const noexcept {
        return multiword::from_double<N>(x);
    }
};

} // namespace exp_detail

namespace exp_detail {

// Everything but the quick path, out of line.
[[gnu::noinline, gnu::cold]] inline double rest(double x) noexcept {
    if (x >= -708.3 && x <= 709.7) {
        if (x < 0x1p-54 && x > -0x1p-54) {
            return 1.0 + x;
        }
        double y;
        int e;
        if (fast(x, 0.0, 0.0, y, e)) {
            return y * power_of_two(e);
        }
        return accurate(FromDouble{x}, 0); // exact on 192 bits for |x| >= 2^-54
    }
    if (x > 709.79) {
        return x * 0x1p1023; // +inf, with the overflow flag (also for +inf)
    }
    if (x < -745.2) {
        return 0x1p-1074 * 0x1p-1074; // +0, with the underflow flag
    }
    if (x != x) {
        return x + x;
    }
    return accurate(FromDouble{x}, 0);
}

} // namespace exp_detail

namespace exp_detail {

template <class M> [[gnu::always_inline]] inline double with(double x) noexcept {
    double y;
    int e;
    if (magnitude(x) <= 708.3 && quick_body<M, false>(x, 0.0, 0.0, y, e)) {
        return scaled(y, e);
    }
    return rest(x);
}
#if HYDRIX_FUSED
// exp by the fused quick path, for the tests of it (10^x takes it where the
// processor has FMA; exp itself does not: on the processors measured the
// fused form is no quicker, its chain waiting on the table's row).
[[gnu::noinline]] HYDRIX_FUSED_TARGET inline double fused(double x) noexcept {
    return with<fused::Fused>(x);
}
#endif

} // namespace exp_detail

// exp(x), correctly rounded to nearest. Out of line: the compiler would
// otherwise place the quick path's operations among the caller's, with no
// gain worth the size, and reorder the operands of the caller's products
// (which of two NaNs a product keeps depends on their order).
[[gnu::noinline]] inline double exp(double x) noexcept {
    return exp_detail::with<fused::Plain>(x);
}

namespace exp_detail {

// exp(x) for |x| <= small_range without the reduction by ln 2 (the result,
// in [0.502, 1.99], needs no scaling): t = x + 1.5 2^44, whose ulp is 2^-8,
// so that t - 1.5 2^44 = j/256 with j = round(256 x) (ties to even), exact,
// and j sits in the low bits of t; r = x - j/256 exact (for j != 0 x and
// j/256 are within a factor 2 of each other, |r| <= 2^-9, so the difference
// is exact by Sterbenz's lemma; for j = 0, r = x). One addition to the
// table's row and to r, where a product by 256 and its rounding would take
// a multiplication more on both. exp(x) = E_j exp(r) with E_j = e^(j/256) =
// E_hi + E_lo (106 bits, cr_table::exp_small), evaluated as
// E_hi + (E_hi r + (E_hi q + E_lo (1 + r))),
// q = r^2 (1/2 + r/6) + r^4 (1/24 + r/120): q needs nothing from the table,
// so the row's load is hidden behind it. Errors, relative to E_hi: the
// rounding of E_hi r 2^-62, that of the bracket's last sum 2^-62 (1 + 2^-9),
// the series' truncation (r^6/720 e^|r|) 2^-63.49, q's roundings (r^2 2^-52)
// 2^-70, those of E_hi q, of the inner sum and E_lo's neglected E_lo r^2/2
// 2^-72 each, the table 2^-106; in all below 2^-60.55. The reduction itself
// adds nothing (r is exact), so quick_error = 2^-60.5 bounds it, and
// quick_decides' test holds (y in (1/2, 2): half an ulp 2^-54 up to 1,
// 2^-53 above; the absolute error below 2 bound since E_hi < 1.99).
// `remainder` (for the tests) takes ey.
constexpr double small_range = 0.6875;   // 176/256: e^-0.6875 > 1/2
constexpr double small_shift = 0x1.8p44; // adding it rounds to a multiple of 2^-8
// With fused multiply-adds (M = fused::Fused, only inside a
// HYDRIX_FUSED_TARGET function): the same reduction, P = r + r^2 (a + r^2 b)
// and w = E_hi P + E_lo (1 + r), each rounded once, so that the table's row
// is needed only by the last of them (5 operations from r to y, against 8
// with two roundings: 18 cycles against 20 on this machine, a product 3, a
// fused multiply-add 4, an addition 2). Errors, relative to
// E_hi: the rounding of P 2^-62 (1 + 2^-10), that of w 2^-62 (1 + 2^-9),
// the truncation 2^-63.49, the roundings of r^2, of a and of a + r^2 b
// (times r^2) and E_lo's neglected terms 2^-72 each, the table 2^-106; in
// all below 2^-60.55, within the same quick_error. When its test passes,
// y + ey rounds to the correctly rounded value, as the plain form's does:
// both forms give the same bits.
template <class M = fused::Plain>
[[gnu::always_inline]] inline bool small_body(double x, double& y, double* remainder) noexcept {
    const double t = x + small_shift;
    const auto j = static_cast<std::int32_t>(static_cast<std::uint32_t>(bits_of(t)));
    const double r = x - (t - small_shift); // exact
    const double* E = cr_table::exp_small[j + cr_table::exp_small_rows];
    const double E_hi = E[0], E_lo = E[1];
    const double r2 = r * r;
    double w;
    if constexpr (M::fused) {
        const double a = __builtin_fma(r, 1.0 / 6.0, 0.5);
        const double b = __builtin_fma(r, 1.0 / 120.0, 1.0 / 24.0);
        const double P = __builtin_fma(r2, __builtin_fma(r2, b, a), r);
        const double low = __builtin_fma(E_lo, r, E_lo);
        w = __builtin_fma(E_hi, P, low);
    } else {
        const double a = mul_add(r, 1.0 / 6.0, 0.5);
        const double b = mul_add(r, 1.0 / 120.0, 1.0 / 24.0);
        const double q = mul_add(r2, a, (r2 * r2) * b);
        const double low = mul_add(E_lo, r, E_lo);
        w = mul_add(E_hi, r, mul_add(E_hi, q, low));
    }
    y = E_hi + w;
    const double ey = w - (y - E_hi); // |E_hi| >= |w|
    if (remainder != nullptr) {
        *remainder = ey;
    }
    return quick_decides(y, ey, quick_error);
}

} // namespace exp_detail

// exp(x), correctly rounded to nearest: the same bits as exp(x), sooner for
// |x| <= 0.6875 (the argument of sub-region 2's X over the steam range),
// where it needs no reduction by ln 2; the undecided roundings and every
// other x (NaN included) go to exp's own paths, out of line. Inline, unlike
// exp: called out of line, its caller (sub-region 2) keeps every value it
// formed before the call in memory across it, since a call may change any
// vector register; that cost the steam enthalpy some 90 loads, stores and
// moves a call. M = fused::Fused (fused.h) only inside a HYDRIX_FUSED_TARGET
// function.
template <class M = fused::Plain>
[[gnu::always_inline]] inline double exp_small(double x) noexcept {
    double y;
    if (exp_detail::magnitude(x) <= exp_detail::small_range &&
        exp_detail::small_body<M>(x, y, nullptr)) {
        return y;
    }
    return hydrix::exp(x);
}

#if HYDRIX_FUSED
namespace exp_detail {
// The short exp in its fused form, out of line, for the tests of it.
[[gnu::noinline]] HYDRIX_FUSED_TARGET inline double small_fused(double x) noexcept {
    return exp_small<fused::Fused>(x);
}
} // namespace exp_detail
#endif

} // namespace hydrix

#endif
