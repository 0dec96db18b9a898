// Tests of the steam tables: the saturated phases against an mpmath
// evaluation of IFC-67 at 100 °C, their slopes along the line against central
// differences, the (p, h) state by round trips T -> h(p, T) -> T over dense
// grids of both sub-regions, its slopes (the two-phase mixture included)
// against central differences in p and h, quality 0 and 1 exactly on the
// phase boundaries, the range bounds, and the refused states.
#include "tables/tables.h"

#include "tables/tsat_bracket.h"

#include "fd.h"
#include "liquid/liquid.h"
#include "saturation/saturation.h"
#include "steam/steam.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <utility>
#include <vector>

namespace {

using hydrix::test::central_diff;

constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();
constexpr double T0 = 273.15; // K at 0 °C

double psat(double tc) {
    double p = nan, unused = nan;
    hydrix::saturation_pressure(p, unused, false, tc);
    return p;
}

double h_liquid(double p, double tc) {
    double h = nan, unused_p = nan, unused_t = nan;
    std::int32_t ierr = 0;
    hydrix::liquid_enthalpy(h, unused_p, unused_t, false, p, tc, ierr);
    return ierr == 0 ? h : nan;
}

double h_steam(double p, double tc) {
    double h = nan, unused_p = nan, unused_t = nan;
    hydrix::steam_enthalpy(h, unused_p, unused_t, false, p, tc);
    return h;
}

// The upper pressure of sub-region 2 above 350 °C: pc L(theta), at most 100 MPa.
double p_boundary(double tc) {
    const double theta = (tc + T0) / 647.3;
    return std::fmin(22120000.0 * (15.74373327 + theta * (-34.17061978 + theta * 19.31380707)),
                     100e6);
}

hydrix_saturated at_t(double tc, bool slopes = true) {
    hydrix_saturated s;
    EXPECT_EQ(hydrix::saturated_at_temperature(tc, slopes, s), 0) << "tc " << tc;
    return s;
}

hydrix_saturated at_p(double p, bool slopes = true) {
    hydrix_saturated s;
    EXPECT_EQ(hydrix::saturated_at_pressure(p, slopes, s), 0) << "p " << p;
    return s;
}

hydrix_ph_state at_ph(double p, double h, bool slopes = true) {
    hydrix_ph_state s;
    EXPECT_EQ(hydrix::state_at_ph(p, h, slopes, s), 0) << "p " << p << ", h " << h;
    return s;
}

// The fields of hydrix_saturated, each with the slope that belongs to it.
struct SaturatedField {
    const char* name;
    double hydrix_saturated::*value;
    double hydrix_saturated::*slope;
};

const SaturatedField saturated_fields[] = {
    {"p", &hydrix_saturated::p, &hydrix_saturated::dp_dt},
    {"rho_l", &hydrix_saturated::rho_l, &hydrix_saturated::drho_l_dt},
    {"rho_v", &hydrix_saturated::rho_v, &hydrix_saturated::drho_v_dt},
    {"h_l", &hydrix_saturated::h_l, &hydrix_saturated::dh_l_dt},
    {"h_v", &hydrix_saturated::h_v, &hydrix_saturated::dh_v_dt},
    {"h_lv", &hydrix_saturated::h_lv, &hydrix_saturated::dh_lv_dt},
    {"mu_l", &hydrix_saturated::mu_l, &hydrix_saturated::dmu_l_dt},
    {"mu_v", &hydrix_saturated::mu_v, &hydrix_saturated::dmu_v_dt},
    {"sigma", &hydrix_saturated::sigma, &hydrix_saturated::dsigma_dt},
};

std::vector<double> all_fields(const hydrix_saturated& s) {
    std::vector<double> v{s.tc};
    for (const SaturatedField& f : saturated_fields) {
        v.push_back(s.*f.value);
        v.push_back(s.*f.slope);
    }
    return v;
}

std::vector<double> all_fields(const hydrix_ph_state& s) {
    return {s.x, s.dx_dp, s.dx_dh, s.tc, s.dtc_dp, s.dtc_dh, s.rho, s.drho_dp, s.drho_dh};
}

template <class S> bool all_nan(const S& s) {
    for (double v : all_fields(s)) {
        if (!std::isnan(v)) {
            return false;
        }
    }
    return true;
}

// ---- Saturated phases ---------------------------------------------------------

// IFC-67 at tc = 100 °C (psat from the K-function, the liquid from sub-region 1
// and the vapour from sub-region 2 at that pressure), evaluated with 50-digit
// mpmath by tables_reference.py, which writes the equations out on its own and
// agrees with an independent table of reference values to 1e-15 (its --check).
// Relative tolerances: the rounding of the double-precision evaluation, about
// 1e-15, except where the sub-region 1 enthalpy enters: its terms reach some
// 3e8 J/kg against an h' of 4e5 J/kg, and their rounding leaves about 1e-12
// of h'.
TEST(SaturatedAtTemperature, MatchesOwnHighPrecisionEvaluationAt100C) {
    const struct {
        const char* name;
        double hydrix_saturated::*field;
        double value, rtol;
    } rows[] = {
        {"p", &hydrix_saturated::p, 101325.26197136249057, 1e-14},
        {"rho_l", &hydrix_saturated::rho_l, 958.12223872957727079, 1e-14},
        {"rho_v", &hydrix_saturated::rho_v, 0.59772975613783839404, 1e-14},
        {"h_l", &hydrix_saturated::h_l, 419064.68407742213004, 1e-11},
        {"h_v", &hydrix_saturated::h_v, 2676008.7638135809977, 1e-14},
        {"h_lv = h_v - h_l", &hydrix_saturated::h_lv, 2256944.0797361588677, 2e-12},
    };
    const hydrix_saturated s = at_t(100.0);
    std::printf("h'' - h' at 100 degC: %.17g J/kg, %.2e J/kg from the mpmath value\n", s.h_lv,
                s.h_lv - rows[5].value);
    for (const auto& r : rows) {
        EXPECT_NEAR(s.*r.field, r.value, r.rtol * r.value)
            << r.name << ": relative error " << std::fabs(s.*r.field / r.value - 1.0);
    }
    EXPECT_EQ(s.tc, 100.0);
}

// Every slope along the line against a central difference of its value in tc,
// from 0.5 to 349.5 °C: d/dT = partial d/dT + partial d/dp dpsat/dT. The
// 0.25 K step keeps the rounding noise of h' (up to 6e-6 J/kg) some 1e-9 of
// the difference.
TEST(SaturatedAtTemperature, SlopesAlongTheLineMatchCentralDifferences) {
    double worst = 0.0;
    for (double tc = 0.5; tc < 350.0; tc += 11.5) {
        const hydrix_saturated s = at_t(tc);
        for (const SaturatedField& f : saturated_fields) {
            const auto value = [&](double t) { return at_t(t, false).*f.value; };
            const double fd = central_diff(value, tc, 0.25);
            const double err = std::fabs(s.*f.slope - fd) / std::fabs(fd);
            worst = std::fmax(worst, err);
            EXPECT_LT(err, 1e-8) << f.name << " at " << tc << " °C: analytic " << s.*f.slope
                                 << ", central difference " << fd;
        }
    }
    std::printf("saturated slopes along the line: worst relative error %.2e\n", worst);
}

// At pressure: the temperature is the inverse of the saturation pressure to
// rounding, every field agrees with the table at that temperature (to the
// rounding noise of the liquid enthalpy, 1e-12 of h', between temperatures an
// ulp apart), and the slopes are per K along the line there too.
TEST(SaturatedAtPressure, InvertsTheSaturationPressureToRounding) {
    for (double tc = 0.0; tc <= 350.0; tc += 3.5) {
        const hydrix_saturated by_t = at_t(tc);
        const hydrix_saturated by_p = at_p(by_t.p);
        EXPECT_EQ(by_p.p, by_t.p);
        EXPECT_NEAR(by_p.tc, tc, 4.0 * DBL_EPSILON * (tc + T0)) << "tc " << tc;
        for (const SaturatedField& f : saturated_fields) {
            EXPECT_NEAR(by_p.*f.value, by_t.*f.value, 1e-11 * std::fabs(by_t.*f.value))
                << f.name << " at " << tc << " °C";
            EXPECT_NEAR(by_p.*f.slope, by_t.*f.slope, 1e-10 * std::fabs(by_t.*f.slope))
                << "slope of " << f.name << " at " << tc << " °C";
        }
    }
}

// The saturation temperature's range is that of the saturated phases, both
// ends included: the doubles the saturation pressure gives at 0 and 350 °C.
// Inside, psat(tc(p)) comes back to p within the rounding of the
// saturation pressure (0.6 ulp) and of tc (0.25 ulp of the temperature in
// kelvin, times dlnp/dlnT up to 15), and the slope is 1/(dpsat/dT) there;
// outside (NaN included) status 2 with both outputs NaN. The exact root is
// checked against mpmath by tests/accuracy.
TEST(SaturationTemperature, InvertsTheSaturationPressureOverItsRange) {
    double tc = 0.0, dtc_dp = 0.0;
    ASSERT_EQ(hydrix::saturation_temperature_at(psat(0.0), tc, dtc_dp), 0);
    EXPECT_TRUE(tc >= 0.0 && tc < 1e-14) << tc;
    ASSERT_EQ(hydrix::saturation_temperature_at(psat(350.0), tc, dtc_dp), 0);
    EXPECT_NEAR(tc, 350.0, 1e-13);
    for (double p :
         {std::nextafter(psat(0.0), 0.0), std::nextafter(psat(350.0), inf), nan, -1.0, inf, 0.0}) {
        tc = dtc_dp = 0.0;
        EXPECT_EQ(hydrix::saturation_temperature_at(p, tc, dtc_dp), 2) << p;
        EXPECT_TRUE(std::isnan(tc) && std::isnan(dtc_dp)) << p;
    }
    double worst_p = 0.0, worst_slope = 0.0, previous = -1.0;
    const double lo = std::log(psat(0.0)), hi = std::log(psat(350.0));
    for (int i = 0; i <= 100000; ++i) {
        const double p = std::fmin(std::exp(lo + (hi - lo) * i / 100000.0), psat(350.0));
        ASSERT_EQ(hydrix::saturation_temperature_at(p, tc, dtc_dp), 0) << p;
        EXPECT_GE(tc, previous) << "not monotonic at " << p;
        previous = tc;
        double ps = nan, dps = nan;
        hydrix::saturation_pressure(ps, dps, true, tc);
        worst_p = std::fmax(worst_p, std::fabs(ps - p) / (DBL_EPSILON * p));
        worst_slope = std::fmax(worst_slope, std::fabs(dtc_dp * dps - 1.0) / DBL_EPSILON);
    }
    std::printf("psat(tc(p)) within %.1f ulp of p, dtc/dp dpsat/dT within %.1f ulp of 1\n", worst_p,
                worst_slope);
    EXPECT_LT(worst_p, 8.0);
    EXPECT_LT(worst_slope, 8.0);
}

// Where sateh2o works (50 kPa and up), it agrees with the inversion here to its
// own convergence tolerance.
TEST(SaturatedAtPressure, AgreesWithTheSaturationTemperatureProcedure) {
    for (double p : {50e3, 101325.0, 1e6, 5e6, 16e6}) {
        double tsat = nan, dtsatdp = nan;
        std::int32_t ierr = -1;
        hydrix::saturation_temperature(tsat, dtsatdp, p, 0.0, ierr);
        ASSERT_EQ(ierr, 0);
        const hydrix_saturated s = at_p(p);
        EXPECT_NEAR(s.tc, tsat, 1e-9) << "p " << p;
        EXPECT_NEAR(1.0 / s.dp_dt, dtsatdp, 1e-4 * dtsatdp) << "p " << p;
    }
}

// The table spans 0 to 350 °C, both ends included, and psat(0 °C) to
// psat(350 °C); beyond, and for NaN, status 2 with every field NaN. Above
// 350 °C sub-region 1 does not reach the saturation line.
TEST(Saturated, RefusesStatesOutsideTheRangeWithEveryFieldNaN) {
    const double p_lo = psat(0.0), p_hi = psat(350.0);
    for (double tc : {0.0, 350.0}) {
        hydrix_saturated s;
        EXPECT_EQ(hydrix::saturated_at_temperature(tc, true, s), 0) << tc;
    }
    for (double p : {p_lo, p_hi}) {
        hydrix_saturated s;
        EXPECT_EQ(hydrix::saturated_at_pressure(p, true, s), 0) << p;
        EXPECT_GE(s.tc, 0.0);
        EXPECT_LE(s.tc, 350.0);
    }
    for (double tc : {nan, -inf, -1.0, std::nextafter(0.0, -1.0), std::nextafter(350.0, inf), 360.0,
                      374.15, 400.0, inf}) {
        hydrix_saturated s;
        EXPECT_EQ(hydrix::saturated_at_temperature(tc, true, s), 2) << "tc " << tc;
        EXPECT_TRUE(all_nan(s)) << "tc " << tc;
    }
    for (double p : {nan, -1.0, 0.0, 600.0, std::nextafter(p_lo, 0.0), std::nextafter(p_hi, inf),
                     20e6, 22.12e6, 1e8, inf}) {
        hydrix_saturated s;
        EXPECT_EQ(hydrix::saturated_at_pressure(p, true, s), 2) << "p " << p;
        EXPECT_TRUE(all_nan(s)) << "p " << p;
    }
}

// Without slopes the values are the same bits and every slope is NaN.
TEST(Saturated, UnrequestedSlopesAreNaNAndValuesUnchanged) {
    for (double tc : {0.0, 100.0, 350.0}) {
        const hydrix_saturated with = at_t(tc, true), without = at_t(tc, false);
        EXPECT_EQ(without.tc, with.tc);
        for (const SaturatedField& f : saturated_fields) {
            EXPECT_EQ(without.*f.value, with.*f.value) << f.name;
            EXPECT_TRUE(std::isnan(without.*f.slope)) << f.name;
        }
        const hydrix_saturated by_p = at_p(with.p, false);
        EXPECT_TRUE(std::isnan(by_p.dp_dt));
    }
}

// Each saturated phase is the procedures' evaluation at (psat, tc) bit for
// bit, with the slopes along the line d/dT + d/dp dpsat/dT: over a dense
// sweep of the line, with and without slopes, by temperature and by pressure.
TEST(Saturated, PhasesAreTheProceduresAtTheLineBitForBit) {
    const auto same = [](double a, double b) {
        return std::memcmp(&a, &b, sizeof a) == 0 || (std::isnan(a) && std::isnan(b));
    };
    int mismatches = 0;
    for (int i = 0; i <= 7000; ++i) {
        const double tc = i == 0 ? 0.0 : i == 7000 ? 350.0 : 350.0 * i / 7000.0 + 1e-9 * (i % 7);
        for (bool slopes : {false, true}) {
            for (bool by_pressure : {false, true}) {
                const hydrix_saturated t = at_t(tc, slopes);
                const hydrix_saturated s = by_pressure ? at_p(t.p, slopes) : t;
                const double p = s.p, T = s.tc, dpdt = t.dp_dt;
                std::int32_t ierr = 0;
                double rl, rl_p, rl_t, hl, hl_p, hl_t, ml, ml_p, ml_t;
                double rv, rv_p, rv_t, hv, hv_p, hv_t, mv, mv_p, mv_t;
                hydrix::liquid_density(rl, rl_p, rl_t, slopes, p, T, ierr);
                hydrix::liquid_enthalpy(hl, hl_p, hl_t, slopes, p, T, ierr);
                hydrix::liquid_viscosity(ml, ml_p, ml_t, slopes, p, T);
                hydrix::steam_density(rv, rv_p, rv_t, slopes, p, T);
                hydrix::steam_enthalpy(hv, hv_p, hv_t, slopes, p, T);
                hydrix::steam_viscosity(mv, mv_p, mv_t, slopes, p, T);
                const double dp = by_pressure ? s.dp_dt : dpdt;
                const std::pair<double, double> pairs[] = {
                    {s.rho_l, rl},
                    {s.h_l, hl},
                    {s.mu_l, ml},
                    {s.rho_v, rv},
                    {s.h_v, hv},
                    {s.mu_v, mv},
                    {s.h_lv, hv - hl},
                    {s.drho_l_dt, slopes ? rl_t + rl_p * dp : s.drho_l_dt},
                    {s.dh_l_dt, slopes ? hl_t + hl_p * dp : s.dh_l_dt},
                    {s.dmu_l_dt, slopes ? ml_t + ml_p * dp : s.dmu_l_dt},
                    {s.drho_v_dt, slopes ? rv_t + rv_p * dp : s.drho_v_dt},
                    {s.dh_v_dt, slopes ? hv_t + hv_p * dp : s.dh_v_dt},
                    {s.dmu_v_dt, slopes ? mv_t + mv_p * dp : s.dmu_v_dt},
                };
                EXPECT_EQ(ierr, 0) << "tc " << T;
                for (const auto& pr : pairs) {
                    if (!same(pr.first, pr.second) && ++mismatches <= 10) {
                        ADD_FAILURE() << "tc " << T << " p " << p << " slopes " << slopes
                                      << " by pressure " << by_pressure << ": " << pr.first
                                      << " against the procedures' " << pr.second;
                    }
                }
            }
        }
    }
    EXPECT_EQ(mismatches, 0);
}

// ---- The (p, h) state: round trips --------------------------------------------

// The worst temperature error of a round trip and where it happened, and the
// worst enthalpy residual |h(T) - h| at the returned T, in J/kg and in ulp of h.
struct RoundTrip {
    const char* region;
    double worst_dt = 0.0, dt_p = 0.0, dt_tc = 0.0;
    double worst_residual = 0.0, residual_ulps = 0.0, worst_ulps = 0.0;
    int states = 0;

    void add(double p, double tc, double tc_back, double h, double h_back) {
        ++states;
        const double dt = std::fabs(tc_back - tc);
        if (dt > worst_dt) {
            worst_dt = dt;
            dt_p = p;
            dt_tc = tc;
        }
        const double r = std::fabs(h_back - h);
        const double ulps = r / (DBL_EPSILON * std::fabs(h));
        if (r > worst_residual) {
            worst_residual = r;
            residual_ulps = ulps;
        }
        worst_ulps = std::fmax(worst_ulps, ulps);
    }
    void report() const {
        std::printf("%s: %d states, worst |dT| %.2e K (at %.6g Pa, %.6g degC), worst "
                    "|h(T) - h| %.2e J/kg (%.0f ulp of h there; at most %.0f ulp anywhere)\n",
                    region, states, worst_dt, dt_p, dt_tc, worst_residual, residual_ulps,
                    worst_ulps);
    }
};

// Pressures from just above p_lo to p_hi, denser towards p_lo (cubic spacing).
std::vector<double> pressures_above(double p_lo, double p_hi, int n) {
    std::vector<double> ps;
    for (int k = 1; k <= n; ++k) {
        const double u = static_cast<double>(k) / n;
        ps.push_back(p_lo + (p_hi - p_lo) * u * u * u);
    }
    return ps;
}

// Pressures log-spaced from p_lo to p_hi, both included.
std::vector<double> pressures_log(double p_lo, double p_hi, int n) {
    std::vector<double> ps;
    for (int k = 0; k <= n; ++k) {
        ps.push_back(p_lo * std::pow(p_hi / p_lo, static_cast<double>(k) / n));
    }
    return ps;
}

// The bracket of Tsat(p) holds the saturation temperature at every pressure
// of the line (log-spaced, and both sides of every node, 2^e (1 + j/8), where
// the chords and tangents change), and is at most 0.25 K wide (0.19 seen).
TEST(SaturationBracket, HoldsTheSaturationTemperatureAlongTheLine) {
    std::vector<double> ps = pressures_log(psat(0.0), psat(350.0), 200000);
    for (int e = 9; e < 24; ++e) {
        for (int j = 0; j < 8; ++j) {
            const double node = std::ldexp(1.0 + j / 8.0, e);
            for (double p : {std::nextafter(node, 0.0), node, std::nextafter(node, inf)}) {
                if (p >= psat(0.0) && p <= psat(350.0)) {
                    ps.push_back(p);
                }
            }
        }
    }
    double widest = 0.0;
    for (double p : ps) {
        double tc = nan, unused = nan;
        ASSERT_EQ(hydrix::saturation_temperature_at(p, tc, unused), 0) << p;
        const hydrix::TsatBracket b = hydrix::tsat_bracket(p);
        ASSERT_TRUE(b.lo <= tc && tc <= b.hi) << p << ": " << b.lo << " " << tc << " " << b.hi;
        widest = std::fmax(widest, b.hi - b.lo);
    }
    std::printf("Tsat bracket: widest %.3g K over %zu pressures\n", widest, ps.size());
    EXPECT_LT(widest, 0.25);
}

// Sub-region 1: 0 to 350 °C every 0.5 K, from just above the saturation
// pressure to 100 MPa. Every state comes back as liquid at its own
// temperature. The bound is set by the forward equation: the sub-region 1
// enthalpy sums terms some 1e3 times larger than h, so between neighbouring
// temperatures its rounding jumps by up to about 4e-12 of h (6e-6 J/kg at
// 350 °C); the iteration ends inside that noise, 1e-9 K at a cp of 5 kJ/(kg K).
TEST(StateAtPh, LiquidRoundTripsOverSubRegion1) {
    RoundTrip rt{"liquid round trip"};
    for (int i = 0; i <= 700; ++i) {
        const double tc = 0.5 * i;
        for (double p : pressures_above(psat(tc), 100e6, 40)) {
            const double h = h_liquid(p, tc);
            const hydrix_ph_state s = at_ph(p, h);
            ASSERT_EQ(s.phase, HYDRIX_PHASE_LIQUID) << "p " << p << ", tc " << tc;
            rt.add(p, tc, s.tc, h, h_liquid(p, s.tc));
            ASSERT_NEAR(s.tc, tc, 3e-9) << "p " << p << ", tc " << tc;
        }
    }
    rt.report();
    EXPECT_LT(rt.worst_residual, 2e-5);
}

// Sub-region 2: 0 to 800 °C every 1 K, from 1 Pa to just below the saturation
// pressure (up to 350 °C) or up to the boundary pressure pc L(theta) and
// 100 MPa (above), each a part in 1e9 inside: on the boundaries themselves
// rounding decides. The iteration ends within 4 ulp of h or at the rounding
// noise of the steam enthalpy: a few ulp over most of the region, growing to
// some 1e-11 of h (4e-5 J/kg, 7e-9 K) near the boundary L at high pressure.
TEST(StateAtPh, SteamRoundTripsOverSubRegion2) {
    RoundTrip rt{"steam round trip"};
    for (int i = 0; i <= 800; ++i) {
        const double tc = i;
        const double p_top = (tc <= 350.0 ? psat(tc) : p_boundary(tc)) * (1.0 - 1e-9);
        for (double p : pressures_log(1.0, p_top, 40)) {
            const double h = h_steam(p, tc);
            const hydrix_ph_state s = at_ph(p, h);
            ASSERT_EQ(s.phase, HYDRIX_PHASE_STEAM) << "p " << p << ", tc " << tc;
            rt.add(p, tc, s.tc, h, h_steam(p, s.tc));
            ASSERT_NEAR(s.tc, tc, 1e-8) << "p " << p << ", tc " << tc;
        }
    }
    rt.report();
    EXPECT_LT(rt.worst_residual, 1e-4);
}

// The inversion against mpmath's root of the same equations
// (tables_reference.py): T at which h(p, T) = h, to 50 digits.
TEST(StateAtPh, TemperatureMatchesOwnHighPrecisionRoot) {
    const struct {
        const char* where;
        double p, h, tc;
        std::int32_t phase;
    } rows[] = {
        {"compressed liquid", 5e6, 8e5, 187.90837625653385598, HYDRIX_PHASE_LIQUID},
        {"superheated steam", 1e6, 3e6, 275.85575735365965202, HYDRIX_PHASE_STEAM},
        {"steam above 350 °C and pc", 3e7, 3e6, 481.25031047186937095, HYDRIX_PHASE_STEAM},
    };
    for (const auto& r : rows) {
        const hydrix_ph_state s = at_ph(r.p, r.h);
        EXPECT_EQ(s.phase, r.phase) << r.where;
        std::printf("T(%g Pa, %g J/kg), %s: %.17g degC, error %.2e K\n", r.p, r.h, r.where, s.tc,
                    s.tc - r.tc);
        EXPECT_NEAR(s.tc, r.tc, 1e-12 * (r.tc + T0)) << r.where;
    }
}

// ---- The (p, h) state: slopes -------------------------------------------------

struct PhCase {
    const char* where;
    double p, h;
    std::int32_t phase;
    double dp, dh; // central-difference steps, Pa and J/kg
};

// States away from the phase boundaries by more than the difference steps,
// which are wide enough that the rounding noise of the temperature (up to
// 1e-9 K in the liquid) stays below 1e-7 of the difference.
const PhCase slope_cases[] = {
    {"cold liquid", 1e5, 1e5, HYDRIX_PHASE_LIQUID, 5e4, 100.0},
    {"hot compressed liquid", 15e6, 1.5e6, HYDRIX_PHASE_LIQUID, 1e6, 1e3},
    {"liquid at 99 MPa", 99e6, 1.2e6, HYDRIX_PHASE_LIQUID, 5e5, 1e3},
    {"liquid above the saturation line's end", 50e6, 1.4e6, HYDRIX_PHASE_LIQUID, 1e6, 1e3},
    {"two-phase, x near 0", 1e5, 4.5e5, HYDRIX_PHASE_TWO_PHASE, 1e3, 1e3},
    {"two-phase, x = 0.5", 1e6, 1.8e6, HYDRIX_PHASE_TWO_PHASE, 1e4, 1e3},
    {"two-phase, x near 1", 5e6, 2.75e6, HYDRIX_PHASE_TWO_PHASE, 1e4, 1e3},
    {"two-phase at 16 MPa", 16e6, 2e6, HYDRIX_PHASE_TWO_PHASE, 1e4, 1e3},
    {"two-phase at 1 kPa", 1e3, 1.5e6, HYDRIX_PHASE_TWO_PHASE, 10.0, 1e3},
    {"low-pressure steam", 1e3, 2.6e6, HYDRIX_PHASE_STEAM, 10.0, 1e3},
    {"steam below the triple-point pressure", 100.0, 2.7e6, HYDRIX_PHASE_STEAM, 1.0, 1e3},
    {"superheated steam", 1e6, 3e6, HYDRIX_PHASE_STEAM, 1e4, 1e3},
    {"steam near the line at 16 MPa", 16e6, 2.6e6, HYDRIX_PHASE_STEAM, 1e4, 500.0},
    {"dense steam above 350 °C", 30e6, 3e6, HYDRIX_PHASE_STEAM, 1e5, 1e3},
    {"steam at 800 °C", 1e5, 4.1e6, HYDRIX_PHASE_STEAM, 1e3, 1e3},
};

// dT/dp|h, dT/dh|p, drho/dp|h, drho/dh|p (and dx/dp|h, dx/dh|p in the
// two-phase region) against central differences of the state itself.
TEST(StateAtPh, SlopesMatchCentralDifferencesInPressureAndEnthalpy) {
    struct Slope {
        const char* name;
        double hydrix_ph_state::*value;
        double hydrix_ph_state::*slope;
        bool in_p;
    };
    const Slope slopes[] = {
        {"dtc_dp", &hydrix_ph_state::tc, &hydrix_ph_state::dtc_dp, true},
        {"dtc_dh", &hydrix_ph_state::tc, &hydrix_ph_state::dtc_dh, false},
        {"drho_dp", &hydrix_ph_state::rho, &hydrix_ph_state::drho_dp, true},
        {"drho_dh", &hydrix_ph_state::rho, &hydrix_ph_state::drho_dh, false},
        {"dx_dp", &hydrix_ph_state::x, &hydrix_ph_state::dx_dp, true},
        {"dx_dh", &hydrix_ph_state::x, &hydrix_ph_state::dx_dh, false},
    };
    double worst = 0.0;
    for (const PhCase& c : slope_cases) {
        const hydrix_ph_state s = at_ph(c.p, c.h);
        ASSERT_EQ(s.phase, c.phase) << c.where;
        for (const Slope& d : slopes) {
            const auto f = [&](double v) {
                const hydrix_ph_state t = d.in_p ? at_ph(v, c.h, false) : at_ph(c.p, v, false);
                EXPECT_EQ(t.phase, c.phase) << c.where << ", " << d.name << " step";
                return t.*d.value;
            };
            const double x0 = d.in_p ? c.p : c.h;
            const double fd = central_diff(f, x0, d.in_p ? c.dp : c.dh);
            const double analytic = s.*d.slope;
            if (fd == 0.0) {
                EXPECT_EQ(analytic, 0.0) << c.where << ", " << d.name;
                continue;
            }
            const double err = std::fabs(analytic - fd) / std::fabs(fd);
            worst = std::fmax(worst, err);
            EXPECT_LT(err, 1e-6) << c.where << ", " << d.name << ": analytic " << analytic
                                 << ", central difference " << fd;
        }
    }
    std::printf("(p, h) slopes: worst relative error against central differences %.2e\n", worst);
}

// Without slopes: the same values bit for bit, and every slope NaN.
TEST(StateAtPh, UnrequestedSlopesAreNaNAndValuesUnchanged) {
    for (const PhCase& c : slope_cases) {
        const hydrix_ph_state with = at_ph(c.p, c.h, true), without = at_ph(c.p, c.h, false);
        EXPECT_EQ(without.phase, with.phase) << c.where;
        EXPECT_EQ(without.x, with.x) << c.where;
        EXPECT_EQ(without.tc, with.tc) << c.where;
        EXPECT_EQ(without.rho, with.rho) << c.where;
        for (double v : {without.dx_dp, without.dx_dh, without.dtc_dp, without.dtc_dh,
                         without.drho_dp, without.drho_dh}) {
            EXPECT_TRUE(std::isnan(v)) << c.where;
        }
    }
}

// The same over the whole plane, a grid in log p and h (and states whose
// start lies within a microkelvin of the root, where the iteration ends at
// its first step): phase, status, x, T and rho bit for bit with and without
// slopes.
TEST(StateAtPh, ValuesWithoutSlopesAreThoseWithSlopesOverThePlane) {
    std::vector<std::pair<double, double>> states = {
        {4786.300923226385, 133900.0}, {5754.399373371566, 133900.0}, {96129.6016959656, 79900.0}};
    for (double p : pressures_log(1.0, 100e6, 300)) {
        for (int k = 0; k <= 860; ++k) {
            states.emplace_back(p, -2e4 + 5000.0 * k);
        }
    }
    int differ = 0;
    for (const auto& [p, h] : states) {
        hydrix_ph_state with, without;
        const std::int32_t sw = hydrix::state_at_ph(p, h, true, with);
        const std::int32_t so = hydrix::state_at_ph(p, h, false, without);
        const bool same = sw == so && with.phase == without.phase &&
                          std::memcmp(&with.x, &without.x, sizeof(double)) == 0 &&
                          std::memcmp(&with.tc, &without.tc, sizeof(double)) == 0 &&
                          std::memcmp(&with.rho, &without.rho, sizeof(double)) == 0;
        EXPECT_TRUE(same) << "p " << p << ", h " << h << ": rho " << with.rho << " / "
                          << without.rho << ", tc " << with.tc << " / " << without.tc;
        differ += same ? 0 : 1;
        if (differ > 10) {
            return;
        }
    }
}

// ---- The (p, h) state: phase boundaries and range -----------------------------

// At h = h' the state is two-phase with x exactly 0 and at h = h'' with x
// exactly 1, both at Tsat(p); one ulp below h' it is liquid and one ulp above
// h'' steam, each at Tsat(p) to the rounding noise of the enthalpy (at most
// 3e-9 K), and the densities meet those of the saturated phases.
TEST(StateAtPh, QualityIsExactlyZeroAndOneOnThePhaseBoundaries) {
    for (double p : {psat(0.0), 1e3, 101325.0, 1e6, 1e7, psat(350.0)}) {
        const hydrix_saturated sat = at_p(p);
        const double dt = 3e-9;

        const hydrix_ph_state bubble = at_ph(p, sat.h_l);
        EXPECT_EQ(bubble.phase, HYDRIX_PHASE_TWO_PHASE) << p;
        EXPECT_EQ(bubble.x, 0.0) << p;
        EXPECT_EQ(bubble.tc, sat.tc) << p;
        EXPECT_NEAR(bubble.rho, sat.rho_l, 2.0 * DBL_EPSILON * sat.rho_l) << p;

        const hydrix_ph_state dew = at_ph(p, sat.h_v);
        EXPECT_EQ(dew.phase, HYDRIX_PHASE_TWO_PHASE) << p;
        EXPECT_EQ(dew.x, 1.0) << p;
        EXPECT_EQ(dew.tc, sat.tc) << p;
        EXPECT_NEAR(dew.rho, sat.rho_v, 2.0 * DBL_EPSILON * sat.rho_v) << p;

        // Next to 0 °C the liquid one ulp below h' lies within the
        // enthalpy's rounding noise of the range's lower end: not tested.
        if (sat.tc > dt) {
            const hydrix_ph_state liquid = at_ph(p, std::nextafter(sat.h_l, -inf));
            EXPECT_EQ(liquid.phase, HYDRIX_PHASE_LIQUID) << p;
            EXPECT_EQ(liquid.x, 0.0) << p;
            EXPECT_NEAR(liquid.tc, sat.tc, dt) << p;
            EXPECT_NEAR(liquid.rho, sat.rho_l, 1e-11 * sat.rho_l) << p;
        }
        const hydrix_ph_state steam = at_ph(p, std::nextafter(sat.h_v, inf));
        EXPECT_EQ(steam.phase, HYDRIX_PHASE_STEAM) << p;
        EXPECT_EQ(steam.x, 1.0) << p;
        EXPECT_NEAR(steam.tc, sat.tc, dt) << p;
        EXPECT_NEAR(steam.rho, sat.rho_v, 1e-11 * sat.rho_v) << p;
    }
}

// Within a few ulps of h'(p) and h''(p) all along the line (log-spaced
// pressures, both ends and the neighbours of the upper one): below h' liquid,
// from h' to h'' two-phase with 0 <= x <= 1 at Tsat(p), above h'' steam; the
// liquid and the steam at Tsat(p) to the rounding noise of the enthalpy. A
// phase decided by a start, a table or a margin instead of h' and h''
// themselves, or a Newton step that ends on the wrong side of Tsat(p), fails
// here.
TEST(StateAtPh, PhaseNextToTheSaturationLineToTheUlp) {
    std::vector<double> ps = pressures_log(psat(0.0), psat(350.0), 400);
    for (double p : {std::nextafter(psat(350.0), 0.0), std::nextafter(psat(0.0), inf), 16.5e6}) {
        ps.push_back(p);
    }
    const auto ulps = [](double h, int k) {
        for (; k > 0; --k) {
            h = std::nextafter(h, inf);
        }
        for (; k < 0; ++k) {
            h = std::nextafter(h, -inf);
        }
        return h;
    };
    const double dt = 3e-9; // K, the noise of the liquid enthalpy near 350 degC
    int failures = 0;
    for (double p : ps) {
        const hydrix_saturated sat = at_p(p, false);
        for (int k = -3; k <= 3; ++k) {
            for (const bool bubble : {true, false}) {
                const double h = ulps(bubble ? sat.h_l : sat.h_v, k);
                const std::int32_t want =
                    bubble ? (k < 0 ? HYDRIX_PHASE_LIQUID : HYDRIX_PHASE_TWO_PHASE)
                           : (k > 0 ? HYDRIX_PHASE_STEAM : HYDRIX_PHASE_TWO_PHASE);
                if (want == HYDRIX_PHASE_LIQUID && sat.tc < dt) {
                    continue; // within the noise of 0 degC: may be refused
                }
                hydrix_ph_state s;
                const std::int32_t status = hydrix::state_at_ph(p, h, true, s);
                const bool ok =
                    status == 0 && s.phase == want &&
                    (want == HYDRIX_PHASE_TWO_PHASE ? s.tc == sat.tc && s.x >= 0.0 && s.x <= 1.0 &&
                                                          (k != 0 || s.x == (bubble ? 0.0 : 1.0))
                                                    : std::fabs(s.tc - sat.tc) <= dt);
                EXPECT_TRUE(ok) << "p " << p << ", " << k << " ulp from " << (bubble ? "h'" : "h''")
                                << ": status " << status << ", phase " << s.phase << ", tc " << s.tc
                                << " (Tsat " << sat.tc << "), x " << s.x;
                failures += ok ? 0 : 1;
                if (failures > 10) {
                    return;
                }
            }
        }
    }
}

// Above psat(350 degC), up to the critical pressure and beyond: the liquid
// ends at 350 degC and steam begins at the boundary pc L(theta); an ulp on
// either side of h(p, 350 degC) decides between liquid and refused.
TEST(StateAtPh, LiquidEndAbovePsat350ToTheUlp) {
    for (double p : {std::nextafter(psat(350.0), inf), 17e6, 22.12e6, 22.2e6, 60e6, 100e6}) {
        const double h_end = h_liquid(p, 350.0);
        const hydrix_ph_state end = at_ph(p, h_end);
        EXPECT_EQ(end.phase, HYDRIX_PHASE_LIQUID) << p;
        EXPECT_EQ(end.tc, 350.0) << p;
        const hydrix_ph_state below = at_ph(p, std::nextafter(h_end, -inf));
        EXPECT_EQ(below.phase, HYDRIX_PHASE_LIQUID) << p;
        EXPECT_NEAR(below.tc, 350.0, 3e-9) << p;
        hydrix_ph_state above;
        EXPECT_EQ(hydrix::state_at_ph(p, std::nextafter(h_end, inf), true, above), 2) << p;
    }
}

// The ends of the ranges are inside and come back as the end temperature
// exactly: 0 °C and 350 °C of the liquid, 0 °C and 800 °C of steam, 100 MPa,
// and the boundary temperature where pc L(theta) = p.
TEST(StateAtPh, RangeEndsAreInside) {
    const struct {
        const char* where;
        double p, h, tc;
        std::int32_t phase;
    } rows[] = {
        {"liquid at 0 °C, 1 bar", 1e5, h_liquid(1e5, 0.0), 0.0, HYDRIX_PHASE_LIQUID},
        {"liquid at 0 °C, 100 MPa", 100e6, h_liquid(100e6, 0.0), 0.0, HYDRIX_PHASE_LIQUID},
        {"liquid at 350 °C, 100 MPa", 100e6, h_liquid(100e6, 350.0), 350.0, HYDRIX_PHASE_LIQUID},
        {"liquid at 350 °C, 20 MPa", 20e6, h_liquid(20e6, 350.0), 350.0, HYDRIX_PHASE_LIQUID},
        {"steam at 800 °C, 1 bar", 1e5, h_steam(1e5, 800.0), 800.0, HYDRIX_PHASE_STEAM},
        {"steam at 800 °C, 100 MPa", 100e6, h_steam(100e6, 800.0), 800.0, HYDRIX_PHASE_STEAM},
        {"steam at 0 °C, 100 Pa", 100.0, h_steam(100.0, 0.0), 0.0, HYDRIX_PHASE_STEAM},
    };
    for (const auto& r : rows) {
        const hydrix_ph_state s = at_ph(r.p, r.h);
        EXPECT_EQ(s.phase, r.phase) << r.where;
        EXPECT_EQ(s.tc, r.tc) << r.where;
    }
    // The boundary of sub-region 2 above 350 °C, where pc L(theta) = p: steam
    // a microkelvin above it, refused a microkelvin below.
    for (double p : {20e6, 50e6, 100e6}) {
        const double L2 = 19.31380707, L1 = -34.17061978, L0 = 15.74373327;
        const double theta =
            (-L1 + std::sqrt(L1 * L1 - 4.0 * L2 * (L0 - p / 22120000.0))) / (2.0 * L2);
        const double tc_l = theta * 647.3 - T0;
        EXPECT_NEAR(p_boundary(tc_l), p, 1e-12 * p);
        const hydrix_ph_state s = at_ph(p, h_steam(p, tc_l + 1e-6));
        EXPECT_EQ(s.phase, HYDRIX_PHASE_STEAM) << p;
        EXPECT_NEAR(s.tc, tc_l + 1e-6, 1e-9) << p;
        hydrix_ph_state below;
        EXPECT_EQ(hydrix::state_at_ph(p, h_steam(p, tc_l - 1e-6), true, below), 2) << p;
    }
}

// Refused with status 2, phase 0 and every field NaN: NaN inputs, pressures
// outside 0 < p <= 100 MPa, enthalpies below 0 °C or above 800 °C, the
// two-phase region above 350 °C, and the states between 350 °C liquid and the
// sub-region 2 boundary that neither sub-region covers.
TEST(StateAtPh, RefusesStatesOutsideTheRanges) {
    const double p_hi = psat(350.0);
    const struct {
        const char* what;
        double p, h;
    } rows[] = {
        {"NaN pressure", nan, 1e6},
        {"NaN enthalpy", 1e6, nan},
        {"zero pressure", 0.0, 2.6e6},
        {"negative pressure", -1e5, 1e6},
        {"infinite pressure", inf, 1e6},
        {"above 100 MPa", std::nextafter(100e6, inf), 1e6},
        {"infinite enthalpy", 1e5, inf},
        {"minus infinite enthalpy", 1e5, -inf},
        {"colder than 0 °C, liquid", 1e5, std::nextafter(h_liquid(1e5, 0.0), -inf)},
        {"colder than 0 °C at 100 MPa", 100e6, std::nextafter(h_liquid(100e6, 0.0), -inf)},
        {"colder than 0 °C, steam below 611 Pa", 100.0, std::nextafter(h_steam(100.0, 0.0), -inf)},
        {"a liquid enthalpy below 611 Pa", 100.0, 1e5},
        {"hotter than 800 °C", 1e5, std::nextafter(h_steam(1e5, 800.0), inf)},
        {"hotter than 800 °C at 100 MPa", 100e6, std::nextafter(h_steam(100e6, 800.0), inf)},
        {"two-phase above 350 °C (17 MPa)", 17e6, 2e6},
        {"two-phase above 350 °C (22 MPa)", 22e6, 2e6},
        {"just above psat(350 °C), above the liquid", std::nextafter(p_hi, inf),
         std::nextafter(h_liquid(std::nextafter(p_hi, inf), 350.0), inf)},
        {"above 350 °C liquid at 20 MPa", 20e6, std::nextafter(h_liquid(20e6, 350.0), inf)},
        {"between liquid and steam at 20 MPa", 20e6, 2e6},
        {"between liquid and steam at 100 MPa", 100e6, 2e6},
    };
    for (const auto& r : rows) {
        hydrix_ph_state s;
        EXPECT_EQ(hydrix::state_at_ph(r.p, r.h, true, s), 2) << r.what;
        EXPECT_EQ(s.phase, 0) << r.what;
        EXPECT_TRUE(all_nan(s)) << r.what;
    }
}

// Arbitrary (p, h) over and around the whole plane: every state given back is
// inside the range of its own sub-region, reproduces h through that
// sub-region's forward enthalpy (or, two-phase, lies between h' and h'' with
// 0 <= x <= 1), and has every field finite; every refused state has every
// field NaN.
TEST(StateAtPh, ArbitraryStatesAreConsistentOrRefused) {
    std::mt19937_64 random(20261230);
    std::uniform_real_distribution<double> log_p(0.0, 8.0), enthalpy(-1e5, 4.5e6);
    int accepted = 0;
    for (int i = 0; i < 20000; ++i) {
        const double p = std::pow(10.0, log_p(random)), h = enthalpy(random);
        hydrix_ph_state s;
        const std::int32_t status = hydrix::state_at_ph(p, h, true, s);
        if (status != 0) {
            ASSERT_EQ(status, 2) << "p " << p << ", h " << h;
            ASSERT_TRUE(all_nan(s) && s.phase == 0) << "p " << p << ", h " << h;
            continue;
        }
        ++accepted;
        for (double v : all_fields(s)) {
            ASSERT_TRUE(std::isfinite(v)) << "p " << p << ", h " << h;
        }
        ASSERT_GE(s.tc, 0.0);
        if (s.phase == HYDRIX_PHASE_LIQUID) {
            ASSERT_LE(s.tc, 350.0);
            ASSERT_GE(p, psat(s.tc) * (1.0 - 1e-12)) << "liquid below psat: " << p << ", " << h;
            ASSERT_NEAR(h_liquid(p, s.tc), h, 2e-5) << "p " << p << ", h " << h;
            ASSERT_EQ(s.x, 0.0);
        } else if (s.phase == HYDRIX_PHASE_STEAM) {
            ASSERT_LE(s.tc, 800.0);
            const double p_top = s.tc <= 350.0 ? psat(s.tc) : p_boundary(s.tc);
            ASSERT_LE(p, p_top * (1.0 + 1e-12)) << "steam above its range: " << p << ", " << h;
            ASSERT_NEAR(h_steam(p, s.tc), h, 1e-4) << "p " << p << ", h " << h;
            ASSERT_EQ(s.x, 1.0);
        } else {
            ASSERT_EQ(s.phase, HYDRIX_PHASE_TWO_PHASE);
            const hydrix_saturated sat = at_p(p);
            ASSERT_EQ(s.tc, sat.tc);
            ASSERT_TRUE(h >= sat.h_l && h <= sat.h_v && s.x >= 0.0 && s.x <= 1.0)
                << "p " << p << ", h " << h;
            ASSERT_TRUE(s.rho <= sat.rho_l && s.rho >= sat.rho_v) << "p " << p << ", h " << h;
        }
    }
    EXPECT_GT(accepted, 10000);
}

} // namespace
