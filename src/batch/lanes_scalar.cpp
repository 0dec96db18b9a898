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

double exp_lane(double x, double) noexcept {
    return std::exp(x);
}

double pow_lane(double x, double e) noexcept {
    return std::pow(x, e);
}

} // namespace hydrix
