// z^a correctly rounded to nearest, for a fixed real exponent a whose binary
// expansion ends below 2^-11 (5/17 and -5/17 as doubles end at 2^-54 and
// 2^-55, 1.256 at 2^-52): the second step of fixed_power.h, and the power
// of the array lanes.
//
// Exact cases: with a = p/2^q in lowest terms (q >= 11), a rational z^a
// needs z = w^(2^q) for a rational w, and a double z = 2^e M (M odd,
// M < 2^53, |e| <= 1074) is such a power only for z = 1 (M would be a
// 2^q-th power above 1, hence above 3^2048, and 2^q would divide e). So
// z^a for z != 1 is irrational, never a double nor a rounding midpoint, and
// z = 1 gives 1 exactly. (For exponents with fewer fraction bits, such as
// integers and halves, this reasoning fails: they are not for this code.)
//
// Fast path: log z by log.h's quick or fast path as y + ey (with its bound
// on the error), a (y + ey) as a double p and its exact product error plus
// a ey, and exp of that by exp.h's quick or fast path, its bound widened by
// the argument's error, |a| times the logarithm's. Accurate path: log z by
// multiword.h on 192 bits (within 2^17 units), times a (exact on 192 bits:
// a's bits end above 2^-192), within 1.3 2^17 + 1 < 2^18 units, and exp of
// that; then 384 and 768 bits. No search has bounded the hardest arguments
// of a power, so the decision stands on the bounds alone, with the larger
// precisions behind it; z^a being irrational, some precision decides.
// Special values: z = 1 gives 1; z = +0 gives +0 (a > 0) or +inf (a < 0);
// +inf gives +inf (a > 0) or +0; negative z and NaN give NaN.
#ifndef HYDRIX_NUMERIC_POW_H
#define HYDRIX_NUMERIC_POW_H

#include "numeric/exp.h"
#include "numeric/log.h"
#include "numeric/multiword.h"

namespace hydrix {

namespace pow_detail {

// a log z on N words, within 2^18 units.
struct TimesLog {
    double a;
    const log_detail::Parts* parts;
    template <int N> multiword::Fixed<N> operator()(multiword::Fixed<N>) const noexcept {
        return multiword::mul(multiword::from_double<N>(a),
                              multiword::log<N>(parts->k, parts->m, parts->log_m));
    }
};

inline double accurate(double z, double a, double log_z, log_detail::Parts parts) noexcept {
    log_detail::next_to_one(z, log_z, parts);
    return exp_detail::accurate(TimesLog{a, &parts}, 1u << 18);
}

} // namespace pow_detail

[[gnu::noinline]] inline double pow_fraction(double z, double a) noexcept {
    using namespace exp_detail;
    if (!(z > 0.0) || !(z <= 0x1.fffffffffffffp1023)) {
        if (z == 0.0) {
            return a > 0.0 ? 0.0 : 1.0 / (z * z); // +0, or +inf with the division flag
        }
        if (z > 0.0) {
            return a > 0.0 ? z : 0.0; // z = +inf
        }
        return (z - z) / (z - z); // NaN, invalid for z < 0
    }
    if (z == 1.0) {
        return 1.0;
    }
    double l, el, l_error;
    log_detail::Parts parts;
    log_detail::fast(z, l, el, l_error, parts);
    double p, p_lo;
    two_prod(a, l, p, p_lo);
    if (p >= -708.3 && p <= 709.7) {
        const double c = p_lo + a * el;
        const double aa = a < 0.0 ? -a : a;
        double y;
        int e;
        // the logarithm's error times a, and the roundings of a el and c
        const double extra = aa * l_error * 1.01 + 0x1p-100;
        if (quick(p, c, extra, y, e) || fast(p, c, extra, y, e)) {
            return y * power_of_two(e);
        }
    } else if (p > 709.79) {
        return 0x1p1023 * 0x1p1023; // +inf, with the overflow flag
    } else if (p < -745.2) {
        return 0x1p-1074 * 0x1p-1074; // +0, with the underflow flag
    }
    return pow_detail::accurate(z, a, l, parts);
}

} // namespace hydrix

#endif
