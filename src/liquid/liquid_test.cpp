// Compressed liquid water: worked values, slopes against Richardson-extrapolated
// central differences, the identity dh/dp = v - T dv/dT between the enthalpy
// and the density, the derivative request, the status conventions, and the
// states the sub-region 1 equations refuse.
#include "liquid/liquid.h"
#include "liquid/region1.h"

#include "bits.h"
#include "fd.h"
#include "saturation/saturation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

namespace {

using hydrix::liquid_density;
using hydrix::liquid_enthalpy;
using hydrix::liquid_viscosity;

// A NaN payload no arithmetic produces: an output preset with it and still
// carrying it afterwards was not written.
constexpr std::uint64_t kUntouched = hydrix::test::sentinel_bits;
using hydrix::test::bits;
double untouched() {
    return hydrix::test::sentinel();
}

enum class Routine { density, enthalpy, viscosity };

const char* name(Routine r) {
    switch (r) {
    case Routine::density:
        return "liquid_density";
    case Routine::enthalpy:
        return "liquid_enthalpy";
    case Routine::viscosity:
        return "liquid_viscosity";
    }
    return "?";
}

// One call with every output preset to the untouched pattern and ierr to 9.
struct Result {
    double out[3]; // value, pressure slope, temperature slope
    std::int32_t ierr;
    bool accepted() const { return ierr == 9; }
};

Result call(Routine r, double p, double tc, bool deriv) {
    Result res{{untouched(), untouched(), untouched()}, 9};
    switch (r) {
    case Routine::density:
        liquid_density(res.out[0], res.out[1], res.out[2], deriv, p, tc, res.ierr);
        break;
    case Routine::enthalpy:
        liquid_enthalpy(res.out[0], res.out[1], res.out[2], deriv, p, tc, res.ierr);
        break;
    case Routine::viscosity:
        liquid_viscosity(res.out[0], res.out[1], res.out[2], deriv, p, tc);
        break;
    }
    return res;
}

// The value alone, NaN where the routine refuses the state.
double value(Routine r, double p, double tc) {
    const Result res = call(r, p, tc, false);
    return res.accepted() ? res.out[0] : std::numeric_limits<double>::quiet_NaN();
}

// Half a unit in the third significant digit of a reference given to 3 digits.
double three_digit_tol(double ref) {
    return 0.5 * std::pow(10.0, std::floor(std::log10(std::fabs(ref))) - 2.0);
}

constexpr double MPa = 1e6;

// ---------------------------------------------------------------- worked values

struct Worked {
    const char* source;
    Routine routine;
    int output; // 0 value, 1 pressure slope, 2 temperature slope
    double p;   // Pa
    double tc;  // °C
    double expected;
};

TEST(LiquidTest, WorkedValuesToThreeDigits) {
    const Worked rows[] = {
        {"rho, 20 °C 0.1 MPa", Routine::density, 0, 0.1 * MPa, 20.0, 998.0},
        {"drhodp, 20 °C 0.1 MPa", Routine::density, 1, 0.1 * MPa, 20.0, 4.55e-07},
        {"drhodt, 20 °C 0.1 MPa", Routine::density, 2, 0.1 * MPa, 20.0, -0.206},
        {"drhodt > 0 below the density maximum, 0 °C 0.1 MPa", Routine::density, 2, 0.1 * MPa, 0.0,
         0.0852},
        {"rho, 300 °C 20 MPa", Routine::density, 0, 20.0 * MPa, 300.0, 735.0},
        {"rho of a vapour state, accepted, 300 °C 0.1 MPa", Routine::density, 0, 0.1 * MPa, 300.0,
         690.0},
        {"h, 20 °C 0.1 MPa", Routine::enthalpy, 0, 0.1 * MPa, 20.0, 8.40e4},
        {"dhdp, 20 °C 0.1 MPa", Routine::enthalpy, 1, 0.1 * MPa, 20.0, 9.41e-04},
        {"dhdt, 20 °C 0.1 MPa", Routine::enthalpy, 2, 0.1 * MPa, 20.0, 4.18e3},
        {"h, 0 °C 0.1 MPa", Routine::enthalpy, 0, 0.1 * MPa, 0.0, 60.2},
        {"h, 100 °C 1 MPa", Routine::enthalpy, 0, 1.0 * MPa, 100.0, 4.20e5},
        {"dhdt, 100 °C 1 MPa", Routine::enthalpy, 2, 1.0 * MPa, 100.0, 4.21e3},
        {"h, 300 °C 20 MPa", Routine::enthalpy, 0, 20.0 * MPa, 300.0, 1.33e6},
        {"dhdp < 0, 300 °C 20 MPa", Routine::enthalpy, 1, 20.0 * MPa, 300.0, -7.05e-04},
        {"mu, 20 °C 0.1 MPa", Routine::viscosity, 0, 0.1 * MPa, 20.0, 1.00e-03},
        {"dmudp < 0 below 31.85 °C, 20 °C 0.1 MPa", Routine::viscosity, 1, 0.1 * MPa, 20.0,
         -1.24e-13},
        {"dmudt, 20 °C 0.1 MPa", Routine::viscosity, 2, 0.1 * MPa, 20.0, -2.44e-05},
        {"mu, 100 °C 1 MPa", Routine::viscosity, 0, 1.0 * MPa, 100.0, 2.79e-04},
        {"dmudp > 0 above 31.85 °C, 100 °C 1 MPa", Routine::viscosity, 1, 1.0 * MPa, 100.0,
         1.99e-13},
        {"mu, 31.85 °C 0.1 MPa", Routine::viscosity, 0, 0.1 * MPa, 31.85, 7.67e-04},
        {"mu where the density refuses, 350 °C 0.1 MPa", Routine::viscosity, 0, 0.1 * MPa, 350.0,
         7.43e-05},
    };
    for (const Worked& row : rows) {
        SCOPED_TRACE(std::string(name(row.routine)) + ": " + row.source);
        const Result res = call(row.routine, row.p, row.tc, true);
        EXPECT_EQ(res.ierr, 9);
        EXPECT_NEAR(res.out[row.output], row.expected, three_digit_tol(row.expected));
    }
    // Density maximum above 0 °C: just below 1000 kg/m³ there.
    const Result cold = call(Routine::density, 0.1 * MPa, 0.0, false);
    EXPECT_LT(cold.out[0], 1000.0);
    EXPECT_GT(cold.out[0], 999.0);
}

// ---------------------------------------------------------------- slopes

// Grid over 0..350 °C and 0.1..100 MPa, closer in temperature around the
// density maximum near 4 °C, where drhodt passes through zero.
const double kGridTc[] = {0.0,   2.0,   4.0,   6.0,   10.0,  25.0,  50.0,  75.0,  100.0, 125.0,
                          150.0, 175.0, 200.0, 225.0, 250.0, 275.0, 300.0, 325.0, 340.0, 350.0};
const double kGridP[] = {0.1 * MPa,  0.5 * MPa,   1.0 * MPa,  5.0 * MPa,  10.0 * MPa,
                         20.0 * MPa, 22.12 * MPa, 50.0 * MPa, 100.0 * MPa};
constexpr std::size_t kNTc = sizeof kGridTc / sizeof kGridTc[0];
constexpr std::size_t kNP = sizeof kGridP / sizeof kGridP[0];

constexpr double kStepT = 0.02; // K; Richardson error O(h^4) stays below 3e-8 relative
constexpr double kStepP = 1e4;  // Pa
constexpr double kSlopeTol = 1e-7;

// Every analytic slope against a central difference of the value the same
// routine returns. The comparison scale is the magnitude of the slope along the
// grid line through the state (the state and its two grid neighbours), so a
// slope that passes through zero (drhodt near 4 °C, dmudp at 31.85 °C, dhdp
// where it changes sign at high temperature) is judged against the size it has
// nearby rather than its vanishing local value.
TEST(LiquidTest, SlopesAgreeWithCentralDifferences) {
    for (Routine r : {Routine::density, Routine::enthalpy, Routine::viscosity}) {
        SCOPED_TRACE(name(r));
        // Analytic slopes on the grid; NaN where the state or one of the
        // difference points is refused.
        std::vector<double> sp(kNTc * kNP), st(kNTc * kNP), fp(kNTc * kNP), ft(kNTc * kNP);
        for (std::size_t i = 0; i < kNTc; ++i) {
            for (std::size_t j = 0; j < kNP; ++j) {
                const double tc = kGridTc[i];
                const double p = kGridP[j];
                const Result res = call(r, p, tc, true);
                const std::size_t k = i * kNP + j;
                fp[k] = hydrix::test::central_diff([&](double x) { return value(r, x, tc); }, p,
                                                   kStepP);
                ft[k] = hydrix::test::central_diff([&](double x) { return value(r, p, x); }, tc,
                                                   kStepT);
                const bool ok = res.accepted() && !std::isnan(fp[k]) && !std::isnan(ft[k]);
                sp[k] = ok ? res.out[1] : std::numeric_limits<double>::quiet_NaN();
                st[k] = ok ? res.out[2] : std::numeric_limits<double>::quiet_NaN();
                // S < 0 only in the vapour region near the top of the range.
                if (!ok) {
                    EXPECT_TRUE(tc >= 325.0 && p <= 10.0 * MPa)
                        << "refused at tc = " << tc << " °C, p = " << p << " Pa";
                }
            }
        }
        auto line_scale = [](const std::vector<double>& s, std::size_t k, std::size_t stride,
                             bool has_prev, bool has_next) {
            double m = std::fabs(s[k]);
            if (has_prev && !std::isnan(s[k - stride])) {
                m = std::fmax(m, std::fabs(s[k - stride]));
            }
            if (has_next && !std::isnan(s[k + stride])) {
                m = std::fmax(m, std::fabs(s[k + stride]));
            }
            return m;
        };
        for (std::size_t i = 0; i < kNTc; ++i) {
            for (std::size_t j = 0; j < kNP; ++j) {
                const std::size_t k = i * kNP + j;
                if (std::isnan(sp[k])) {
                    continue;
                }
                SCOPED_TRACE(testing::Message()
                             << "tc = " << kGridTc[i] << " °C, p = " << kGridP[j] << " Pa");
                const double scale_p = line_scale(sp, k, 1, j > 0, j + 1 < kNP);
                const double scale_t = line_scale(st, k, kNP, i > 0, i + 1 < kNTc);
                EXPECT_LE(hydrix::test::rel_diff(sp[k], fp[k], scale_p), kSlopeTol)
                    << "pressure slope " << sp[k] << " vs difference " << fp[k];
                EXPECT_LE(hydrix::test::rel_diff(st[k], ft[k], scale_t), kSlopeTol)
                    << "temperature slope " << st[k] << " vs difference " << ft[k];
            }
        }
    }
}

// Enthalpy and volume come from one Gibbs function, so at constant temperature
// dh/dp = v - T (dv/dT)_p, with v = 1/rho and dv/dT = -drhodt/rho^2. Both sides
// agree to rounding (measured: 1.5e-14 of v on this grid).
TEST(LiquidTest, EnthalpyPressureSlopeMatchesVolume) {
    constexpr double kIdentityTol = 1e-13; // relative to v
    for (double tc : kGridTc) {
        for (double p : kGridP) {
            const Result rho = call(Routine::density, p, tc, true);
            const Result h = call(Routine::enthalpy, p, tc, true);
            if (!rho.accepted() || !h.accepted()) {
                continue;
            }
            SCOPED_TRACE(testing::Message() << "tc = " << tc << " °C, p = " << p << " Pa");
            const double v = 1.0 / rho.out[0];
            const double dvdt = -rho.out[2] * v * v;
            const double T = tc + 273.15;
            EXPECT_LE(hydrix::test::rel_diff(h.out[1], v - T * dvdt, v), kIdentityTol)
                << "dhdp " << h.out[1] << " vs v - T dv/dT " << v - T * dvdt;
        }
    }
}

// ---------------------------------------------------------------- flag and status

// Without the request the slope outputs keep their bits, the value is the one
// the request would give, and a successful call keeps the caller's ierr.
TEST(LiquidTest, FlagAndStatusOnAcceptedStates) {
    const struct {
        double p;
        double tc;
    } states[] = {{0.1 * MPa, 20.0}, {20.0 * MPa, 300.0}, {100.0 * MPa, 0.0}, {0.1 * MPa, 300.0}};
    for (Routine r : {Routine::density, Routine::enthalpy, Routine::viscosity}) {
        for (const auto& s : states) {
            SCOPED_TRACE(testing::Message()
                         << name(r) << " at tc = " << s.tc << " °C, p = " << s.p << " Pa");
            const Result with = call(r, s.p, s.tc, true);
            const Result without = call(r, s.p, s.tc, false);
            EXPECT_EQ(with.ierr, 9);
            EXPECT_EQ(without.ierr, 9);
            EXPECT_TRUE(std::isfinite(with.out[0]));
            EXPECT_TRUE(std::isfinite(with.out[1]));
            EXPECT_TRUE(std::isfinite(with.out[2]));
            EXPECT_EQ(bits(without.out[0]), bits(with.out[0]));
            EXPECT_EQ(bits(without.out[1]), kUntouched);
            EXPECT_EQ(bits(without.out[2]), kUntouched);
        }
    }
}

// Refused states: ierr = 2 and no output written, with or without the slopes.
TEST(LiquidTest, RefusedStatesLeaveOutputsUntouched) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        const char* why;
        double p;
        double tc;
    } rows[] = {
        {"S < 0 at 350 °C 0.1 MPa", 0.1 * MPa, 350.0},
        {"Z < 0 at 500 °C 25 MPa", 25.0 * MPa, 500.0},
        {"Z < 0 at -92 °C 0.1 MPa", 0.1 * MPa, -92.0},
        {"Z is NaN at theta = 0", 0.1 * MPa, -273.15},
        {"p = NaN", nan, 20.0},
        {"tc = NaN", 0.1 * MPa, nan},
        {"p = +inf (passes both tests, gives NaN)", inf, 20.0},
        {"p = -inf", -inf, 20.0},
        {"tc = +inf", 0.1 * MPa, inf},
        {"tc = -inf", 0.1 * MPa, -inf},
    };
    for (Routine r : {Routine::density, Routine::enthalpy}) {
        for (const auto& row : rows) {
            for (bool deriv : {false, true}) {
                SCOPED_TRACE(testing::Message()
                             << name(r) << ": " << row.why << (deriv ? ", slopes" : ""));
                const Result res = call(r, row.p, row.tc, deriv);
                EXPECT_EQ(res.ierr, 2);
                for (double out : res.out) {
                    EXPECT_EQ(bits(out), kUntouched);
                }
            }
        }
    }
}

// The radicand test differs between the two routines: the density accepts
// S = 0, the enthalpy does not. At S = 0 only the density value exists: its
// slopes divide by sqrt(S), so with slopes requested the density refuses the
// state too (and so does the compressibility, which needs the pressure
// slope), rather than report an infinite slope under success. At a fixed
// temperature S grows with pressure
// through 2 a5 beta, so the root beta = (2 a4 theta - a3 Y^2)/(2 a5) gives a
// state with S = 0; the search below steps a few ulps around it until S,
// evaluated in the same order of operations as the routines, is exactly 0.
TEST(LiquidTest, RadicandZeroAcceptedByDensityValueOnly) {
    constexpr double a1 = 0.8438375405;
    constexpr double a2 = 0.0005362162162;
    constexpr double a3 = 1.72;
    constexpr double a4 = 0.07342278489;
    constexpr double a5 = 0.0497585887;
    auto radicand = [&](double p, double tc) {
        const double t = (tc + 273.15) / 647.3;
        const double it = 1.0 / t;
        const double it2 = it * it;
        const double it6 = it2 * it2 * it2;
        const double Y = 1.0 - a1 * (t * t) - a2 * it6;
        return a3 * Y * Y - 2.0 * a4 * t + 2.0 * a5 * (p / 22120000.0);
    };
    double p0 = 0.0;
    double tc0 = 0.0;
    for (double tc : {340.0, 350.0, 355.0, 360.0}) {
        const double t = (tc + 273.15) / 647.3;
        const double Y = 1.0 - a1 * t * t - a2 / (t * t * t * t * t * t);
        double p = (2.0 * a4 * t - a3 * Y * Y) / (2.0 * a5) * 22120000.0;
        for (int k = 0; k < 64; ++k) {
            p = std::nextafter(p, 0.0);
        }
        for (int k = 0; k < 128 && p0 == 0.0;
             ++k, p = std::nextafter(p, std::numeric_limits<double>::infinity())) {
            if (radicand(p, tc) == 0.0) {
                p0 = p;
                tc0 = tc;
            }
        }
        if (p0 != 0.0) {
            break;
        }
    }
    ASSERT_NE(p0, 0.0) << "no pressure with S exactly 0 found";
    SCOPED_TRACE(testing::Message() << "S = 0 at tc = " << tc0 << " °C, p = " << p0 << " Pa");

    const Result rho = call(Routine::density, p0, tc0, false);
    EXPECT_EQ(rho.ierr, 9);
    EXPECT_TRUE(std::isfinite(rho.out[0]) && rho.out[0] > 0.0);
    EXPECT_EQ(bits(rho.out[1]), kUntouched);
    EXPECT_EQ(bits(rho.out[2]), kUntouched);
    for (Routine r : {Routine::density, Routine::enthalpy}) {
        for (bool deriv : {false, true}) {
            if (r == Routine::density && !deriv) {
                continue; // the one accepted call, above
            }
            SCOPED_TRACE(testing::Message() << name(r) << (deriv ? ", slopes" : ""));
            const Result res = call(r, p0, tc0, deriv);
            EXPECT_EQ(res.ierr, 2);
            for (double out : res.out) {
                EXPECT_EQ(bits(out), kUntouched);
            }
        }
    }
    double kappa = 0.0;
    std::int32_t ierr = 9;
    hydrix::liquid_compressibility(kappa, p0, tc0, ierr);
    EXPECT_EQ(ierr, 2);
    EXPECT_TRUE(std::isnan(kappa));
    // One ulp lower in pressure S < 0, and the density refuses too.
    const Result below = call(Routine::density, std::nextafter(p0, 0.0), tc0, false);
    EXPECT_EQ(below.ierr, 2);
    EXPECT_EQ(bits(below.out[0]), kUntouched);
}

// ---------------------------------------------------------------- viscosity

// At 31.85 °C the factor (tc - 31.85) of the pressure correction is zero: the
// pressure slope is exactly 0 and the viscosity the same at every pressure.
TEST(LiquidTest, ViscosityPressureCorrectionVanishesAt3185) {
    const Result ref = call(Routine::viscosity, 0.1 * MPa, 31.85, true);
    for (double p : {0.0, 0.1 * MPa, 10.0 * MPa, 100.0 * MPa}) {
        SCOPED_TRACE(testing::Message() << "p = " << p << " Pa");
        const Result res = call(Routine::viscosity, p, 31.85, true);
        EXPECT_EQ(res.out[1], 0.0);
        EXPECT_EQ(bits(res.out[0]), bits(ref.out[0]));
    }
}

// At the saturation pressure the correction factor is 1 and mu is the
// temperature law alone, 2.414e-05 Pa s times 10^(247.8/(tc + 133.15)).
TEST(LiquidTest, ViscosityAtSaturationPressureIsTemperatureLaw) {
    constexpr double kPowerOfTenTol = 1e-14; // relative: a few ulps of 10^x
    for (double tc : {0.0, 20.0, 100.0, 200.0, 300.0, 350.0}) {
        SCOPED_TRACE(testing::Message() << "tc = " << tc << " °C");
        double psat = 0.0;
        double unused = 0.0;
        hydrix::saturation_pressure(psat, unused, false, tc);
        const double mu0 = 2.414e-05 * std::pow(10.0, 247.8 / (tc + 133.15));
        const Result res = call(Routine::viscosity, psat, tc, false);
        EXPECT_LE(hydrix::test::rel_diff(res.out[0], mu0, mu0), kPowerOfTenTol);
    }
}

// The enthalpy's temperature polynomial, summed about theta_0 from exact
// coefficient products, against the polynomial as the formulation writes it,
// A0 theta - sum (v - 2) Av theta^(v-1) with the library's double Av, and its
// theta-derivative, evaluated exactly (40-digit mpmath) at the theta of each
// temperature: within 4e-15 and 4e-14, a few ulps of the terms about theta_0
// (the constant one is 11). Summed in powers of theta with the products
// rounded to double, the value is off by up to some 1e-12.
TEST(LiquidTest, EnthalpyPolynomialAboutItsCentre) {
    namespace r1 = hydrix::region1;
    struct Row {
        double tc, value, slope;
    };
    const Row rows[] = {
        {0.0, 0.23670422169283296, 50.604093859210761},
        {0.01, 0.23748597184890493, 50.601281471380601},
        {4.0, 0.54605708705494828, 49.536895103162249},
        {25.0, 2.0808395290571347, 45.446033227034697},
        {100.0, 6.9647764155142229, 40.299763509255844},
        {200.0, 13.123933958185741, 40.00278409837324},
        {300.0, 19.473138155984863, 42.891964865148062},
        {340.0, 22.226485117856157, 46.94472399130001},
        {350.0, 22.966423195148806, 48.95375412349236},
    };
    for (const Row& r : rows) {
        const double t = (r.tc + r1::T0) / r1::Tc;
        const double u = t - r1::theta_0;
        double value = r1::eps_shifted.c[9], slope = r1::eps_shifted.d[8];
        for (int k = 8; k >= 0; --k) {
            value = value * u + r1::eps_shifted.c[k];
        }
        for (int k = 7; k >= 0; --k) {
            slope = slope * u + r1::eps_shifted.d[k];
        }
        EXPECT_NEAR(value, r.value, 4e-15) << r.tc;
        EXPECT_NEAR(slope, r.slope, 4e-14) << r.tc;
    }
}

} // namespace
