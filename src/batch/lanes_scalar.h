// The scalar library functions for the AVX2 lanes, compiled without AVX2
// (lanes_scalar.cpp). The logarithm of the saturation-temperature start, four
// lanes at a time; and the exponential and real power of one lane where the
// vector functions leave the rounding to the scalar library
// (vector_math_avx2.h): the library's correctly rounded functions.
#ifndef HYDRIX_BATCH_LANES_SCALAR_H
#define HYDRIX_BATCH_LANES_SCALAR_H

namespace hydrix {

void log_lanes(const double (&x)[4], double (&y)[4]) noexcept;
// exp(x) and 10^x (the second argument unused), and x^e for the fixed
// exponents of the formulations (e's binary expansion ending below 2^-11).
double exp_lane(double x, double unused) noexcept;
double ten_to_lane(double x, double unused) noexcept;
double pow_lane(double x, double e) noexcept;

} // namespace hydrix

#endif
