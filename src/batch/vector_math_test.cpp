// The vector exponential, ten to a power and real power of the AVX2 array
// calls against the scalar functions of the library (its correctly rounded
// exp, ten_to and powers, called as the lanes call them, from a file compiled
// without AVX2; tests/rounding checks those against mpmath): over the arguments the
// formulations give them and far beyond, every lane has the scalar bits; the
// vector value alone (before the lanes near a rounding midpoint are handed to
// the scalar function) is within one ulp of it and rarely needs that hand-off;
// and special arguments take the scalar path. Compiled for AVX2 and FMA;
// skipped on a processor without them.
#include "batch/lanes_scalar.h"
#include "batch/vector_math_avx2.h"
#include "batch/vector_math_test_cases.h"

#include "bits.h"

#include <gtest/gtest.h>
#include <quadmath.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

using hydrix::test::bits;
using hydrix::vector_math::d16;
using hydrix::vector_math::d4;
using hydrix::vector_math::d8;
using hydrix::vector_math::m4;
namespace vm = hydrix::vector_math;
using namespace hydrix::test::vector_cases;

bool have_avx2_fma() {
    return __builtin_cpu_supports("avx2") != 0 && __builtin_cpu_supports("fma") != 0;
}

// f in the lane type V, e the power's exponent.
template <class V> V vector(Fn f, V x, double e) {
    switch (f) {
    case Fn::exp:
        return vm::exp(x);
    case Fn::ten_to:
        return vm::ten_to(x);
    default:
        return vm::pow(x, e);
    }
}
template <class V> V vector(Fn f, V x) {
    return vector(f, x, exponent_of(f));
}

// The lane types as arrays of lanes, lane k of a pair's lo half first.
template <class V> constexpr int width = sizeof(V) / sizeof(double);
template <class V> V from(const double* a) {
    V v;
    std::memcpy(&v, a, sizeof v);
    return v;
}
template <class V> void to(V v, double* a) {
    std::memcpy(a, &v, sizeof v);
}

// f over n lanes at once, in the lane type V, against the scalar function
// lane by lane: the number of lanes that differ (NaN equal to NaN).
template <class V> long differing(Fn f, const double* x, const char* what) {
    double y[16];
    to(vector(f, from<V>(x)), y);
    long differ = 0;
    for (int k = 0; k < width<V>; ++k) {
        const double want = scalar(f, x[k]);
        if (bits(y[k]) != bits(want) && !(std::isnan(y[k]) && std::isnan(want)) && ++differ <= 3) {
            ADD_FAILURE() << what << ", " << width<V> << " lanes, lane " << k << ": x = " << x[k]
                          << " gives " << y[k] << ", the scalar function " << want;
        }
    }
    return differ;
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
        // Eight and sixteen lanes (two and four vectors, one hand-off for
        // each eight): the same bits, with handed-off lanes in every
        // position of both halves.
        double x[16];
        for (int i = 0; i < 20000; ++i) {
            for (double& v : x) {
                v = draw(r, rng);
            }
            differ += differing<d8>(r.f, x, r.what) + differing<d16>(r.f, x, r.what);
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
        long lanes = 0, same = 0, handed = 0;
        double worst = 0.0;
        for (int i = 0; i < 250000; ++i) {
            d4 x{draw(r, rng), draw(r, rng), draw(r, rng), draw(r, rng)};
            m4 near;
            d4 y;
            if (r.f == Fn::exp) {
                y = vm::exp_core(x, vm::splat(0.0), vm::splat(vm::exp_window), near);
            } else if (r.f == Fn::ten_to) {
                y = vm::ten_to_core(x, near);
            } else {
                y = vm::pow_core(x, exponent_of(r.f), near); // the general path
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

// The value each core forms before its last rounding, y + ey, against the
// exact value (113-bit arithmetic): the worst distance, in ulps of the
// result, within the error bound that the band around the rounding
// midpoints is built on. A term left out of the evaluation (T_lo r, the
// rounding of s, the correction's r^2 term) shows here as an error of
// 2^-12 to 2^-9 ulp, far beyond the bound, while the hand-off would let most
// lanes through with the scalar bits.
__extension__ typedef __float128 quad;

// |value - exact| in ulps of the double nearest the exact value (the smaller
// ulp, below a power of two).
double error_in_ulps(quad value, quad exact) {
    const double nearest = static_cast<double>(exact);
    const double ulp = std::fabs(nearest) - std::nextafter(std::fabs(nearest), 0.0);
    const quad d = value - exact;
    return static_cast<double>((d < 0 ? -d : d) / ulp);
}

template <class Exact> double worst_error(const vm::Unrounded& v, const d4& exact_of, Exact exact) {
    double worst = 0.0;
    for (int k = 0; k < 4; ++k) {
        // 2^-e times the exact value, e from the scale's exponent field
        const int e = static_cast<int>(static_cast<std::int64_t>(v.scale[k]) >> 52);
        const quad value = static_cast<quad>(v.y[k]) + static_cast<quad>(v.ey[k]);
        worst = std::max(worst, error_in_ulps(value, ldexpq(exact(exact_of[k]), -e)));
    }
    return worst;
}

TEST(VectorMath, ValueBeforeRoundingWithinTheBandsBound) {
    if (!have_avx2_fma()) {
        GTEST_SKIP() << "no AVX2 and FMA";
    }
    static_assert(vm::exp_bound < vm::exp_window && vm::fixed_bound < vm::fixed_window,
                  "each band covers its error bound");
    std::mt19937_64 rng(31);
    for (const Range& r : ranges) {
        if (r.f != Fn::exp && r.f != Fn::ten_to) {
            continue;
        }
        double worst = 0.0;
        for (int i = 0; i < 100000; ++i) {
            const d4 x{draw(r, rng), draw(r, rng), draw(r, rng), draw(r, rng)};
            if (r.f == Fn::exp) {
                worst = std::max(worst, worst_error(vm::exp_unrounded(x, vm::splat(0.0)), x,
                                                    [](double a) { return expq(a); }));
            } else {
                d4 y, c;
                vm::ten_to_argument(x, y, c);
                worst = std::max(worst, worst_error(vm::exp_unrounded(y, c), x, [](double a) {
                                     return expq(static_cast<quad>(a) * logq(10));
                                 }));
            }
        }
        EXPECT_LT(worst, vm::exp_bound) << r.what;
    }
    const auto fixed = [&](auto power, const char* what) {
        using P = decltype(power);
        double worst = 0.0;
        for (int i = 0; i < 100000; ++i) {
            const d4 x{random_binade(-3, 0, rng), random_binade(-3, 0, rng),
                       random_binade(-3, 0, rng), random_binade(-3, 0, rng)};
            vm::m4 inside;
            worst = std::max(worst, worst_error(vm::pow_fixed_unrounded<P>(x, inside), x,
                                                [](double a) { return powq(a, P::exponent); }));
        }
        EXPECT_LT(worst, vm::fixed_bound) << what;
    };
    fixed(vm::power_5_17{}, "Z^(5/17)");
    fixed(vm::power_minus_5_17{}, "Z^(-5/17)");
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
    for (Fn f : {Fn::exp, Fn::ten_to, Fn::pow, Fn::pow_minus, Fn::pow_general}) {
        for (double c : cases) {
            // The special value in each lane position, beside ordinary ones,
            // in four, eight and sixteen lanes.
            for (int k = 0; k < 16; ++k) {
                double x[16];
                for (int i = 0; i < 16; ++i) {
                    x[i] = 0.5 + 0.1 * i;
                }
                x[k] = c;
                if (k < 4) {
                    EXPECT_EQ(differing<d4>(f, x, "special"), 0);
                }
                if (k < 8) {
                    EXPECT_EQ(differing<d8>(f, x, "special"), 0);
                }
                EXPECT_EQ(differing<d16>(f, x, "special"), 0);
            }
        }
    }
}

// The fixed-exponent path of Z^(5/17) and Z^(-5/17) over its whole range
// [2^-3, 2), before the hand-off: within one ulp of the scalar pow, equal to
// it almost always, handed off in few lanes; and at the ends of the range,
// of its binades and of its mantissa intervals (first and last base of an
// interval, one ulp either side), every lane as the scalar pow, handed off
// exactly outside the range.
template <class P> void check_fixed_power(const char* what) {
    std::mt19937_64 rng(29);
    long lanes = 0, same = 0, handed = 0;
    double worst = 0.0;
    for (int i = 0; i < 250000; ++i) {
        const d4 x{random_binade(-3, 0, rng), random_binade(-3, 0, rng), random_binade(-3, 0, rng),
                   random_binade(-3, 0, rng)};
        m4 near;
        const d4 y = vm::pow_fixed_core<P>(x, near);
        for (int k = 0; k < 4; ++k) {
            const double want = hydrix::pow_lane(x[k], P::exponent);
            worst = std::max(worst, ulps_apart(y[k], want));
            same += bits(y[k]) == bits(want) ? 1 : 0;
            handed += near[k] != 0 ? 1 : 0;
            ++lanes;
        }
    }
    EXPECT_LE(worst, 1.0) << what;
    EXPECT_GT(static_cast<double>(same), static_cast<double>(lanes) * 0.998) << what;
    EXPECT_LT(static_cast<double>(handed), static_cast<double>(lanes) * 0.05) << what;

    std::vector<double> edges;
    for (int b = -4; b <= 1; ++b) {
        for (int j = 0; j <= 128; j += 1) {
            const double x = std::ldexp(1.0 + j / 128.0, b);
            edges.push_back(x);
            edges.push_back(std::nextafter(x, 0.0));
            edges.push_back(std::nextafter(x, 4.0));
        }
    }
    for (std::size_t i = 0; i + 4 <= edges.size(); i += 4) {
        const d4 x{edges[i], edges[i + 1], edges[i + 2], edges[i + 3]};
        m4 near;
        vm::pow_fixed_core<P>(x, near);
        const d4 y = vm::pow(x, P::exponent);
        for (int k = 0; k < 4; ++k) {
            const bool inside = x[k] >= 0.125 && x[k] < 2.0;
            EXPECT_TRUE(inside || near[k] != 0) << what << ": " << x[k] << " not handed off";
            EXPECT_EQ(bits(y[k]), bits(hydrix::pow_lane(x[k], P::exponent)))
                << what << " at " << x[k];
        }
    }
}

TEST(VectorMath, FixedExponentPathOverItsRangeAndAtItsEdges) {
    if (!have_avx2_fma()) {
        GTEST_SKIP() << "no AVX2 and FMA";
    }
    static_assert(vm::power_5_17::exponent == z_exp, "the table of sub-region 1's exponent");
    static_assert(vm::power_minus_5_17::exponent == -z_exp, "and of its negative");
    check_fixed_power<vm::power_5_17>("Z^(5/17)");
    check_fixed_power<vm::power_minus_5_17>("Z^(-5/17)");
}

// Arguments whose values lie near a rounding midpoint, so that they are
// handed to the scalar function, in every lane position of eight and sixteen
// lanes, alone, in both halves at once and in every lane: each lane has the
// scalar bits, the handed-off ones and their neighbours.
TEST(VectorMath, HandedOffLanesInEveryPosition) {
    if (!have_avx2_fma()) {
        GTEST_SKIP() << "no AVX2 and FMA";
    }
    std::mt19937_64 rng(23);
    for (const Range& r : ranges) {
        std::vector<double> near, far;
        while (near.size() < 16 || far.size() < 16) {
            const d4 x{draw(r, rng), draw(r, rng), draw(r, rng), draw(r, rng)};
            m4 handed;
            if (r.f == Fn::exp) {
                vm::exp_core(x, vm::splat(0.0), vm::splat(vm::exp_window), handed);
            } else if (r.f == Fn::ten_to) {
                vm::ten_to_core(x, handed);
            } else {
                vm::pow_any_core(x, exponent_of(r.f), handed);
            }
            for (int k = 0; k < 4; ++k) {
                (handed[k] != 0 ? near : far).push_back(x[k]);
            }
        }
        long differ = 0;
        for (int k = 0; k < 16; ++k) {
            double one[16], two[16];
            for (int i = 0; i < 16; ++i) {
                one[i] = two[i] = far[i];
            }
            one[k] = near[k];
            two[k % 8] = near[k];
            two[8 + (k * 5) % 8] = near[15 - k];
            differ += differing<d8>(r.f, one, r.what) + differing<d16>(r.f, one, r.what);
            differ += differing<d16>(r.f, two, r.what);
        }
        differ +=
            differing<d8>(r.f, near.data(), r.what) + differing<d16>(r.f, near.data(), r.what);
        EXPECT_EQ(differ, 0) << r.what;
    }
}

// The hard cases of the correctly rounded functions (vector_math_test_cases.h:
// hard_functions). The core of f before the hand-off (the lanes left to the
// scalar function in `redo`), as the arrays' functions call it; with
// `general`, a power on the general path whatever its exponent e.
d4 core(Fn f, double e, d4 x, m4& redo, bool general) {
    switch (f) {
    case Fn::exp: {
        const d4 y = vm::exp_core(x, vm::splat(0.0), vm::splat(vm::exp_window), redo);
        redo |= vm::outside(x, 708.0);
        return y;
    }
    case Fn::ten_to:
        return vm::ten_to_core(x, redo);
    default:
        return general ? vm::pow_core(x, e, redo) : vm::pow_any_core(x, e, redo);
    }
}

// Every hard case in every lane position of four, eight and sixteen lanes,
// beside the function's other hard cases (case i + k in lane k, for every
// i: each case meets each position, and many lanes of a vector hand off at
// once): the result after the hand-off has mpmath's bits; and in four lanes
// before it, every lane the core keeps has them on its own (the hand-off
// must not be what makes a lane right). The general power's core takes the
// fixed exponents' cases too: it evaluates any exponent.
TEST(VectorMath, HardCasesInEveryLanePosition) {
    if (!have_avx2_fma()) {
        GTEST_SKIP() << "no AVX2 and FMA";
    }
    for (const HardFunction& h : hard_functions) {
        const std::vector<HardCase> cases = hard_cases(h.name);
        ASSERT_GE(cases.size(), 16u) << h.name;
        const std::size_t n = cases.size();
        const bool has_general = h.f != Fn::exp && h.f != Fn::ten_to;
        long wrong = 0, kept = 0, kept_general = 0;
        const auto check = [&](const char* where, int k, const HardCase& c, double got) {
            const std::string m = misrounded(h.name, c, where, k, got);
            if (!m.empty() && ++wrong <= 5) {
                ADD_FAILURE() << m;
            }
        };
        for (std::size_t i = 0; i < n; ++i) {
            double x[16];
            const HardCase* c[16];
            rotate(cases, i, x, c);
            double y4[4], y8[8], y16[16];
            to(vector(h.f, from<d4>(x), h.exponent), y4);
            to(vector(h.f, from<d8>(x), h.exponent), y8);
            to(vector(h.f, from<d16>(x), h.exponent), y16);
            for (int k = 0; k < 16; ++k) {
                if (k < 4) {
                    check("4 lanes,", k, *c[k], y4[k]);
                }
                if (k < 8) {
                    check("8 lanes,", k, *c[k], y8[k]);
                }
                check("16 lanes,", k, *c[k], y16[k]);
            }
            for (bool general : {false, true}) {
                if (general && !has_general) {
                    continue;
                }
                m4 redo;
                const d4 y = core(h.f, h.exponent, from<d4>(x), redo, general);
                for (int k = 0; k < 4; ++k) {
                    if (redo[k] == 0) {
                        (general ? kept_general : kept) += 1;
                        check(general ? "general core, kept," : "core, kept,", k, *c[k], y[k]);
                    }
                }
            }
        }
        std::printf("%-15s %3zu cases: %5.1f%% kept by the core", h.name, n,
                    100.0 * static_cast<double>(kept) / static_cast<double>(4 * n));
        if (has_general) {
            std::printf(", %5.1f%% by the general core",
                        100.0 * static_cast<double>(kept_general) / static_cast<double>(4 * n));
        }
        std::printf("\n");
        EXPECT_EQ(wrong, 0) << h.name;
    }
}

} // namespace
