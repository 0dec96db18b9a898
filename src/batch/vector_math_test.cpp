// The vector exponential, ten to a power and real power of the AVX2 array
// calls against the scalar functions of the library: over the arguments the
// formulations give them and far beyond, every lane has the scalar bits; the
// vector value alone (before the lanes near a rounding midpoint are handed to
// the scalar function) is within one ulp of it and rarely needs that hand-off;
// and special arguments take the scalar path. Compiled for AVX2 and FMA;
// skipped on a processor without them.
#include "batch/vector_math_avx2.h"
#include "numeric/ten_to.h"

#include "bits.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>

namespace {

using hydrix::test::bits;
using hydrix::vector_math::d4;
using hydrix::vector_math::m4;
namespace vm = hydrix::vector_math;

constexpr double z_exp = 5.0 / 17.0; // the real power of sub-region 1

bool have_avx2_fma() {
    return __builtin_cpu_supports("avx2") != 0 && __builtin_cpu_supports("fma") != 0;
}

double ulps_apart(double a, double b) {
    return std::fabs(a - b) / (std::nextafter(std::fabs(b), INFINITY) - std::fabs(b));
}

enum class Fn { exp, ten_to, pow };

double scalar(Fn f, double x) {
    switch (f) {
    case Fn::exp:
        return std::exp(x);
    case Fn::ten_to:
        return hydrix::ten_to(x);
    case Fn::pow:
        return std::pow(x, z_exp);
    }
    return 0.0;
}

d4 vector(Fn f, d4 x) {
    switch (f) {
    case Fn::exp:
        return vm::exp(x);
    case Fn::ten_to:
        return vm::ten_to(x);
    case Fn::pow:
        return vm::pow(x, z_exp);
    }
    return x;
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
const Range ranges[] = {
    {"exp, sub-region 2", Fn::exp, -0.55, 0.45, false},
    {"exp, saturation line", Fn::exp, -20.0, 1.0, false},
    {"exp, all finite results", Fn::exp, -708.0, 708.0, false},
    {"ten_to, liquid viscosity", Fn::ten_to, 0.3, 2.0, false},
    {"ten_to, wide", Fn::ten_to, -300.0, 300.0, false},
    {"pow, sub-region 1 Z", Fn::pow, 0.01, 3.0, false},
    {"pow, every normal base", Fn::pow, 1e-300, 1e300, true},
};

double draw(const Range& r, std::mt19937_64& rng) {
    std::uniform_real_distribution<double> u(0.0, 1.0);
    const double t = u(rng);
    return r.log_uniform ? std::exp(std::log(r.lo) + t * (std::log(r.hi) - std::log(r.lo)))
                         : r.lo + t * (r.hi - r.lo);
}

TEST(VectorMath, EveryLaneHasTheScalarBits) {
    if (!have_avx2_fma()) {
        GTEST_SKIP() << "no AVX2 and FMA";
    }
    std::mt19937_64 rng(14);
    for (const Range& r : ranges) {
        long differ = 0;
        for (int i = 0; i < 250000; ++i) {
            const d4 x{draw(r, rng), draw(r, rng), draw(r, rng), draw(r, rng)};
            const d4 y = vector(r.f, x);
            for (int k = 0; k < 4; ++k) {
                if (bits(y[k]) != bits(scalar(r.f, x[k])) && ++differ <= 5) {
                    ADD_FAILURE() << r.what << ": x = " << x[k] << " gives " << y[k]
                                  << ", the scalar function " << scalar(r.f, x[k]);
                }
            }
        }
        EXPECT_EQ(differ, 0) << r.what;
    }
}

// The vector value itself, before any lane is handed to the scalar function:
// within one ulp of the scalar result everywhere, equal to it almost always,
// and near a rounding midpoint (handed off) in few lanes. A fault in the
// tables or the polynomials would show here even though the hand-off could
// hide it from the test above.
TEST(VectorMath, FastPathIsAccurateAndRarelyHandsOff) {
    if (!have_avx2_fma()) {
        GTEST_SKIP() << "no AVX2 and FMA";
    }
    std::mt19937_64 rng(17);
    for (const Range& r : ranges) {
        if (r.f == Fn::ten_to) {
            continue; // the exponential of its product, tested as exp
        }
        long lanes = 0, same = 0, handed = 0;
        double worst = 0.0;
        for (int i = 0; i < 250000; ++i) {
            d4 x{draw(r, rng), draw(r, rng), draw(r, rng), draw(r, rng)};
            m4 near;
            d4 y;
            if (r.f == Fn::exp) {
                y = vm::exp_core(x, vm::splat(0.0), vm::splat(vm::exp_window), near);
            } else {
                y = vm::pow_core(x, z_exp, near);
            }
            for (int k = 0; k < 4; ++k) {
                const double want = scalar(r.f, x[k]);
                worst = std::max(worst, ulps_apart(y[k], want));
                same += bits(y[k]) == bits(want) ? 1 : 0;
                handed += near[k] != 0 ? 1 : 0;
                ++lanes;
            }
        }
        EXPECT_LE(worst, 1.0) << r.what;
        EXPECT_GT(static_cast<double>(same), static_cast<double>(lanes) * 0.998) << r.what;
        EXPECT_LT(static_cast<double>(handed), static_cast<double>(lanes) * 0.05) << r.what;
    }
}

TEST(VectorMath, SpecialArgumentsTakeTheScalarPath) {
    if (!have_avx2_fma()) {
        GTEST_SKIP() << "no AVX2 and FMA";
    }
    constexpr double inf = std::numeric_limits<double>::infinity();
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    constexpr double tiny = std::numeric_limits<double>::denorm_min();
    const double cases[] = {nan,    inf,      -inf,    0.0,    -0.0,  1.0,    -1.0,   tiny,
                            1e-310, 709.78,   709.79,  -745.1, -746,  708.0,  -708.0, 1e300,
                            -1e300, 2.0e-300, 4.9e300, 307.6,  308.3, -323.3, -324.5};
    for (Fn f : {Fn::exp, Fn::ten_to, Fn::pow}) {
        for (double c : cases) {
            // The special value in each lane position, beside ordinary ones.
            for (int k = 0; k < 4; ++k) {
                d4 x{0.5, 0.7, 1.1, 1.3};
                x[k] = c;
                const d4 y = vector(f, x);
                for (int i = 0; i < 4; ++i) {
                    const double want = scalar(f, x[i]);
                    EXPECT_TRUE(bits(y[i]) == bits(want) || (std::isnan(y[i]) && std::isnan(want)))
                        << "function " << static_cast<int>(f) << " at " << x[i] << ": " << y[i]
                        << ", the scalar function " << want;
                }
            }
        }
    }
}

} // namespace
