// Polynomial evaluation from a coefficient sequence in ascending powers.
#ifndef HYDRIX_NUMERIC_POLY_H
#define HYDRIX_NUMERIC_POLY_H

#include <cstddef>

namespace hydrix {

// A read-only run of coefficients c1..cn (constant term first), `count`
// elements `stride` doubles apart. A negative count counts as zero.
struct coeff_seq {
    const double* data;
    std::ptrdiff_t count;
    std::ptrdiff_t stride = 1;

    template <std::size_t N>
    constexpr coeff_seq(const double (&c)[N]) noexcept
        : data(c), count(static_cast<std::ptrdiff_t>(N)) {}
    constexpr coeff_seq(const double* d, std::ptrdiff_t n, std::ptrdiff_t s = 1) noexcept
        : data(d), count(n), stride(s) {}
    constexpr double operator[](std::ptrdiff_t i) const noexcept { return data[i * stride]; }
};

// Pairwise halving for eight or more coefficients (out of line: it needs a
// work array). Returns NaN if that storage cannot be obtained.
double poly_eval_pairwise(double x, coeff_seq c) noexcept;

// P(x) = c1 + c2 x + ... + cn x^(n-1). Fewer than eight coefficients: nested
// multiplication from cn down, n-1 multiply-adds and no storage; eight or
// more: pairwise halving. With n = 0 (or n = 1) x is not read.
inline double poly_eval(double x, coeff_seq c) noexcept {
    if (c.count <= 0) {
        return 0.0;
    }
    if (c.count >= 8) {
        return poly_eval_pairwise(x, c);
    }
    std::ptrdiff_t i = c.count - 1;
    double r = c[i];
    while (i > 0) {
        --i;
        r = r * x + c[i];
    }
    return r;
}

// Derivative of a sequence of eight or more coefficients (out of line).
double poly_deriv_eval_long(double x, coeff_seq c, double m) noexcept;

// m P'(x), with P' = c2 + 2 c3 x + ... + (n-1) cn x^(n-2): P' has the
// coefficients d_i = i c_(i+1), evaluated by poly_eval. With n = 0 neither x
// nor m is read.
inline double poly_deriv_eval(double x, coeff_seq c, double m) noexcept {
    if (c.count <= 0) {
        return 0.0;
    }
    if (c.count > 8) {
        return poly_deriv_eval_long(x, c, m);
    }
    double d[7];
    for (std::ptrdiff_t i = 1; i < c.count; ++i) {
        d[i - 1] = static_cast<double>(i) * c[i];
    }
    return poly_eval(x, coeff_seq(d, c.count - 1)) * m;
}

} // namespace hydrix

#endif
