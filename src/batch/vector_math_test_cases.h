// The cases of the vector function tests (vector_math_test.cpp for AVX2,
// vector_math_avx512_test.cpp for AVX-512): the functions, the scalar
// function each lane must match, and the ranges of arguments drawn for them.
#ifndef HYDRIX_BATCH_VECTOR_MATH_TEST_CASES_H
#define HYDRIX_BATCH_VECTOR_MATH_TEST_CASES_H

#include "batch/lanes_scalar.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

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

// The hard cases of the correctly rounded functions (tests/rounding/
// hard_cases.txt, the file HYDRIX_ROUNDING_CASES names: arguments whose
// values lie within a small fraction of an ulp of a rounding midpoint, the
// exact cases of 10^x and the ends of the evaluation, each with its result
// by mpmath at 400 bits), for the functions a vector core evaluates: exp,
// 10^x, Z^(5/17) and Z^(-5/17) on their tables' path, and tau^1.256 on the
// general power's (no table of its own in the vector code).
struct HardCase {
    double x;
    std::uint64_t want;   // the correctly rounded result's bits
    std::string distance; // log2 ulps from a midpoint, "-" for a boundary
};
struct HardFunction {
    const char* name; // as the file names it
    Fn f;             // exp, ten_to, or a power of `exponent`
    double exponent;
};
inline const HardFunction hard_functions[] = {
    {"exp", Fn::exp, 0.0},
    {"ten_to", Fn::ten_to, 0.0},
    {"pow_5_17", Fn::pow, z_exp},
    {"pow_minus_5_17", Fn::pow_minus, -z_exp},
    {"pow_1_256", Fn::pow_general, 1.256},
};

// The file's cases of one function, in its order.
inline std::vector<HardCase> hard_cases(const char* name) {
    std::ifstream in(HYDRIX_ROUNDING_CASES);
    std::vector<HardCase> cases;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') {
            continue;
        }
        std::istringstream row(line);
        std::string function, x, y, distance;
        row >> function >> x >> y >> distance;
        if (function == name) {
            const std::uint64_t u = std::stoull(x, nullptr, 16);
            HardCase c;
            std::memcpy(&c.x, &u, sizeof c.x);
            c.want = std::stoull(y, nullptr, 16);
            c.distance = distance;
            cases.push_back(c);
        }
    }
    return cases;
}

// Case i + k of `cases` in lane k (k < 16; at least 16 cases): over
// i = 0..n-1 each case meets each lane position, beside the function's
// other cases, so that many lanes of a vector hand off at once.
inline void rotate(const std::vector<HardCase>& cases, std::size_t i, double (&x)[16],
                   const HardCase* (&c)[16]) {
    for (std::size_t k = 0; k < 16; ++k) {
        c[k] = &cases[(i + k) % cases.size()];
        x[k] = c[k]->x;
    }
}

// What lane k got wrong on case c (empty when it has the correctly rounded
// bits): the function, the argument, where, the bits got and wanted.
inline std::string misrounded(const char* name, const HardCase& c, const char* where, int k,
                              double got) {
    std::uint64_t u, g;
    std::memcpy(&u, &c.x, sizeof u);
    std::memcpy(&g, &got, sizeof g);
    if (g == c.want) {
        return "";
    }
    std::ostringstream m;
    m << name << "(" << c.x << " = 0x" << std::hex << u << "), " << where << " lane " << std::dec
      << k << ": 0x" << std::hex << g << ", correctly rounded 0x" << c.want << std::dec
      << " (log2 distance from a midpoint " << c.distance << ")";
    return m.str();
}

} // namespace hydrix::test::vector_cases

#endif
