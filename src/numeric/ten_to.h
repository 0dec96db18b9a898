// Ten to a real power at the cost of one exponential.
#ifndef HYDRIX_NUMERIC_TEN_TO_H
#define HYDRIX_NUMERIC_TEN_TO_H

#include "numeric/ln10_split.h"

#include <cmath>

namespace hydrix {

// 10^x as exp(x ln10), with the rounding of the product x ln10 carried as a
// first-order correction: x ln10 = y + c exactly up to terms of order 1e-32
// (Dekker's product for the rounding of x L, plus x times the part of ln10
// that the double L misses), and exp(y + c) = exp(y) (1 + c). The result
// stays within one ulp of the correctly rounded power; the plain
// exp(x ln10) is off by up to some ten ulps. Infinities and NaN behave as in
// std::pow(10, x).
inline double ten_to(double x) noexcept {
    using namespace ln10_split;

    const double y = x * L;
    const double t = split * x;
    const double x_hi = t - (t - x);
    const double x_tail = x - x_hi;
    const double c =
        ((x_hi * L_hi - y) + x_hi * L_tail + x_tail * L_hi) + x_tail * L_tail + x * L_lo;
    const double e = std::exp(y);
    const double r = e + e * c;
    return std::isfinite(r) ? r : e; // overflow, underflow to 0 or an infinite x
}

} // namespace hydrix

#endif
