// The transcendental functions of the AVX2 lanes, one scalar call per lane:
// the same library functions as the scalar evaluation, hence the same bits.
// Compiled without AVX2, like the rest of the scalar library.
#include "batch/lanes_scalar.h"

#include "numeric/ten_to.h"

#include <cmath>

namespace hydrix {

void exp_lanes(const double (&x)[4], double (&y)[4]) noexcept {
    for (int i = 0; i < 4; ++i) {
        y[i] = std::exp(x[i]);
    }
}

void pow_lanes(const double (&x)[4], double e, double (&y)[4]) noexcept {
    for (int i = 0; i < 4; ++i) {
        y[i] = std::pow(x[i], e);
    }
}

void ten_to_lanes(const double (&x)[4], double (&y)[4]) noexcept {
    for (int i = 0; i < 4; ++i) {
        y[i] = ten_to(x[i]);
    }
}

void log_lanes(const double (&x)[4], double (&y)[4]) noexcept {
    for (int i = 0; i < 4; ++i) {
        y[i] = std::log(x[i]);
    }
}

} // namespace hydrix
