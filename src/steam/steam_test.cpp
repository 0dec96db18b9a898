// Tests of the superheated-steam routines: reference values, every slope
// against Richardson-extrapolated central differences over the steam region,
// the thermodynamic identities between volume and enthalpy, the derivative
// request flag, the viscosity branch at 350 °C, NaN and non-positive
// pressure inputs, the accuracy of the last term (the B9 polynomial) and
// of the outputs near the boundary beta_L, where that term cancels most, and
// the two compiled forms of the procedures and the whole state bit for bit.
#include "steam/steam.h"

#include "state/whole_state.h"
#include "steam/procedures.h"
#include "steam/region2.h"

#include "bits.h"
#include "fd.h"
#include "saturation/saturation.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <limits>
#include <string>
#include <vector>

namespace {

using hydrix::test::central_diff;
using hydrix::test::rel_diff;

constexpr double T0 = 273.15;     // K at 0 °C
constexpr double pc = 22120000.0; // IFC-67 reducing pressure, Pa
constexpr double vc = 0.00317;    // IFC-67 reducing specific volume, m³/kg
constexpr double tc_critical = 374.15;

// Reference values are given to three significant digits: they hold to half a
// unit in the third digit (the small factor absorbs the decimal rounding).
double three_digit_tol(double ref) {
    const double unit = std::pow(10.0, std::floor(std::log10(std::fabs(ref))) - 2.0);
    return 0.5 * unit * 1.0001;
}

// Every output of the three routines at one state, slopes requested.
struct State {
    double rho, drhodp, drhodt;
    double h, dhdp, dhdt;
    double mu, dmudp, dmudt;
};

State evaluate(double p, double tc) {
    State s{};
    hydrix::steam_density(s.rho, s.drhodp, s.drhodt, true, p, tc);
    hydrix::steam_enthalpy(s.h, s.dhdp, s.dhdt, true, p, tc);
    hydrix::steam_viscosity(s.mu, s.dmudp, s.dmudt, true, p, tc);
    return s;
}

enum class Q { rho, drhodp, drhodt, kappa, h, dhdp, dhdt, mu, dmudp, dmudt, nu };

double pick(const State& s, Q q) {
    switch (q) {
    case Q::rho:
        return s.rho;
    case Q::drhodp:
        return s.drhodp;
    case Q::drhodt:
        return s.drhodt;
    case Q::kappa:
        return s.drhodp / s.rho;
    case Q::h:
        return s.h;
    case Q::dhdp:
        return s.dhdp;
    case Q::dhdt:
        return s.dhdt;
    case Q::mu:
        return s.mu;
    case Q::dmudp:
        return s.dmudp;
    case Q::dmudt:
        return s.dmudt;
    case Q::nu:
        return s.mu / s.rho;
    }
    return std::numeric_limits<double>::quiet_NaN();
}

struct Reference {
    const char* what; // quantity and where the state lies
    double tc;        // °C
    double p;         // Pa
    Q q;
    double value; // three significant digits
};

// Reference states of sub-region 2 and of the viscosity correlation, three
// significant digits. kappa = drhodp/rho and nu = mu/rho.
const Reference references[] = {
    {"rho, low-pressure steam", 200, 1e5, Q::rho, 0.460},
    {"drhodp, low-pressure steam", 200, 1e5, Q::drhodp, 4.63e-06},
    {"drhodt, low-pressure steam", 200, 1e5, Q::drhodt, -9.94e-04},
    {"kappa, low-pressure steam (about 1/p)", 200, 1e5, Q::kappa, 1.01e-05},
    {"h, low-pressure steam", 200, 1e5, Q::h, 2.88e6},
    {"dhdp, low-pressure steam", 200, 1e5, Q::dhdp, -0.0481},
    {"dhdt, low-pressure steam", 200, 1e5, Q::dhdt, 1.98e3},
    {"mu, low-temperature viscosity", 200, 1e5, Q::mu, 1.61e-05},
    {"dmudp, low-temperature viscosity", 200, 1e5, Q::dmudp, -3.14e-13},
    {"dmudt, low-temperature viscosity", 200, 1e5, Q::dmudt, 4.10e-08},
    {"nu, low-temperature viscosity", 200, 1e5, Q::nu, 3.51e-05},
    {"h, saturated steam at 1 bar", 100, 1e5, Q::h, 2.68e6},
    {"dhdt, saturated steam at 1 bar", 100, 1e5, Q::dhdt, 2.03e3},
    {"rho, dense steam", 400, 1e7, Q::rho, 37.9},
    {"drhodp, dense steam", 400, 1e7, Q::drhodp, 4.56e-06},
    {"drhodt, dense steam", 400, 1e7, Q::drhodt, -0.102},
    {"kappa, dense steam", 400, 1e7, Q::kappa, 1.20e-07},
    {"h, dense steam", 400, 1e7, Q::h, 3.10e6},
    {"dhdp, dense steam", 400, 1e7, Q::dhdp, -0.0217},
    {"dhdt, dense steam", 400, 1e7, Q::dhdt, 3.09e3},
    {"mu, high-temperature viscosity", 400, 1e7, Q::mu, 2.58e-05},
    {"dmudp, high-temperature viscosity", 400, 1e7, Q::dmudp, 1.84e-13},
    {"dmudt, high-temperature viscosity", 400, 1e7, Q::dmudt, 3.66e-08},
    {"nu, high-temperature viscosity", 400, 1e7, Q::nu, 6.80e-07},
    {"h, near the saturation line (last term matters)", 350, 1.5e7, Q::h, 2.69e6},
    {"dhdp, near the saturation line", 350, 1.5e7, Q::dhdp, -0.0651},
    {"dhdt, near the saturation line", 350, 1.5e7, Q::dhdt, 8.54e3},
    {"rho, upper edge of the steam region", 380, 2e7, Q::rho, 121},
    {"drhodp, upper edge of the steam region", 380, 2e7, Q::drhodp, 1.52e-05},
    {"drhodt, upper edge of the steam region", 380, 2e7, Q::drhodt, -1.55},
    {"h, upper edge of the steam region", 380, 2e7, Q::h, 2.66e6},
    {"dhdp, upper edge of the steam region", 380, 2e7, Q::dhdp, -0.0606},
    {"dhdt, upper edge of the steam region", 380, 2e7, Q::dhdt, 1.02e4},
    {"mu, upper edge of the steam region", 380, 2e7, Q::mu, 2.88e-05},
    {"dmudt < 0: the density term outweighs the tc term", 380, 2e7, Q::dmudt, -4.02e-08},
    {"rho, hot rarefied steam", 800, 1000, Q::rho, 2.02e-03},
    {"kappa, hot rarefied steam (about 1/p)", 800, 1000, Q::kappa, 1.00e-03},
    {"rho, liquid state through the steam equation", 20, 1e5, Q::rho, 0.778},
    {"h, liquid state through the steam equation", 20, 1e5, Q::h, 2.51e6},
};

TEST(SteamReference, MatchesReferenceValuesToThreeDigits) {
    for (const Reference& r : references) {
        SCOPED_TRACE(::testing::Message() << r.what << " at " << r.tc << " °C, " << r.p << " Pa");
        const double got = pick(evaluate(r.p, r.tc), r.q);
        EXPECT_NEAR(got, r.value, three_digit_tol(r.value));
    }
}

// The steam region: 100 to 800 °C, 1 kPa to 30 MPa, below the saturation
// pressure up to the critical temperature and at any pressure above it.
struct GridPoint {
    double tc, p;
};

std::vector<GridPoint> steam_grid() {
    const double pressures[] = {1e3, 3e3, 1e4, 3e4, 1e5, 3e5, 1e6, 3e6, 1e7, 1.5e7, 2e7, 3e7};
    std::vector<GridPoint> grid;
    for (double tc = 100.0; tc <= 800.0; tc += 25.0) {
        double psat = 0.0;
        double unused = 0.0;
        hydrix::saturation_pressure(psat, unused, false, tc);
        for (double p : pressures) {
            if (tc >= tc_critical || p < psat) {
                grid.push_back({tc, p});
            }
        }
    }
    return grid;
}

// Central-difference steps: relative in p, absolute in T.
constexpr double dp_rel = 1e-3;
constexpr double dt_step = 0.05; // K

// A Richardson-extrapolated central difference at x with step h, and its
// error bound: the rounding noise of f(x +- h), noise_ulps ulps of f per step,
// plus spread_factor times the spread between the extrapolations from h and
// h/2. The spread measures what the ulps miss: heavy cancellation inside the
// equation beyond the critical point and near its poles.
constexpr double noise_ulps = 16.0;
constexpr double spread_factor = 4.0;

struct Difference {
    double value;
    double error;
};

template <class F> Difference difference(F f, double x, double h) {
    const double coarse = central_diff(f, x, h);
    const double fine = central_diff(f, x, 0.5 * h);
    const double noise = noise_ulps * std::numeric_limits<double>::epsilon() * std::fabs(f(x)) / h;
    return {fine, noise + spread_factor * std::fabs(fine - coarse)};
}

// An analytic slope agrees with the difference to fd_rel of its size plus the
// difference's own error bound.
constexpr double fd_rel = 1e-9;

void expect_slope(const std::string& name, double analytic, const Difference& fd) {
    const double tol = fd_rel * std::fabs(analytic) + fd.error;
    EXPECT_NEAR(analytic, fd.value, tol)
        << name << ", relative error " << rel_diff(analytic, fd.value, std::fabs(analytic));
}

using Routine = void (*)(double&, double&, double&, bool, double, double) noexcept;

double value_of(Routine f, double p, double tc) {
    double v = 0.0;
    double d1 = 0.0;
    double d2 = 0.0;
    f(v, d1, d2, false, p, tc);
    return v;
}

void expect_slopes_match_differences(const std::string& name, Routine f, double p, double tc) {
    double v = 0.0;
    double dvdp = 0.0;
    double dvdt = 0.0;
    f(v, dvdp, dvdt, true, p, tc);
    expect_slope("d" + name + "/dp", dvdp,
                 difference([&](double x) { return value_of(f, x, tc); }, p, dp_rel * p));
    expect_slope("d" + name + "/dT", dvdt,
                 difference([&](double x) { return value_of(f, p, x); }, tc, dt_step));
}

TEST(SteamSlopes, AgreeWithCentralDifferencesOverTheSteamRegion) {
    for (const GridPoint& g : steam_grid()) {
        SCOPED_TRACE(::testing::Message() << g.tc << " °C, " << g.p << " Pa");
        expect_slopes_match_differences("rho", hydrix::steam_density, g.p, g.tc);
        expect_slopes_match_differences("h", hydrix::steam_enthalpy, g.p, g.tc);
        // The difference must not straddle the viscosity branch at 350 °C.
        if (std::fabs(g.tc - 350.0) > 1.0) {
            expect_slopes_match_differences("mu", hydrix::steam_viscosity, g.p, g.tc);
        }
    }
}

// Volume and enthalpy come from one Gibbs function, so (dh/dp)_T = v - T (dv/dT)_p
// with v = 1/rho and dv/dT = -drhodt/rho^2, to rounding.
constexpr double identity_rel = 1e-10;

TEST(SteamIdentities, EnthalpyPressureSlopeIsVMinusTdvdT) {
    for (const GridPoint& g : steam_grid()) {
        SCOPED_TRACE(::testing::Message() << g.tc << " °C, " << g.p << " Pa");
        const State s = evaluate(g.p, g.tc);
        const double v = 1.0 / s.rho;
        const double dvdt = -s.drhodt / (s.rho * s.rho);
        const double expected = v - (g.tc + T0) * dvdt;
        EXPECT_NEAR(s.dhdp, expected, identity_rel * std::fabs(expected))
            << "relative " << rel_diff(s.dhdp, expected, std::fabs(expected));
    }
}

// kappa = (1/rho) drhodp = -(dchi/dbeta)/(chi pc) with chi = 1/(rho vc); the
// beta slope of chi is differenced independently.
TEST(SteamIdentities, CompressibilityFromReducedVolume) {
    for (const GridPoint& g : steam_grid()) {
        SCOPED_TRACE(::testing::Message() << g.tc << " °C, " << g.p << " Pa");
        const State s = evaluate(g.p, g.tc);
        const double kappa = s.drhodp / s.rho;
        const auto chi = [&](double beta) {
            return 1.0 / (value_of(hydrix::steam_density, beta * pc, g.tc) * vc);
        };
        const double beta = g.p / pc;
        const Difference dchi_dbeta = difference(chi, beta, dp_rel * beta);
        const double scale = -1.0 / (chi(beta) * pc);
        expect_slope("kappa", kappa,
                     {scale * dchi_dbeta.value, std::fabs(scale) * dchi_dbeta.error});
    }
}

using hydrix::test::bits;
using hydrix::test::sentinel;
using hydrix::test::sentinel_bits;

TEST(SteamFlag, FalseLeavesSlopesUntouchedAndValueIdentical) {
    const Routine routines[] = {hydrix::steam_density, hydrix::steam_enthalpy,
                                hydrix::steam_viscosity};
    const char* names[] = {"steam_density", "steam_enthalpy", "steam_viscosity"};
    const GridPoint states[] = {{200, 1e5}, {350, 1e7}, {400, 1e7}, {800, 1000}, {20, 1e5}};
    for (int r = 0; r < 3; ++r) {
        for (const GridPoint& g : states) {
            SCOPED_TRACE(::testing::Message()
                         << names[r] << " at " << g.tc << " °C, " << g.p << " Pa");
            double with = 0.0;
            double d1 = 0.0;
            double d2 = 0.0;
            routines[r](with, d1, d2, true, g.p, g.tc);
            double without = 0.0;
            double s1 = sentinel();
            double s2 = sentinel();
            routines[r](without, s1, s2, false, g.p, g.tc);
            EXPECT_EQ(bits(without), bits(with));
            EXPECT_EQ(bits(s1), sentinel_bits);
            EXPECT_EQ(bits(s2), sentinel_bits);
        }
    }
}

// Without the request the core neither reads the density slopes nor writes its
// own, in both branches.
TEST(SteamFlag, ViscosityCoreIgnoresDensitySlopesWithoutRequest) {
    for (double tc : {200.0, 400.0}) {
        SCOPED_TRACE(::testing::Message() << tc << " °C");
        double with = 0.0;
        double d1 = 0.0;
        double d2 = 0.0;
        hydrix::steam_viscosity_core(with, d1, d2, true, tc, 30.0, 4e-6, -0.1);
        double without = 0.0;
        double s1 = sentinel();
        double s2 = sentinel();
        hydrix::steam_viscosity_core(without, s1, s2, false, tc, 30.0, sentinel(), sentinel());
        EXPECT_EQ(bits(without), bits(with));
        EXPECT_EQ(bits(s1), sentinel_bits);
        EXPECT_EQ(bits(s2), sentinel_bits);
    }
}

// The two viscosity formulas do not meet: 350 °C itself takes the
// low-temperature one, the next double above it the high-temperature one.
TEST(SteamViscosity, JumpsAtTheBranchTemperature) {
    const double p = 1e7;
    const double at = value_of(hydrix::steam_viscosity, p, 350.0);
    const double above = value_of(hydrix::steam_viscosity, p, std::nextafter(350.0, 400.0));
    EXPECT_NEAR(at, 2.32e-05, three_digit_tol(2.32e-05));
    EXPECT_NEAR(above, 2.40e-05, three_digit_tol(2.40e-05));
}

TEST(SteamInputs, NaNGivesNaNInEveryOutput) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const GridPoint inputs[] = {{nan, 1e5}, {200, nan}, {nan, nan}};
    for (const GridPoint& g : inputs) {
        SCOPED_TRACE(::testing::Message() << "tc " << g.tc << ", p " << g.p);
        const State s = evaluate(g.p, g.tc);
        for (double out :
             {s.rho, s.drhodp, s.drhodt, s.h, s.dhdp, s.dhdt, s.mu, s.dmudp, s.dmudt}) {
            EXPECT_TRUE(std::isnan(out)) << out;
        }
    }
}

// No pressure is rejected: zero and negative pressures are evaluated by the
// same arithmetic (infinities or NaN at zero) and every output is written.
TEST(SteamInputs, NonPositivePressureIsEvaluatedAndWritesEveryOutput) {
    const Routine routines[] = {hydrix::steam_density, hydrix::steam_enthalpy,
                                hydrix::steam_viscosity};
    for (double p : {0.0, -0.0, -1e5}) {
        for (Routine f : routines) {
            SCOPED_TRACE(::testing::Message() << "p " << p);
            double v = sentinel();
            double d1 = sentinel();
            double d2 = sentinel();
            f(v, d1, d2, true, p, 400.0);
            EXPECT_NE(bits(v), sentinel_bits);
            EXPECT_NE(bits(d1), sentinel_bits);
            EXPECT_NE(bits(d2), sentinel_bits);
        }
    }
}

// --- the B9 polynomial and the boundary beta_L --------------------------------

// The sums of B9(nu) X^nu with weights 1, nu and nu^2 in 113-bit arithmetic:
// the coefficients are exact doubles, so these are the exact sums to ~1e-30.
__extension__ typedef __float128 quad;

struct B9Sums {
    double n, n1, n2;
};

B9Sums exact_b9_sums(double x) {
    quad n = 0, n1 = 0, n2 = 0, xk = 1;
    for (int nu = 0; nu < hydrix::region2::n_B9; ++nu) {
        const quad t = static_cast<quad>(hydrix::region2::B9[nu]) * xk;
        n += t;
        n1 += nu * t;
        n2 += nu * nu * t;
        xk *= static_cast<quad>(x);
    }
    return {static_cast<double>(n), static_cast<double>(n1), static_cast<double>(n2)};
}

// Near its six roots (X = 0.64 to 1.03) the sum is some 1e-4 while its
// terms reach 6500: summed in powers of X it is off by some 1e-12 (times nu
// and nu^2 in the moments). The region's sums hold to 2e-17, 5e-16 and 3e-15
// there (the value's is a tenth of an ulp of chi), and to a few ulps where
// they are large, over 0 to 800 °C.
TEST(SteamLastTerm, B9SumsHoldNearTheirRoots) {
    constexpr double abs_tol[] = {2e-17, 5e-16, 3e-15};
    constexpr double rel_tol = 8.0 * std::numeric_limits<double>::epsilon();
    const double temperatures[] = {0.0,   50.0,  150.0, 250.0, 300.0, 330.0, 350.0,
                                   370.0, 400.0, 450.0, 475.0, 500.0, 525.0, 550.0,
                                   570.0, 600.0, 650.0, 700.0, 800.0};
    for (double tc : temperatures) {
        hydrix::region2::Region2<double> s;
        hydrix::region2::form<true, true>(s, 1e6, tc);
        const B9Sums e = exact_b9_sums(s.X);
        SCOPED_TRACE(::testing::Message() << tc << " °C, X = " << s.X);
        EXPECT_NEAR(s.N[9], e.n, abs_tol[0] + rel_tol * std::fabs(e.n));
        EXPECT_NEAR(s.N1[9], e.n1, abs_tol[1] + rel_tol * std::fabs(e.n1));
        EXPECT_NEAR(s.N2_9, e.n2, abs_tol[2] + rel_tol * std::fabs(e.n2));
    }
}

// Density and enthalpy next to the boundary beta_L, where the last term
// weighs most: the exact values of the equations for these inputs (mpmath,
// 34 digits, tests/accuracy/exact.py), rounded to double. The B9 sum in
// powers of X put 73 000 ulps of error into rho at the first state.
struct NearBoundary {
    double p, tc, rho, h;
};
constexpr NearBoundary near_boundary[] = {
    {88558230.0437385, 570.0, 370.0980588336357, 2763526.2044522683},
    {65796659.77835764, 525.0, 326.98148203862473, 2677752.316958051},
    {19004166.755271923, 370.0, 121.87033771423592, 2617407.3846906424},
    {45349259.64420816, 475.0, 266.7858798883241, 2616622.29669812},
};
constexpr double near_boundary_ulps = 64.0;

TEST(SteamLastTerm, DensityAndEnthalpyHoldNextToTheBoundary) {
    for (const NearBoundary& c : near_boundary) {
        SCOPED_TRACE(::testing::Message() << c.tc << " °C, " << c.p << " Pa");
        double rho = 0.0, h = 0.0, unused = 0.0;
        hydrix::steam_density(rho, unused, unused, false, c.p, c.tc);
        hydrix::steam_enthalpy(h, unused, unused, false, c.p, c.tc);
        const double eps = std::numeric_limits<double>::epsilon();
        EXPECT_NEAR(rho, c.rho, near_boundary_ulps * eps * c.rho);
        EXPECT_NEAR(h, c.h, near_boundary_ulps * eps * c.h);
    }
}

} // namespace

// The two forms of each steam procedure and of the whole steam state (the
// plain one, and the one compiled for processors with FMA, with the short
// exp fused: steam.cpp) give the same bits for every output, over the steam
// range and past it: both sides of 374.15 °C (where X crosses 1), the ends
// of the short exp's range (957 °C) and beyond, p down to 0 and negative,
// NaN inputs.
namespace forms {

namespace sp = hydrix::steam_procedures;
using hydrix::whole_state::Properties;

// Every output of one form at one state: the procedures with and without
// slopes, then the whole state with and without slopes.
constexpr int n_outputs = 4 + 3 + 6 + 11 + 11;
using Outputs = std::array<double, n_outputs>;

template <class M> [[gnu::always_inline]] inline void all_outputs(double p, double tc, Outputs& o) {
    int i = 0;
    double a, b, c;
    sp::density<M>(a, b, c, false, p, tc);
    o[i++] = a;
    sp::density<M>(a, b, c, true, p, tc);
    o[i++] = a, o[i++] = b, o[i++] = c;
    sp::compressibility<M>(o[i++], p, tc);
    sp::kinematic_viscosity<M>(o[i++], p, tc);
    sp::enthalpy<M>(a, b, c, false, p, tc);
    o[i++] = a;
    sp::enthalpy<M>(a, b, c, true, p, tc);
    o[i++] = a, o[i++] = b, o[i++] = c;
    for (const bool slopes : {false, true}) {
        Properties<double> s{};
        const bool ok = slopes ? hydrix::whole_state::steam<true, double, false, M>(p, tc, s)
                               : hydrix::whole_state::steam<false, double, false, M>(p, tc, s);
        for (const double v : {ok ? 1.0 : 0.0, s.rho, s.drho_dp, s.drho_dt, s.h, s.dh_dp, s.dh_dt,
                               s.mu, s.dmu_dp, s.dmu_dt, s.nu}) {
            o[i++] = v;
        }
    }
}

void plain_outputs(double p, double tc, Outputs& o) {
    all_outputs<hydrix::fused::Plain>(p, tc, o);
}
#if HYDRIX_FUSED
HYDRIX_FUSED_TARGET void fused_outputs(double p, double tc, Outputs& o) {
    all_outputs<hydrix::fused::Fused>(p, tc, o);
}
#endif

} // namespace forms

TEST(SteamForms, BothFormsGiveTheSameBits) {
#if HYDRIX_FUSED
    if (!hydrix::fused::available()) {
        GTEST_SKIP() << "no FMA on this processor: one form only";
    }
    const double nan = std::numeric_limits<double>::quiet_NaN();
    std::vector<GridPoint> states;
    for (int i = 0; i <= 400; ++i) {
        const double tc = -20.0 + 1000.0 * i / 400.0; // -20 to 980 °C
        for (int k = 0; k <= 40; ++k) {
            states.push_back({tc, 10.0 * std::pow(1e7, k / 40.0)}); // 10 Pa to 100 MPa
        }
    }
    for (const double tc : {374.15, std::nextafter(374.15, 0.0), std::nextafter(374.15, 1e3), 350.0,
                            956.0, 958.0, 800.0, nan}) {
        for (const double p : {0.0, -0.0, -1e5, 611.0, 1e5, 2.5e7, nan}) {
            states.push_back({tc, p});
        }
    }
    int differ = 0;
    for (const GridPoint& g : states) {
        forms::Outputs a{}, b{};
        forms::plain_outputs(g.p, g.tc, a);
        forms::fused_outputs(g.p, g.tc, b);
        for (int i = 0; i < forms::n_outputs; ++i) {
            if (bits(a[i]) != bits(b[i])) {
                ++differ;
                ADD_FAILURE() << "output " << i << " at tc " << g.tc << ", p " << g.p << ": "
                              << a[i] << " plain, " << b[i] << " fused";
            }
            if (differ > 10) {
                return;
            }
        }
    }
    EXPECT_EQ(differ, 0);
#else
    GTEST_SKIP() << "one form only in this build";
#endif
}
