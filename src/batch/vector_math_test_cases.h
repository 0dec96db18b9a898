// The cases of the vector function tests (vector_math_test.cpp for AVX2,
// vector_math_avx512_test.cpp for AVX-512): the functions, the scalar
// function each lane must match, and the ranges of arguments drawn for them.
#ifndef HYDRIX_BATCH_VECTOR_MATH_TEST_CASES_H
#define HYDRIX_BATCH_VECTOR_MATH_TEST_CASES_H

#include "batch/lanes_scalar.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>

namespace hydrix::test::vector_cases {

constexpr double z_exp = 5.0 / 17.0; // the real power of sub-region 1

inline double ulps_apart(double a, double b) {
    return std::fabs(a - b) / (std::nextafter(std::fabs(b), INFINITY) - std::fabs(b));
}

// pow with sub-region 1's exponent and its negative (each with a table of
// its own), and with an exponent that has no table (the general path).
enum class Fn { exp, ten_to, pow, pow_minus, pow_general };
constexpr double general_exp = 0.3;
constexpr double exponent_of(Fn f) {
    return f == Fn::pow ? z_exp : f == Fn::pow_minus ? -z_exp : general_exp;
}

inline double scalar(Fn f, double x) {
    switch (f) {
    case Fn::exp:
        return hydrix::exp_lane(x, 0.0);
    case Fn::ten_to:
        return hydrix::ten_to_lane(x, 0.0);
    case Fn::pow:
        return hydrix::pow_lane(x, z_exp);
    case Fn::pow_minus:
        return hydrix::pow_lane(x, -z_exp);
    case Fn::pow_general:
        return hydrix::pow_lane(x, general_exp);
    }
    return 0.0;
}

struct Range {
    const char* what;
    Fn f;
    double lo, hi;
    bool log_uniform;
};

// The arguments of each use (sub-region 2: b (1 - theta) for 0 to 800 °C;
// the saturation line's exponent; the liquid viscosity's 247.8/(tc + 133.15);
// sub-region 1's Z), and the whole range of each function.
inline const Range ranges[] = {
    {"exp, sub-region 2", Fn::exp, -0.55, 0.45, false},
    {"exp, saturation line", Fn::exp, -20.0, 1.0, false},
    {"exp, all finite results", Fn::exp, -708.0, 708.0, false},
    {"ten_to, liquid viscosity", Fn::ten_to, 0.3, 2.0, false},
    {"ten_to, wide", Fn::ten_to, -300.0, 300.0, false},
    {"pow, sub-region 1 Z", Fn::pow, 0.01, 3.0, false},
    {"pow, every normal base", Fn::pow, 0.0, 0.0, true},
    {"pow -5/17, sub-region 1 Z", Fn::pow_minus, 0.01, 3.0, false},
    {"pow -5/17, every normal base", Fn::pow_minus, 0.0, 0.0, true},
    {"pow 0.3, Z", Fn::pow_general, 0.01, 3.0, false},
};

// A double of binary exponent e_lo..e_hi with a random mantissa, built from
// its bits.
inline double random_binade(int e_lo, int e_hi, std::mt19937_64& rng) {
    const auto e = static_cast<std::uint64_t>(
        e_lo + static_cast<int>(rng() % static_cast<std::uint64_t>(e_hi - e_lo + 1)) + 1023);
    const std::uint64_t u = (e << 52) | (rng() >> 12);
    double x;
    std::memcpy(&x, &u, sizeof x);
    return x;
}

inline double draw(const Range& r, std::mt19937_64& rng) {
    if (r.log_uniform) {
        return random_binade(-996, 996, rng); // 1e-300 .. 1e300
    }
    std::uniform_real_distribution<double> u(0.0, 1.0);
    return r.lo + u(rng) * (r.hi - r.lo);
}

} // namespace hydrix::test::vector_cases

#endif
