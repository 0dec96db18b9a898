// Ten to a real power, correctly rounded to nearest, for every double.
//
// 10^x = exp(y + c) with y = x ln10 rounded and c its rounding, formed
// exactly up to terms of order 2^-100 |y| (Dekker's product for the
// rounding of x L, plus x times the part of ln10 that the double L misses):
// the quick and fast paths of exp.h with the correction c in their argument, their bounds
// widened by 2^-96 for c's own error. With fused multiply-adds (fused.h) the
// rounding of x L is one of them, x L - y exactly. Undecided (1 argument in 2^20 or so)
// and beyond the fast range, the accurate path of exp.h on x ln10 in fixed
// point (ln10 to 192, 384, 768 bits, so within |x| + 1 units).
// Exact cases: 10^n for the integers n = 0..22 is a double, which both
// paths find; 10^23 = 2^23 5^23 with 5^23 of 54 bits is a rounding midpoint,
// rounded to even by its literal; no other double x gives a double or a
// midpoint (10^x is irrational for x not an integer). Infinities and NaN
// behave as in pow(10, x).
#ifndef HYDRIX_NUMERIC_TEN_TO_H
#define HYDRIX_NUMERIC_TEN_TO_H

#include "numeric/exp.h"
#include "numeric/ln10_split.h"
#include "numeric/multiword.h"

namespace hydrix {

namespace ten_to_detail {

// x ln10 on N words, within |x| + 1 units (ln10 truncated, the product
// truncated).
struct TimesLn10 {
    double x;
    template <int N> multiword::Fixed<N> operator()(multiword::Fixed<N>) const noexcept {
        return multiword::mul(multiword::from_double<N>(x), multiword::constant<N>(cr_table::ln10));
    }
};

inline double accurate(double x) noexcept {
    return exp_detail::accurate(ten_to_detail::TimesLn10{x}, 331); // |x| < 330
}

} // namespace ten_to_detail

namespace ten_to_detail {

// x ln10 = y + c: y rounded, c its rounding (within 2^-100 |y|).
[[gnu::always_inline]] inline double product(double x, double& c) noexcept {
    using namespace ln10_split;
    const double y = x * L;
    const double t = split * x;
    const double x_hi = t - (t - x);
    const double x_tail = x - x_hi;
    // summed as a tree (three additions deep): the exact x_hi L_hi - y first
    c = ((x_hi * L_hi - y) + (x_hi * L_tail + x_tail * L_hi)) + (x_tail * L_tail + x * L_lo);
    return y;
}

// The same with a fused multiply-add (in a HYDRIX_FUSED_TARGET function):
// the rounding of x L exactly as x L - y, plus x L_lo, within 2^-104 |y|
// (the product x L_lo's rounding and L_lo's, each below 2^-105 |x|, and the
// sum's, 2^-106 |y|).
[[gnu::always_inline]] inline double product_fused(double x, double& c) noexcept {
    using namespace ln10_split;
    const double y = x * L;
    c = __builtin_fma(x, L, -y) + x * L_lo;
    return y;
}

// Everything but the quick path, out of line.
[[gnu::noinline, gnu::cold]] inline double rest(double x) noexcept {
    double c;
    const double y = product(x, c);
    if (y >= -708.3 && y <= 709.7) {
        if (y < 0x1p-54 && y > -0x1p-54) {
            return 1.0 + y; // |x ln10| < 2^-54 + 2^-106: rounds to 1 (see exp.h)
        }
        double r;
        int e;
        if (exp_detail::fast(y, c, 0x1p-96, r, e)) {
            return r * exp_detail::power_of_two(e);
        }
        if (x == 23.0) {
            return 1e23; // the one midpoint: to even, as the literal rounds
        }
        return accurate(x);
    }
    if (x > 308.3) {
        return x * 0x1p1023; // +inf (also for +inf)
    }
    if (x < -323.7) {
        return 0x1p-1074 * 0x1p-1074; // +0 (also for -inf)
    }
    if (x != x) {
        return x + x;
    }
    return accurate(x);
}

} // namespace ten_to_detail

namespace ten_to_detail {

template <class M> [[gnu::always_inline]] inline double with(double x) noexcept {
    double c, y;
    if constexpr (M::fused) {
        y = product_fused(x, c);
    } else {
        y = product(x, c);
    }
    double r;
    int e;
    if (exp_detail::magnitude(y) <= 708.3 && exp_detail::quick_body<M, true>(y, c, 0x1p-96, r, e)) {
        return exp_detail::scaled(r, e);
    }
    return rest(x);
}
// 10^x by either form of the quick path (see exp.h).
[[gnu::noinline]] inline double plain(double x) noexcept {
    return with<fused::Plain>(x);
}
#if HYDRIX_FUSED
[[gnu::noinline]] HYDRIX_FUSED_TARGET inline double fused(double x) noexcept {
    return with<fused::Fused>(x);
}
#endif

} // namespace ten_to_detail

// 10^x, correctly rounded to nearest (out of line, as exp).
[[gnu::noinline]] inline double ten_to(double x) noexcept {
#if HYDRIX_FUSED
    if (fused::available()) {
        return ten_to_detail::fused(x);
    }
#endif
    return ten_to_detail::with<fused::Plain>(x);
}

} // namespace hydrix

#endif
