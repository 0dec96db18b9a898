// Independent checks for analytic slopes: Richardson-extrapolated central
// differences, and a relative comparison that names its scale.
#ifndef HYDRIX_TESTS_FD_H
#define HYDRIX_TESTS_FD_H

#include <cmath>

namespace hydrix::test {

// Central difference of f at x with steps h and h/2, Richardson-extrapolated
// to fourth order: the truncation error is O(h^4).
template <class F> double central_diff(F f, double x, double h) {
    const double d1 = (f(x + h) - f(x - h)) / (2.0 * h);
    const double d2 = (f(x + 0.5 * h) - f(x - 0.5 * h)) / h;
    return (4.0 * d2 - d1) / 3.0;
}

// |a - b| / scale, for messages and assertions.
inline double rel_diff(double a, double b, double scale) {
    return std::fabs(a - b) / scale;
}

} // namespace hydrix::test

#endif
