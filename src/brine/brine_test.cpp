// Brine: salinity conversion, Haas (1976) vapour pressure, Haas (1970)
// density, and the range tests of the brine liquid density.
#include "brine/brine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "bits.h"
#include "fd.h"
#include "liquid/liquid.h"
#include "saturation/saturation.h"

namespace {

using hydrix::test::rel_diff;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// Values evaluated offline from the published formulas in 40-digit
// arithmetic: they agree with a double evaluation to a few ulps.
constexpr double kOffline = 1e-13;

// The apparent molal volume backed out of a density loses about two digits
// to the difference of solution and water volumes.
constexpr double kBackedOut = 1e-12;

// Half a unit in the last of `digits` significant digits of a worked value.
double worked_tol(double ref, int digits) {
    return 0.5 * std::pow(10.0, std::floor(std::log10(std::fabs(ref))) - (digits - 1));
}

using hydrix::test::bits;
using hydrix::test::sentinel;

double molality_of(double wtpct) {
    double m = -1.0;
    hydrix::wtpct_to_molality(wtpct, m);
    return m;
}

// The vapour-pressure path of the library: conversion, then Haas (1976).
double brine_psat(double wtpct, double tc) {
    double psat = sentinel();
    hydrix::brine_vapour_pressure(molality_of(wtpct), psat, tc);
    return psat;
}

double pure_psat(double tc) {
    double psat = 0.0;
    double slope = 0.0;
    hydrix::saturation_pressure(psat, slope, false, tc);
    return psat;
}

// Pure-water density; status 0 expected at every state used here.
double pure_rho(double p, double tc) {
    double rho = 0.0;
    double d1 = 0.0;
    double d2 = 0.0;
    std::int32_t status = 0;
    hydrix::liquid_density(rho, d1, d2, false, p, tc, status);
    EXPECT_EQ(status, 0) << "pure-water density at p=" << p << " tc=" << tc;
    return rho;
}

struct DensityCall {
    double rho;
    std::int32_t ierr;
};

DensityCall brine_rho(double wtpct, double p, double tc) {
    DensityCall r{sentinel(), -77};
    hydrix::brine_liquid_density(wtpct, r.rho, p, tc, r.ierr);
    return r;
}

// ---------------------------------------------------------------- conversion

TEST(WtpctToMolality, WorkedAndOfflineValues) {
    struct Row {
        const char* source;
        double wtpct;
        double worked;  // rounded worked value
        int digits;     // its significant digits
        double offline; // 40-digit evaluation of wtpct/((100 - wtpct) 0.05844)
    };
    const Row rows[] = {
        {"worked: 10 wt%", 10.0, 1.90, 3, 1.901285268841737},
        {"worked: 20 wt%", 20.0, 4.28, 3, 4.2778918548939083},
        {"worked: 25 wt%", 25.0, 5.70, 3, 5.703855806525211},
        {"worked: 29.9038 wt% passes 7.3", 29.9038, 7.29998, 6, 7.2999804525995106},
        {"worked: 29.9039 wt% fails 7.3", 29.9039, 7.30002, 6, 7.30001527842844},
        {"worked: 29.903856 wt% is 7.3", 29.903856, 7.3, 8, 7.2999999550514692},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.source);
        const double m = molality_of(r.wtpct);
        EXPECT_NEAR(m, r.worked, worked_tol(r.worked, r.digits));
        EXPECT_LE(rel_diff(m, r.offline, r.offline), kOffline) << "m = " << m;
    }
    // The double nearest 29.903856129 wt% converts to 7.3 exactly, the upper
    // end of the density's range.
    EXPECT_EQ(molality_of(29.903856129066629), 7.3);
}

TEST(WtpctToMolality, OutsideZeroToHundredIsNoSaltAndEndsAsIeeeGives) {
    const double no_salt[] = {0.0, -0.0, -1e-300, -5.0, -kInf, 100.0001, 1e300, kInf};
    for (double w : no_salt) {
        SCOPED_TRACE(w);
        EXPECT_EQ(molality_of(w), 0.0);
    }
    EXPECT_EQ(molality_of(100.0), kInf); // divisor zero
    EXPECT_TRUE(std::isnan(molality_of(kNaN)));
}

// ------------------------------------------------------------ vapour pressure

TEST(BrineVapourPressure, WorkedAndOfflineValues) {
    struct Row {
        const char* source;
        double wtpct, tc;
        double psat_worked; // Pa, 3 digits
        double t0_offline;  // °C, 40-digit evaluation of Haas (1976)
    };
    const Row rows[] = {
        {"worked: 10 wt%, 100 C (t0 98.1)", 10.0, 100.0, 9.47e4, 98.104133184987351},
        {"worked: 20 wt%, 150 C (t0 144)", 20.0, 150.0, 4.03e5, 143.90056648973289},
        {"worked: 25 wt%, 300 C (t0 285)", 25.0, 300.0, 6.87e6, 284.55917000296477},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.source);
        const double psat = brine_psat(r.wtpct, r.tc);
        EXPECT_NEAR(psat, r.psat_worked, worked_tol(r.psat_worked, 3));
        // The brine boils where pure water does at t0, below tc.
        const double at_t0 = pure_psat(r.t0_offline);
        EXPECT_LE(rel_diff(psat, at_t0, at_t0), kOffline) << "psat = " << psat;
        EXPECT_LT(psat, pure_psat(r.tc));
    }
}

// The equivalent pure-water temperature of Haas (1976) in long double
// (64-bit significand on x86, 11 bits beyond the library's doubles), as the
// equation stands: T0 = exp(ln T/(A + B T)).
double t0_extended(double m, double tc) {
    const long double M = m;
    const long double T = static_cast<long double>(tc) + 273.15L;
    const long double A = 1.0L + M * (5.93582e-06L + M * (-5.19386e-05L + M * 1.23156e-05L));
    const long double B =
        M * (1.1542e-06L +
             M * (1.41254e-07L + M * (-1.92476e-08L + M * (-1.70717e-09L + M * 1.0539e-10L))));
    return static_cast<double>(std::exp(std::log(T) / (A + B * T)) - 273.15L);
}

// Across the range of the correlation the library's path (T0 = T exp(z) with
// a polynomial expm1 of the small z) gives the pure-water pressure at the
// equation's t0 to a few ulps of psat; and past the polynomial's range
// (z < -1/16, molalities of tens) it goes on with the equation as it stands,
// without a step where it changes over.
TEST(BrineVapourPressure, IsThePureWaterPressureAtTheEquationsTemperature) {
    for (double m : {1e-6, 0.05, 0.5, 1.9, 4.1, 6.0, 7.3}) {
        for (double tc = 0.0; tc <= 370.0; tc += 18.5) {
            SCOPED_TRACE(testing::Message() << "m " << m << ", tc " << tc);
            double psat = 0.0;
            hydrix::brine_vapour_pressure(m, psat, tc);
            const double at_t0 = pure_psat(t0_extended(m, tc));
            EXPECT_LE(rel_diff(psat, at_t0, at_t0), 2e-14) << "psat = " << psat;
        }
    }
    // z = -s ln T/(1 + s) passes -1/16 near 12.2 mol/kg at 200 °C: the psat
    // on either side of it follow the molality smoothly.
    double prev = 0.0;
    double prev_step = 0.0;
    for (double m = 10.0; m <= 14.5; m += 0.125) {
        SCOPED_TRACE(testing::Message() << "m " << m);
        double psat = 0.0;
        hydrix::brine_vapour_pressure(m, psat, 200.0);
        const double at_t0 = pure_psat(t0_extended(m, 200.0));
        EXPECT_LE(rel_diff(psat, at_t0, at_t0), 2e-14) << "psat = " << psat;
        if (prev != 0.0) {
            const double step = psat - prev;
            EXPECT_LT(step, 0.0); // more salt, lower vapour pressure
            if (prev_step != 0.0) {
                EXPECT_NEAR(step / prev_step, 1.0, 0.05);
            }
            prev_step = step;
        }
        prev = psat;
    }
}

TEST(BrineVapourPressure, NoSaltIsExactlyPureWater) {
    EXPECT_NEAR(brine_psat(0.0, 100.0), 1.01e5, worked_tol(1.01e5, 3));
    const double no_salt[] = {0.0, -0.0, -5.0, -kInf, 100.5, 1e300, kInf};
    const double temps[] = {0.01, 75.0, 100.0, 247.3, 325.0, 374.15};
    for (double w : no_salt) {
        for (double tc : temps) {
            SCOPED_TRACE(testing::Message() << "wtpct " << w << ", tc " << tc);
            EXPECT_EQ(bits(brine_psat(w, tc)), bits(pure_psat(tc)));
        }
    }
    // A zero or negative molality handed in directly takes the same branch.
    double psat = 0.0;
    hydrix::brine_vapour_pressure(-1.0, psat, 150.0);
    EXPECT_EQ(bits(psat), bits(pure_psat(150.0)));
}

// brine_vapour_pressure takes the logarithm inline, in fused multiply-adds
// where the processor has FMA; the form with two roundings must give the
// same bits (the logarithm is correctly rounded either way), on both sides
// of the table's ends, where the equivalent temperature leaves it, and for
// molalities far past the correlation's range, where z leaves the expm1 fit.
TEST(BrineVapourPressure, BothFormsOfTheLogarithmGiveTheSameBits) {
    for (double m = 0.0; m <= 8.0; m += 0.0625) {
        for (double tc = -20.0; tc <= 400.0; tc += 0.37) {
            for (const double molality : {m, m * 9.0}) {
                double fast = 0.0, plain = 0.0;
                hydrix::brine_vapour_pressure(molality, fast, tc);
                hydrix::brine_detail::vapour_pressure_plain(molality, plain, tc);
                ASSERT_EQ(bits(fast), bits(plain)) << "m " << molality << ", tc " << tc;
            }
        }
    }
    for (const double tc : {0.0, 350.0, std::nextafter(350.0, 400.0), 374.15}) {
        for (const double molality : {1e-300, 1e-3, 7.3, 72.0, 1e6}) {
            double fast = 0.0, plain = 0.0;
            hydrix::brine_vapour_pressure(molality, fast, tc);
            hydrix::brine_detail::vapour_pressure_plain(molality, plain, tc);
            EXPECT_EQ(bits(fast), bits(plain)) << "m " << molality << ", tc " << tc;
        }
    }
}

TEST(BrineVapourPressure, NaNSalinityGivesNaN) {
    EXPECT_TRUE(std::isnan(brine_psat(kNaN, 100.0)));
    EXPECT_TRUE(std::isnan(brine_psat(-kNaN, 250.0)));
    // 100 weight percent is no solution: infinite molality, no vapour pressure.
    EXPECT_TRUE(std::isnan(brine_psat(100.0, 100.0)));
    double psat = 0.0;
    hydrix::brine_vapour_pressure(kNaN, psat, 100.0);
    EXPECT_TRUE(std::isnan(psat));
}

// ------------------------------------------------------------- brine density

TEST(BrineDensity, WorkedAndOfflineValues) {
    struct Row {
        const char* source;
        double rhow, wtpct;
        double phi_worked; // cm³/mol, 3 digits
        double rho_worked; // kg/m³, 3 digits
        double phi_offline, rho_offline;
    };
    const Row rows[] = {
        {"worked: rhow 958, 10 wt%", 958.0, 10.0, 21.3, 1.02e3, 21.256044884189766,
         1024.7690501647854},
        {"worked: rhow 712, 20 wt% (phi < 0)", 712.0, 20.0, -27.3, 971.0, -27.322127681829321,
         970.78837621720607},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.source);
        const double m = molality_of(r.wtpct);
        double rho = 0.0;
        hydrix::brine_density(r.rhow, rho, m);
        EXPECT_NEAR(rho, r.rho_worked, worked_tol(r.rho_worked, 3));
        EXPECT_LE(rel_diff(rho, r.rho_offline, r.rho_offline), kOffline) << "rho = " << rho;
        // Apparent molal volume from the definition: the volume in litres of
        // the solution holding 1 kg of water, less that of the water, per mole
        // of salt, in cm³.
        const double mass_g = 1000.0 + 58.44 * m;
        const double phi = (mass_g / rho - 1000.0 / r.rhow) * 1000.0 / m;
        EXPECT_NEAR(phi, r.phi_worked, worked_tol(r.phi_worked, 3));
        EXPECT_LE(rel_diff(phi, r.phi_offline, std::fabs(r.phi_offline)), kBackedOut)
            << "phi = " << phi;
        EXPECT_GT(rho, r.rhow) << "the salt makes the brine denser";
    }
}

TEST(BrineDensity, NoSaltIsTheWaterDensity) {
    for (double m : {0.0, -0.0, -1.0}) {
        SCOPED_TRACE(m);
        double rho = 0.0;
        hydrix::brine_density(735.25, rho, m);
        EXPECT_EQ(bits(rho), bits(735.25));
    }
}

// ----------------------------------------------------- brine liquid density

constexpr double kP = 20e6; // Pa, a compressed-liquid pressure over the whole range

TEST(BrineLiquidDensity, WorkedValueAndComposition) {
    const DensityCall r = brine_rho(10.0, kP, 300.0);
    EXPECT_EQ(r.ierr, 0);
    EXPECT_NEAR(r.rho, 847.0, worked_tol(847.0, 3)) << "worked: 20 MPa, 300 C, 10 wt%";

    // On success the result is the brine density built on the pure-water
    // density at the same (p, tc). The procedure takes the water's specific
    // volume before its inversion, the helper the inverse of the density it
    // is given: the two differ by the rounding of 1/rhow, a few ulps at most.
    struct State {
        double wtpct, p, tc;
    };
    const State states[] = {
        {10.0, kP, 300.0}, {29.9038, 5e6, 75.0}, {0.5, 1e5, 99.0}, {17.0, 5e7, 325.0}};
    for (const State& s : states) {
        SCOPED_TRACE(testing::Message() << s.wtpct << " wt%, " << s.p << " Pa, " << s.tc << " C");
        double expect = 0.0;
        hydrix::brine_density(pure_rho(s.p, s.tc), expect, molality_of(s.wtpct));
        const DensityCall c = brine_rho(s.wtpct, s.p, s.tc);
        EXPECT_EQ(c.ierr, 0);
        EXPECT_DOUBLE_EQ(c.rho, expect); // within 4 ulps
    }
}

TEST(BrineLiquidDensity, RangeTestsInOrder) {
    struct Row {
        const char* what;
        double wtpct, p, tc;
        std::int32_t ierr;
    };
    const Row rows[] = {
        {"75 C is inside", 10.0, kP, 75.0, 0},
        {"325 C is inside", 10.0, kP, 325.0, 0},
        {"74.999 C", 10.0, kP, 74.999, 4},
        {"325.001 C", 10.0, kP, 325.001, 4},
        {"-inf C", 10.0, kP, -kInf, 4},
        {"+inf C", 10.0, kP, kInf, 4},
        {"temperature before salinity", 40.0, kP, 50.0, 4},
        {"temperature before NaN salinity", kNaN, kP, 400.0, 4},
        {"temperature before pressure", 10.0, kNaN, 20.0, 4},
        {"molality 7.29998 is inside", 29.9038, kP, 200.0, 0},
        {"molality exactly 7.3 is inside", 29.903856129066629, kP, 200.0, 0},
        {"molality 7.30002", 29.9039, kP, 200.0, 5},
        {"just above molality 7.3", 29.903857, kP, 200.0, 5},
        {"40 wt%", 40.0, kP, 200.0, 5},
        {"100 wt% (infinite molality)", 100.0, kP, 200.0, 5},
        {"NaN wt% is not pure water", kNaN, kP, 200.0, 5},
        {"NaN wt% at the 75 C edge", -kNaN, kP, 75.0, 5},
        {"salinity before pressure", 40.0, kNaN, 200.0, 5},
        {"NaN tc passes to the water density", 10.0, kP, kNaN, 2},
        {"NaN p", 10.0, kNaN, 200.0, 2},
        {"infinite p", 10.0, kInf, 200.0, 2},
        {"vapour-side state, radicand below 0", 10.0, 1e5, 325.0, 2},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        const DensityCall c = brine_rho(r.wtpct, r.p, r.tc);
        EXPECT_EQ(c.ierr, r.ierr);
        if (r.ierr == 0) {
            EXPECT_TRUE(std::isfinite(c.rho)) << c.rho;
        } else {
            EXPECT_EQ(bits(c.rho), bits(sentinel())) << "rho was written";
        }
    }
}

TEST(BrineLiquidDensity, EachCallReportsItsOwnOutcome) {
    // One output and one status reused across calls, as a host does.
    double rho = sentinel();
    std::int32_t ierr = 9;
    hydrix::brine_liquid_density(10.0, rho, kP, 300.0, ierr);
    EXPECT_EQ(ierr, 0) << "0 written on entry over the host's 9";
    const double good = rho;

    const struct {
        double wtpct, p, tc;
        std::int32_t ierr;
    } fails[] = {{10.0, 1e5, 325.0, 2}, {10.0, kP, 50.0, 4}, {50.0, kP, 300.0, 5}};
    for (const auto& f : fails) {
        SCOPED_TRACE(testing::Message() << "after status " << f.ierr);
        hydrix::brine_liquid_density(f.wtpct, rho, f.p, f.tc, ierr);
        EXPECT_EQ(ierr, f.ierr);
        EXPECT_EQ(bits(rho), bits(good)) << "a failed call left rho alone";
        hydrix::brine_liquid_density(10.0, rho, kP, 300.0, ierr);
        EXPECT_EQ(ierr, 0);
        EXPECT_EQ(bits(rho), bits(good));
    }
    // Failures in a row report each their own code.
    hydrix::brine_liquid_density(10.0, rho, 1e5, 325.0, ierr);
    EXPECT_EQ(ierr, 2);
    hydrix::brine_liquid_density(50.0, rho, kP, 300.0, ierr);
    EXPECT_EQ(ierr, 5);
    hydrix::brine_liquid_density(50.0, rho, kP, 30.0, ierr);
    EXPECT_EQ(ierr, 4);
}

TEST(BrineLiquidDensity, NoSaltIsExactlyPureWater) {
    const double no_salt[] = {0.0, -0.0, -5.0, -kInf, 100.5, 1e300, kInf};
    const struct {
        double p, tc;
    } states[] = {{1e5, 75.0}, {1e5, 99.0}, {kP, 200.0}, {kP, 300.0}, {1e8, 325.0}};
    for (double w : no_salt) {
        for (const auto& s : states) {
            SCOPED_TRACE(testing::Message() << w << " wt%, " << s.p << " Pa, " << s.tc << " C");
            const DensityCall c = brine_rho(w, s.p, s.tc);
            EXPECT_EQ(c.ierr, 0);
            EXPECT_EQ(bits(c.rho), bits(pure_rho(s.p, s.tc)));
        }
    }
}

} // namespace
