// The scalar library functions for the AVX2 lanes, one call per lane: the
// same functions as the scalar evaluation, hence the same bits. Compiled
// without AVX2, like the rest of the scalar library.
#include "batch/lanes_scalar.h"

#include <cmath>

namespace hydrix {

void log_lanes(const double (&x)[4], double (&y)[4]) noexcept {
    for (int i = 0; i < 4; ++i) {
        y[i] = std::log(x[i]);
    }
}

void exp_some(const double* x, double, int mask, double* y) noexcept {
    for (; mask != 0; mask &= mask - 1) {
        const int i = __builtin_ctz(static_cast<unsigned>(mask));
        y[i] = std::exp(x[i]);
    }
}

void pow_some(const double* x, double e, int mask, double* y) noexcept {
    for (; mask != 0; mask &= mask - 1) {
        const int i = __builtin_ctz(static_cast<unsigned>(mask));
        y[i] = std::pow(x[i], e);
    }
}

} // namespace hydrix
