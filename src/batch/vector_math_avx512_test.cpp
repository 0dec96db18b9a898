// The vector exponential, ten to a power and real power of the AVX-512 array
// calls (vector_math_avx512.h, and the sixteen-lane functions of
// lanes_avx512.h) against the scalar functions of the library and against
// the four-lane functions of the AVX2 calls: every lane has the scalar bits;
// before any lane is handed to the scalar function, every lane has the value
// and the hand-off decision of the four-lane core bit for bit (the same
// algorithm and bands); special arguments and handed-off lanes in every
// position of eight and sixteen lanes come out as the scalar function gives
// them. Compiled for AVX-512 (this test alone also compiles the four-lane
// functions for it, to compare the two); skipped on a processor without
// AVX-512F, DQ and VL.
#include "batch/lanes_avx512.h"
#include "batch/lanes_scalar.h"
#include "batch/vector_math_avx2.h"
#include "batch/vector_math_avx512.h"
#include "batch/vector_math_test_cases.h"

#include "bits.h"

#include <gtest/gtest.h>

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
namespace z = hydrix::avx512;
namespace vm = hydrix::vector_math;
using namespace hydrix::test::vector_cases;
using L16 = hydrix::Lanes<z::v16>;

bool have_avx512() {
    return __builtin_cpu_supports("avx512f") != 0 && __builtin_cpu_supports("avx512dq") != 0 &&
           __builtin_cpu_supports("avx512vl") != 0 && __builtin_cpu_supports("fma") != 0;
}
#define SKIP_WITHOUT_AVX512()                                                                      \
    if (!have_avx512()) {                                                                          \
        GTEST_SKIP() << "no AVX-512F, DQ and VL on this processor";                                \
    }

z::f8 load8(const double* a) {
    return _mm512_loadu_pd(a);
}

// f over eight lanes or sixteen, into y (e: the power's exponent).
void vector8(Fn f, double e, const double* x, double* y) {
    const z::f8 v = load8(x);
    z::f8 r;
    switch (f) {
    case Fn::exp:
        r = z::exp(v);
        break;
    case Fn::ten_to:
        r = z::ten_to(v);
        break;
    default:
        r = z::pow(v, e);
        break;
    }
    _mm512_storeu_pd(y, r);
}
void vector16(Fn f, double e, const double* x, double* y) {
    const z::v16 v{{load8(x)}, {load8(x + 8)}};
    z::v16 r;
    switch (f) {
    case Fn::exp:
        r = L16::exp(v);
        break;
    case Fn::ten_to:
        r = L16::ten_to(v);
        break;
    default:
        r = L16::pow(v, e);
        break;
    }
    _mm512_storeu_pd(y, r.lo.v);
    _mm512_storeu_pd(y + 8, r.hi.v);
}

// f over `lanes` (8 or 16) lanes at once against the scalar function lane by
// lane: the number of lanes that differ (NaN equal to NaN).
long differing(int lanes, Fn f, const double* x, const char* what) {
    double y[16];
    (lanes == 8 ? vector8 : vector16)(f, exponent_of(f), x, y);
    long differ = 0;
    for (int k = 0; k < lanes; ++k) {
        const double want = scalar(f, x[k]);
        if (bits(y[k]) != bits(want) && !(std::isnan(y[k]) && std::isnan(want)) && ++differ <= 3) {
            ADD_FAILURE() << what << ", " << lanes << " lanes, lane " << k << ": x = " << x[k]
                          << " gives " << y[k] << ", the scalar function " << want;
        }
    }
    return differ;
}

// The core of f before the hand-off, eight lanes: values into y, and the
// lanes to be handed off as a bit mask; and the same from the four-lane core.
// With `general`, a power on the general path whatever its exponent e.
unsigned core8(Fn f, double e, const double* x, double* y, bool general = false) {
    z::k8 redo = 0;
    const z::f8 v = load8(x);
    z::f8 r;
    switch (f) {
    case Fn::exp:
        r = z::exp_lanes(v, redo);
        break;
    case Fn::ten_to:
        r = z::ten_to_core(v, redo);
        break;
    default:
        r = general ? z::pow_core(v, e, redo) : z::pow_any_core(v, e, redo);
        break;
    }
    _mm512_storeu_pd(y, r);
    return redo;
}
unsigned core4(Fn f, double e, const double* x, double* y, bool general = false) {
    unsigned mask = 0;
    for (int h = 0; h < 2; ++h) {
        const vm::d4 v{x[4 * h], x[4 * h + 1], x[4 * h + 2], x[4 * h + 3]};
        vm::m4 redo;
        vm::d4 r;
        switch (f) {
        case Fn::exp:
            r = vm::exp_core(v, vm::splat(0.0), vm::splat(vm::exp_window), redo);
            redo |= vm::outside(v, 708.0);
            break;
        case Fn::ten_to:
            r = vm::ten_to_core(v, redo);
            break;
        default:
            r = general ? vm::pow_core(v, e, redo) : vm::pow_any_core(v, e, redo);
            break;
        }
        for (int k = 0; k < 4; ++k) {
            y[4 * h + k] = r[k];
            mask |= redo[k] != 0 ? 1u << (4 * h + k) : 0u;
        }
    }
    return mask;
}

TEST(VectorMathAvx512, EveryLaneHasTheScalarBitsAndTheFourLaneCoresValue) {
    SKIP_WITHOUT_AVX512();
    std::mt19937_64 rng(14);
    for (const Range& r : ranges) {
        long differ = 0, core_differ = 0;
        double x[16];
        for (int i = 0; i < 60000; ++i) {
            for (double& v : x) {
                v = draw(r, rng);
            }
            differ += differing(8, r.f, x, r.what) + differing(16, r.f, x, r.what);
            // Before the hand-off: the four-lane core's decision, and its
            // value in every lane it keeps.
            double y8[8], y4[8];
            const unsigned redo8 = core8(r.f, exponent_of(r.f), x, y8),
                           redo4 = core4(r.f, exponent_of(r.f), x, y4);
            unsigned odd = redo8 ^ redo4;
            for (int k = 0; k < 8; ++k) {
                odd |= (redo8 >> k & 1u) == 0 && bits(y8[k]) != bits(y4[k]) ? 1u << k : 0u;
            }
            if (odd != 0 && ++core_differ <= 3) {
                const int k = __builtin_ctz(odd);
                ADD_FAILURE() << r.what << ": x = " << x[k] << " core " << y8[k] << " (hand-offs "
                              << redo8 << "), four-lane core " << y4[k] << " (" << redo4 << ")";
            }
        }
        EXPECT_EQ(differ, 0) << r.what;
        EXPECT_EQ(core_differ, 0) << r.what;
    }
}

TEST(VectorMathAvx512, SpecialArgumentsTakeTheScalarPath) {
    SKIP_WITHOUT_AVX512();
    constexpr double inf = std::numeric_limits<double>::infinity();
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    constexpr double tiny = std::numeric_limits<double>::denorm_min();
    const double cases[] = {nan,    inf,      -inf,    0.0,    -0.0,  1.0,    -1.0,   tiny,
                            1e-310, 709.78,   709.79,  -745.1, -746,  708.0,  -708.0, 1e300,
                            -1e300, 2.0e-300, 4.9e300, 307.6,  308.3, -323.3, -324.5};
    for (Fn f : {Fn::exp, Fn::ten_to, Fn::pow, Fn::pow_minus, Fn::pow_general}) {
        for (double c : cases) {
            // The special value in each lane position, beside ordinary ones.
            for (int k = 0; k < 16; ++k) {
                double x[16];
                for (int i = 0; i < 16; ++i) {
                    x[i] = 0.5 + 0.1 * i;
                }
                x[k] = c;
                if (k < 8) {
                    EXPECT_EQ(differing(8, f, x, "special"), 0);
                }
                EXPECT_EQ(differing(16, f, x, "special"), 0);
            }
        }
    }
}

// Z^(5/17) and Z^(-5/17) at the ends of their tables' range, binades and
// mantissa intervals (the first and last base of an interval, one ulp either
// side): every lane as the scalar power, handed off exactly outside the
// range, and as the four-lane core decides.
TEST(VectorMathAvx512, FixedExponentPathAtTheEdgesOfItsTables) {
    SKIP_WITHOUT_AVX512();
    std::vector<double> edges;
    for (int b = -4; b <= 1; ++b) {
        for (int j = 0; j <= 128; j += 1) {
            const double x = std::ldexp(1.0 + j / 128.0, b);
            edges.push_back(x);
            edges.push_back(std::nextafter(x, 0.0));
            edges.push_back(std::nextafter(x, 4.0));
        }
    }
    for (Fn f : {Fn::pow, Fn::pow_minus}) {
        for (std::size_t i = 0; i + 8 <= edges.size(); i += 8) {
            const double* x = &edges[i];
            double y8[8], y4[8];
            const unsigned redo8 = core8(f, exponent_of(f), x, y8),
                           redo4 = core4(f, exponent_of(f), x, y4);
            EXPECT_EQ(redo8, redo4) << "at " << x[0];
            for (int k = 0; k < 8; ++k) {
                const bool inside = x[k] >= 0.125 && x[k] < 2.0;
                EXPECT_TRUE(inside || (redo8 >> k & 1u) != 0) << x[k] << " not handed off";
            }
            EXPECT_EQ(differing(8, f, x, "table edge"), 0);
        }
    }
}

// Arguments whose values lie near a rounding midpoint, so that they are
// handed to the scalar function, in every lane position of eight and sixteen
// lanes, alone, in both halves at once and in every lane: each lane has the
// scalar bits, the handed-off ones and their neighbours.
TEST(VectorMathAvx512, HandedOffLanesInEveryPosition) {
    SKIP_WITHOUT_AVX512();
    std::mt19937_64 rng(23);
    for (const Range& r : ranges) {
        std::vector<double> near, far;
        while (near.size() < 16 || far.size() < 16) {
            double x[8], y[8];
            for (double& v : x) {
                v = draw(r, rng);
            }
            const unsigned redo = core8(r.f, exponent_of(r.f), x, y);
            for (int k = 0; k < 8; ++k) {
                ((redo >> k & 1u) != 0 ? near : far).push_back(x[k]);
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
            differ += differing(8, r.f, one, r.what) + differing(16, r.f, one, r.what);
            differ += differing(16, r.f, two, r.what);
        }
        differ += differing(8, r.f, near.data(), r.what) + differing(16, r.f, near.data(), r.what);
        EXPECT_EQ(differ, 0) << r.what;
    }
}

// The hard cases of the correctly rounded functions (vector_math_test_cases.h:
// hard_functions) through the functions as the arrays call them. Every hard
// case in every lane position of eight and sixteen lanes, beside
// the function's other hard cases (case i + k in lane k, for every i: each
// case meets each position, and many lanes of a vector hand off at once):
// the result after the hand-off has mpmath's bits; before it, every lane
// the eight-lane core keeps has them on its own (the hand-off must not be
// what makes a lane right), and the core hands off the lanes the four-lane
// core does, with its values. The general power's core takes the fixed
// exponents' cases too: it evaluates any exponent.
TEST(VectorMathAvx512, HardCasesInEveryLanePosition) {
    SKIP_WITHOUT_AVX512();
    for (const HardFunction& h : hard_functions) {
        const std::vector<HardCase> cases = hard_cases(h.name);
        ASSERT_GE(cases.size(), 16u) << h.name;
        const std::size_t n = cases.size();
        const bool has_general = h.f != Fn::exp && h.f != Fn::ten_to;
        long wrong = 0, unlike = 0, kept = 0, kept_general = 0;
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
            double y8[8], y16[16];
            vector8(h.f, h.exponent, x, y8);
            vector16(h.f, h.exponent, x, y16);
            for (int k = 0; k < 16; ++k) {
                if (k < 8) {
                    check("8 lanes,", k, *c[k], y8[k]);
                }
                check("16 lanes,", k, *c[k], y16[k]);
            }
            for (bool general : {false, true}) {
                if (general && !has_general) {
                    continue;
                }
                double core[8], four[8];
                const unsigned redo = core8(h.f, h.exponent, x, core, general);
                const unsigned redo4 = core4(h.f, h.exponent, x, four, general);
                for (int k = 0; k < 8; ++k) {
                    if ((redo >> k & 1u) == 0) {
                        (general ? kept_general : kept) += 1;
                        check(general ? "general core, kept," : "core, kept,", k, *c[k], core[k]);
                    }
                    const bool same = (redo >> k & 1u) == (redo4 >> k & 1u) &&
                                      ((redo >> k & 1u) != 0 || bits(core[k]) == bits(four[k]));
                    if (!same && ++unlike <= 3) {
                        ADD_FAILURE() << std::hexfloat << h.name << "(" << c[k]->x << ")"
                                      << (general ? ", general core" : "") << ": " << core[k]
                                      << " (handed off " << (redo >> k & 1u) << "), four-lane core "
                                      << four[k] << " (" << (redo4 >> k & 1u) << ")";
                    }
                }
            }
        }
        std::printf("%-15s %3zu cases: %5.1f%% kept by the core", h.name, n,
                    100.0 * static_cast<double>(kept) / static_cast<double>(8 * n));
        if (has_general) {
            std::printf(", %5.1f%% by the general core",
                        100.0 * static_cast<double>(kept_general) / static_cast<double>(8 * n));
        }
        std::printf("\n");
        EXPECT_EQ(wrong, 0) << h.name;
        EXPECT_EQ(unlike, 0) << h.name;
    }
}

} // namespace
