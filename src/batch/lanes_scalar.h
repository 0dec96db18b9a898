// The scalar library functions for the AVX2 lanes, compiled without AVX2
// (lanes_scalar.cpp): one call per lane. The logarithm of the
// saturation-temperature start, and the exponential and real power in the
// lanes where the vector functions leave the rounding to the scalar library
// (vector_math_avx2.h).
#ifndef HYDRIX_BATCH_LANES_SCALAR_H
#define HYDRIX_BATCH_LANES_SCALAR_H

namespace hydrix {

void log_lanes(const double (&x)[4], double (&y)[4]) noexcept;
// exp(x[k]) and pow(x[k], e) into y[k] for the lanes k whose bit is set in
// mask (bit k for lane k, up to eight lanes); the other lanes of y keep
// their values.
void exp_some(const double* x, double unused, int mask, double* y) noexcept;
void pow_some(const double* x, double e, int mask, double* y) noexcept;

} // namespace hydrix

#endif
