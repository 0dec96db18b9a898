// Polynomial evaluation: the pairwise-halving branch for long sequences.
#include "numeric/poly.h"

#include <limits>
#include <memory>
#include <new>

namespace hydrix {

double poly_eval_pairwise(double x, coeff_seq c) noexcept {
    std::ptrdiff_t n = c.count;
    std::unique_ptr<double[]> w(new (std::nothrow) double[static_cast<std::size_t>(n) + 1]);
    if (!w) {
        return std::numeric_limits<double>::quiet_NaN();
    }
    for (std::ptrdiff_t i = 0; i < n; ++i) {
        w[i] = c[i];
    }
    // Each halving step pairs w(2j-1) + q w(2j) with q = x, x^2, x^4, ...;
    // an odd count pairs its last coefficient with a zero.
    double q = x;
    for (;;) {
        w[n] = 0.0;
        const std::ptrdiff_t k = (n + 1) / 2;
        for (std::ptrdiff_t j = 0; j < k; ++j) {
            w[j] = w[2 * j] + q * w[2 * j + 1];
        }
        if (k == 1) {
            return w[0];
        }
        q = q * q;
        n = k;
    }
}

double poly_deriv_eval_long(double x, coeff_seq c, double m) noexcept {
    const std::ptrdiff_t n = c.count - 1;
    std::unique_ptr<double[]> d(new (std::nothrow) double[static_cast<std::size_t>(n)]);
    if (!d) {
        return std::numeric_limits<double>::quiet_NaN();
    }
    for (std::ptrdiff_t i = 1; i <= n; ++i) {
        d[i - 1] = static_cast<double>(i) * c[i];
    }
    return poly_eval(x, coeff_seq(d.get(), n)) * m;
}

} // namespace hydrix
