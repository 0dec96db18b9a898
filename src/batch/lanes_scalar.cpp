// The scalar library functions for the AVX2 lanes, one call per lane: the
// same correctly rounded functions as the scalar evaluation (numeric/), hence
// the same bits. Compiled without AVX2, like the rest of the scalar library.
#include "batch/lanes_scalar.h"

#include "numeric/exp.h"
#include "numeric/fixed_power.h"
#include "numeric/log.h"
#include "numeric/pow.h"
#include "numeric/ten_to.h"

namespace hydrix {

void log_lanes(const double (&x)[4], double (&y)[4]) noexcept {
    for (int i = 0; i < 4; ++i) {
        y[i] = hydrix::log(x[i]);
    }
}

double exp_lane(double x, double) noexcept {
    return hydrix::exp(x);
}

double ten_to_lane(double x, double) noexcept {
    return hydrix::ten_to(x);
}

double pow_lane(double x, double e) noexcept {
    return e == 5.0 / 17.0 ? power_5_17(x) : pow_fraction(x, e);
}

} // namespace hydrix
