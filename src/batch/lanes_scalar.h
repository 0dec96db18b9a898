// The transcendental functions of the AVX2 lanes, on four values at a time,
// compiled without AVX2 (lanes_scalar.cpp): one call of the scalar library
// function per lane.
#ifndef HYDRIX_BATCH_LANES_SCALAR_H
#define HYDRIX_BATCH_LANES_SCALAR_H

namespace hydrix {

void exp_lanes(const double (&x)[4], double (&y)[4]) noexcept;
void pow_lanes(const double (&x)[4], double e, double (&y)[4]) noexcept;
void ten_to_lanes(const double (&x)[4], double (&y)[4]) noexcept;
void log_lanes(const double (&x)[4], double (&y)[4]) noexcept;

} // namespace hydrix

#endif
