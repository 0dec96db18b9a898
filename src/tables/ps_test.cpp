// Tests of the state at pressure and entropy and of the saturated phases'
// entropy, through the C interface of the library: round trips
// T -> s(p, T) -> T over dense grids of both sub-regions, the temperature
// against mpmath's root of the same equations, the slopes (the two-phase
// mixture included) against central differences in p and s, quality 0 and 1
// exactly on the phase boundaries, the refused states, and the C++ wrappers
// of hydrix.hpp.
#include "hydrix.hpp"
#include "hydrix_ext.h"

#include "fd.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <vector>

namespace {

using hydrix::test::central_diff;

constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double T0 = 273.15; // K at 0 °C

double psat(double tc) {
    double p = nan, unused = nan;
    saprh2o(&p, &unused, 0, &tc);
    return p;
}

double p_boundary(double tc) {
    const double theta = (tc + T0) / 647.3;
    return std::fmin(22120000.0 * (15.74373327 + theta * (-34.17061978 + theta * 19.31380707)),
                     100e6);
}

// The forward entropy of one phase, and its enthalpy.
struct Forward {
    double s, h;
};
Forward liquid(double p, double tc) {
    hydrix_pt_state o;
    return hydrix_liquid_thermo(p, tc, 0, &o) == 0 ? Forward{o.thermo.s, o.props.h}
                                                   : Forward{nan, nan};
}
Forward steam(double p, double tc) {
    hydrix_pt_state o;
    return hydrix_steam_thermo(p, tc, 0, &o) == 0 ? Forward{o.thermo.s, o.props.h}
                                                  : Forward{nan, nan};
}

hydrix_ps_state at_ps(double p, double s, bool slopes = true) {
    hydrix_ps_state r;
    const std::int32_t status = hydrix_state_at_ps(p, s, slopes ? 1 : 0, &r);
    EXPECT_EQ(status == 0, r.phase != 0) << "p " << p << ", s " << s;
    return r;
}

// The worst round-trip error of a grid: in T, and the residual s(T') - s.
struct RoundTrip {
    const char* what;
    double worst_t = 0.0, worst_residual = 0.0, at_p = 0.0, at_tc = 0.0;
    void add(double p, double tc, double back, double s, double s_back) {
        const double e = std::fabs(back - tc);
        if (e > worst_t) {
            worst_t = e;
            at_p = p;
            at_tc = tc;
        }
        worst_residual = std::fmax(worst_residual, std::fabs(s_back - s));
    }
    void report() const {
        std::printf("%s: worst |T' - T| %.2e K (p %.6g Pa, tc %g degC), worst |s(T') - s| %.2e "
                    "J/(kg K)\n",
                    what, worst_t, at_p, at_tc, worst_residual);
    }
};

std::vector<double> pressures_above(double p_lo, double p_hi, int n) {
    std::vector<double> ps;
    for (int k = 1; k <= n; ++k) {
        const double u = static_cast<double>(k) / n;
        ps.push_back(p_lo + (p_hi - p_lo) * u * u * u);
    }
    return ps;
}

std::vector<double> pressures_log(double p_lo, double p_hi, int n) {
    std::vector<double> ps;
    for (int k = 0; k <= n; ++k) {
        ps.push_back(p_lo * std::pow(p_hi / p_lo, static_cast<double>(k) / n));
    }
    return ps;
}

// Sub-region 1, 0 to 350 °C every 1 K from just above psat to 100 MPa: each
// state comes back as liquid at its own temperature. Near 0 °C the entropy
// is small and its rounding noise (some 1e-11 J/(kg K), from the sums of
// terms 1e3 times larger) sets the end of the iteration; ds/dT = cp/T is
// some 15 J/(kg K^2) there.
TEST(StateAtPs, LiquidRoundTripsOverSubRegion1) {
    RoundTrip rt{"(p, s) liquid round trip"};
    for (int i = 0; i <= 350; ++i) {
        const double tc = i;
        for (double p : pressures_above(psat(tc), 100e6, 30)) {
            const double s = liquid(p, tc).s;
            const hydrix_ps_state r = at_ps(p, s);
            ASSERT_EQ(r.phase, HYDRIX_PHASE_LIQUID) << "p " << p << ", tc " << tc;
            rt.add(p, tc, r.tc, s, liquid(p, r.tc).s);
            ASSERT_NEAR(r.tc, tc, 3e-9) << "p " << p << ", tc " << tc;
            ASSERT_NEAR(r.h, liquid(p, tc).h, 2e-5 + 1e-12 * std::fabs(r.h));
        }
    }
    rt.report();
    EXPECT_LT(rt.worst_residual, 1e-8);
}

// Sub-region 2, 0 to 800 °C every 2 K, from 1 Pa to just below psat (up to
// 350 °C) or the boundary pressure (above).
TEST(StateAtPs, SteamRoundTripsOverSubRegion2) {
    RoundTrip rt{"(p, s) steam round trip"};
    for (int i = 0; i <= 400; ++i) {
        const double tc = 2.0 * i;
        const double p_top = (tc <= 350.0 ? psat(tc) : p_boundary(tc)) * (1.0 - 1e-9);
        for (double p : pressures_log(1.0, p_top, 30)) {
            const double s = steam(p, tc).s;
            const hydrix_ps_state r = at_ps(p, s);
            ASSERT_EQ(r.phase, HYDRIX_PHASE_STEAM) << "p " << p << ", tc " << tc;
            rt.add(p, tc, r.tc, s, steam(p, r.tc).s);
            ASSERT_NEAR(r.tc, tc, 1e-8) << "p " << p << ", tc " << tc;
        }
    }
    rt.report();
    EXPECT_LT(rt.worst_residual, 1e-8);
}

// Against mpmath's root of the same equations (src/tables/gibbs_reference.py,
// PS_STATES): T at which s(p, T) = s, to 50 digits.
TEST(StateAtPs, TemperatureMatchesOwnHighPrecisionRoot) {
    const struct {
        const char* where;
        double p, s, tc;
        std::int32_t phase;
    } rows[] = {
        {"compressed liquid", 5e6, 2000.0, 166.31512219358518103, HYDRIX_PHASE_LIQUID},
        {"superheated steam", 1e6, 7000.0, 267.72629723818914373, HYDRIX_PHASE_STEAM},
        {"steam above 350 °C and pc", 3e7, 6000.0, 541.04760334223245094, HYDRIX_PHASE_STEAM},
        {"steam below the triple-point pressure", 100.0, 10000.0, 0.91361122988098859274,
         HYDRIX_PHASE_STEAM},
    };
    for (const auto& r : rows) {
        const hydrix_ps_state s = at_ps(r.p, r.s);
        EXPECT_EQ(s.phase, r.phase) << r.where;
        std::printf("T(%g Pa, %g J/(kg K)), %s: %.17g degC, error %.2e K\n", r.p, r.s, r.where,
                    s.tc, s.tc - r.tc);
        EXPECT_NEAR(s.tc, r.tc, 1e-12 * (r.tc + T0)) << r.where;
    }
}

// ---- Slopes ------------------------------------------------------------------

struct PsCase {
    const char* where;
    double p, s;
    std::int32_t phase;
    double dp, ds; // central-difference steps, Pa and J/(kg K)
};

const PsCase slope_cases[] = {
    {"cold liquid", 1e5, 300.0, HYDRIX_PHASE_LIQUID, 5e4, 0.5},
    {"hot compressed liquid", 15e6, 3000.0, HYDRIX_PHASE_LIQUID, 1e5, 0.5},
    {"liquid at 99 MPa", 99e6, 3000.0, HYDRIX_PHASE_LIQUID, 5e5, 0.5},
    {"two-phase, x near 0", 1e5, 1400.0, HYDRIX_PHASE_TWO_PHASE, 1e3, 1.0},
    {"two-phase, x = 0.5", 1e6, 4500.0, HYDRIX_PHASE_TWO_PHASE, 1e4, 1.0},
    {"two-phase, x near 1", 5e6, 5900.0, HYDRIX_PHASE_TWO_PHASE, 1e4, 1.0},
    {"two-phase at 1 kPa", 1e3, 5000.0, HYDRIX_PHASE_TWO_PHASE, 10.0, 1.0},
    {"steam below the triple-point pressure", 100.0, 10000.0, HYDRIX_PHASE_STEAM, 1.0, 1.0},
    {"superheated steam", 1e6, 7000.0, HYDRIX_PHASE_STEAM, 1e4, 1.0},
    {"dense steam above 350 °C", 30e6, 6000.0, HYDRIX_PHASE_STEAM, 1e5, 1.0},
    {"steam at 800 °C", 1e5, 9000.0, HYDRIX_PHASE_STEAM, 1e3, 1.0},
};

// dT, dh, drho and dx in p at constant s and in s at constant p against
// central differences of the state itself.
TEST(StateAtPs, SlopesMatchCentralDifferencesInPressureAndEntropy) {
    struct Slope {
        const char* name;
        double hydrix_ps_state::*value;
        double hydrix_ps_state::*slope;
        bool in_p;
    };
    const Slope slopes[] = {
        {"dtc_dp", &hydrix_ps_state::tc, &hydrix_ps_state::dtc_dp, true},
        {"dtc_ds", &hydrix_ps_state::tc, &hydrix_ps_state::dtc_ds, false},
        {"dh_dp", &hydrix_ps_state::h, &hydrix_ps_state::dh_dp, true},
        {"dh_ds", &hydrix_ps_state::h, &hydrix_ps_state::dh_ds, false},
        {"drho_dp", &hydrix_ps_state::rho, &hydrix_ps_state::drho_dp, true},
        {"drho_ds", &hydrix_ps_state::rho, &hydrix_ps_state::drho_ds, false},
        {"dx_dp", &hydrix_ps_state::x, &hydrix_ps_state::dx_dp, true},
        {"dx_ds", &hydrix_ps_state::x, &hydrix_ps_state::dx_ds, false},
    };
    double worst = 0.0;
    for (const PsCase& c : slope_cases) {
        const hydrix_ps_state s = at_ps(c.p, c.s);
        ASSERT_EQ(s.phase, c.phase) << c.where;
        for (const Slope& d : slopes) {
            const auto f = [&](double v) {
                const hydrix_ps_state t = d.in_p ? at_ps(v, c.s, false) : at_ps(c.p, v, false);
                EXPECT_EQ(t.phase, c.phase) << c.where << ", " << d.name << " step";
                return t.*d.value;
            };
            const double fd = central_diff(f, d.in_p ? c.p : c.s, d.in_p ? c.dp : c.ds);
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
        // dh = T ds + v dp: at constant p, dh/ds = T; at constant s, dh/dp =
        // 1/rho. In one phase to rounding; in the mixture dh/ds is
        // (h'' - h')/(s'' - s'), which IFC-67's three equations (the line,
        // sub-regions 1 and 2) hold to T within some 1e-4 only.
        if (c.phase != HYDRIX_PHASE_TWO_PHASE) {
            EXPECT_NEAR(s.dh_ds, s.tc + T0, 1e-12 * (s.tc + T0)) << c.where;
            EXPECT_NEAR(s.dh_dp, 1.0 / s.rho, 1e-12 / s.rho) << c.where;
        } else {
            EXPECT_NEAR(s.dh_ds, s.tc + T0, 2e-4 * (s.tc + T0)) << c.where;
        }
    }
    std::printf("(p, s) slopes: worst relative error against central differences %.2e\n", worst);
}

TEST(StateAtPs, UnrequestedSlopesAreNaNAndValuesUnchanged) {
    for (const PsCase& c : slope_cases) {
        const hydrix_ps_state with = at_ps(c.p, c.s, true), without = at_ps(c.p, c.s, false);
        EXPECT_EQ(without.phase, with.phase) << c.where;
        EXPECT_EQ(without.x, with.x) << c.where;
        EXPECT_EQ(without.tc, with.tc) << c.where;
        EXPECT_EQ(without.h, with.h) << c.where;
        EXPECT_EQ(without.rho, with.rho) << c.where;
        for (double v : {without.dx_dp, without.dx_ds, without.dtc_dp, without.dtc_ds,
                         without.dh_dp, without.dh_ds, without.drho_dp, without.drho_ds}) {
            EXPECT_TRUE(std::isnan(v)) << c.where;
        }
    }
}

// ---- Phase boundaries, the saturated entropy, refused states ---------------

// At s = s' the state is two-phase with x exactly 0, at s = s'' with x
// exactly 1, at Tsat(p) with h' and h''; the saturated entropies agree with
// the whole states at (psat, Tsat), and along the line
// s'' - s' = (h'' - h')/T to the consistency of the two sub-regions.
TEST(StateAtPs, QualityIsExactlyZeroAndOneOnThePhaseBoundaries) {
    for (double p : {psat(0.0), 1e3, 101325.0, 1e6, 1e7, psat(350.0)}) {
        hydrix_saturated_entropy se;
        hydrix_saturated sat;
        ASSERT_EQ(hydrix_saturated_entropy_at_pressure(p, 1, &se), 0) << p;
        ASSERT_EQ(hydrix_saturated_at_pressure(p, 1, &sat), 0) << p;
        EXPECT_EQ(se.tc, sat.tc);
        EXPECT_EQ(se.s_l, liquid(p, se.tc).s);
        EXPECT_EQ(se.s_v, steam(p, se.tc).s);
        const hydrix_ps_state l = at_ps(p, se.s_l), v = at_ps(p, se.s_v);
        EXPECT_EQ(l.phase, HYDRIX_PHASE_TWO_PHASE) << p;
        EXPECT_EQ(l.x, 0.0) << p;
        EXPECT_EQ(v.x, 1.0) << p;
        EXPECT_EQ(l.tc, sat.tc);
        EXPECT_NEAR(l.h, sat.h_l, 1e-9 * sat.h_v);
        EXPECT_NEAR(v.h, sat.h_v, 1e-9 * sat.h_v);
        // The Clausius-Clapeyron consistency of IFC-67's three equations:
        // within 0.1 % over the line.
        EXPECT_NEAR(se.s_lv, sat.h_lv / (sat.tc + T0), 1e-3 * se.s_lv) << p;
        // At psat(0 °C) the liquid's range is the one temperature 0 °C.
        if (p > psat(0.0)) {
            EXPECT_EQ(at_ps(p, std::nextafter(se.s_l, -1e9)).phase, HYDRIX_PHASE_LIQUID) << p;
        }
        EXPECT_EQ(at_ps(p, std::nextafter(se.s_v, 1e9)).phase, HYDRIX_PHASE_STEAM) << p;
    }
}

// The saturated entropy's slopes along the line against central differences
// in tc; s' = 0 at the triple point (to the 0.044 Pa by which the IFC-67
// line's psat(0.01 °C) = 611.244 Pa lies above the 611.2 Pa of the
// reference state: 3.6e-9 J/(kg K)).
TEST(SaturatedEntropy, SlopesAlongTheLineAndTheReferenceState) {
    for (double tc : {1.0, 50.0, 100.0, 200.0, 300.0, 349.0}) {
        hydrix_saturated_entropy se;
        ASSERT_EQ(hydrix_saturated_entropy_at_temperature(tc, 1, &se), 0);
        const auto s_l = [](double t) {
            hydrix_saturated_entropy x;
            hydrix_saturated_entropy_at_temperature(t, 0, &x);
            return x.s_l;
        };
        const auto s_v = [](double t) {
            hydrix_saturated_entropy x;
            hydrix_saturated_entropy_at_temperature(t, 0, &x);
            return x.s_v;
        };
        EXPECT_NEAR(se.ds_l_dt, central_diff(s_l, tc, 0.01), 1e-7 * std::fabs(se.ds_l_dt)) << tc;
        EXPECT_NEAR(se.ds_v_dt, central_diff(s_v, tc, 0.01), 1e-7 * std::fabs(se.ds_v_dt)) << tc;
        EXPECT_EQ(se.ds_lv_dt, se.ds_v_dt - se.ds_l_dt);
    }
    hydrix_saturated_entropy t;
    ASSERT_EQ(hydrix_saturated_entropy_at_temperature(0.01, 0, &t), 0);
    EXPECT_NEAR(t.s_l, 0.0, 5e-9);
    EXPECT_TRUE(std::isnan(t.ds_l_dt) && std::isnan(t.ds_v_dt) && std::isnan(t.ds_lv_dt));
    hydrix_pt_state o;
    ASSERT_EQ(hydrix_liquid_thermo(611.2, 0.01, 0, &o), 0);
    EXPECT_NEAR(o.thermo.s, 0.0, 1e-9);
    // Outside 0 to 350 °C, and NaN: refused, every field NaN.
    for (double tc : {-0.1, 350.5, nan}) {
        EXPECT_EQ(hydrix_saturated_entropy_at_temperature(tc, 1, &t), 2);
        EXPECT_TRUE(std::isnan(t.tc) && std::isnan(t.s_l) && std::isnan(t.s_v));
    }
    EXPECT_EQ(hydrix_saturated_entropy_at_pressure(2e7, 1, &t), 2);
    // The arrays: each element the scalar call's, one status per element.
    const double tcs[] = {20.0, 400.0, 100.0};
    hydrix_saturated_entropy arr[3];
    std::int32_t status[3];
    EXPECT_EQ(hydrix_saturated_entropy_at_temperature_array(3, tcs, 1, arr, status), 1u);
    EXPECT_EQ(status[1], 2);
    hydrix_saturated_entropy one;
    hydrix_saturated_entropy_at_temperature(100.0, 1, &one);
    EXPECT_EQ(arr[2].s_v, one.s_v);
    EXPECT_EQ(arr[2].ds_l_dt, one.ds_l_dt);
    const double ps[] = {1e5, 1e3};
    EXPECT_EQ(hydrix_saturated_entropy_at_pressure_array(2, ps, 0, arr, nullptr), 0u);
    EXPECT_TRUE(std::isnan(arr[1].ds_v_dt));
    EXPECT_EQ(hydrix_saturated_entropy_at_pressure_array(2, nullptr, 0, arr, status), 2u);
    EXPECT_EQ(hydrix_saturated_entropy_at_temperature(20.0, 1, nullptr),
              HYDRIX_STATUS_INVALID_ARGUMENT);
}

TEST(StateAtPs, RefusedStates) {
    const struct {
        const char* where;
        double p, s;
    } rows[] = {
        {"near-critical: above the liquid at 350 °C, below the steam boundary", 3e7, 5000.0},
        {"below the liquid at 0 °C", 1e6, -10.0},
        {"above steam at 800 °C (9565.8 J/(kg K))", 1e5, 9600.0},
        {"below the triple-point pressure, colder than 0 °C steam", 100.0, 9000.0},
        {"above 100 MPa", 1.5e8, 3000.0},
        {"no pressure", 0.0, 3000.0},
        {"NaN pressure", nan, 3000.0},
        {"NaN entropy", 1e5, nan},
    };
    for (const auto& r : rows) {
        hydrix_ps_state o;
        EXPECT_EQ(hydrix_state_at_ps(r.p, r.s, 1, &o), 2) << r.where;
        EXPECT_EQ(o.phase, 0) << r.where;
        EXPECT_TRUE(std::isnan(o.tc) && std::isnan(o.h) && std::isnan(o.rho) &&
                    std::isnan(o.dtc_ds))
            << r.where;
    }
    EXPECT_EQ(hydrix_state_at_ps(1e5, 7000.0, 1, nullptr), HYDRIX_STATUS_INVALID_ARGUMENT);
    const double p[] = {1e5, 3e7, 1e6};
    const double s[] = {7000.0, 5000.0, 2000.0};
    hydrix_ps_state out[3];
    std::int32_t status[3];
    EXPECT_EQ(hydrix_state_at_ps_array(3, p, s, 1, out, status), 1u);
    EXPECT_EQ(status[0], 0);
    EXPECT_EQ(status[1], 2);
    EXPECT_EQ(out[2].phase, HYDRIX_PHASE_LIQUID);
}

} // namespace

// ---- hydrix.hpp ---------------------------------------------------------------

namespace {

// The C++ wrappers return the C results, with the status in the struct.
TEST(HydrixHppThermo, WrappersAreTheCCalls) {
    hydrix_pt_state c;
    const std::int32_t st = hydrix_state_at_pt(1e7, 400.0, 1, &c);
    const hydrix::PtState pt = hydrix::state_at_pt(1e7, 400.0);
    EXPECT_EQ(pt.status, st);
    EXPECT_TRUE(pt.ok());
    EXPECT_EQ(pt.phase, HYDRIX_PHASE_STEAM);
    EXPECT_EQ(pt.thermo.s, c.thermo.s);
    EXPECT_EQ(pt.thermo.w, c.thermo.w);
    EXPECT_EQ(pt.props.rho, c.props.rho);
    EXPECT_EQ(hydrix::liquid_thermo(1e5, 20.0).thermo.cp, hydrix::liquid_state(1e5, 20.0).dh_dt);
    EXPECT_EQ(hydrix::steam_thermo(1e5, 200.0).phase, HYDRIX_PHASE_STEAM);
    const hydrix::PtState refused = hydrix::state_at_pt(3e7, 380.0);
    EXPECT_FALSE(refused.ok());
    EXPECT_EQ(refused.reason, HYDRIX_ABOVE_BOUNDARY);
    EXPECT_TRUE(std::isnan(hydrix::state_at_pt(1e5, 20.0, false).thermo.ds_dt));

    hydrix_ps_state cps;
    hydrix_state_at_ps(1e4, pt.thermo.s, 1, &cps);
    const hydrix::PsState ps = hydrix::state_at_ps(1e4, pt.thermo.s);
    EXPECT_EQ(ps.status, 0);
    EXPECT_EQ(ps.x, cps.x);
    EXPECT_EQ(ps.h, cps.h);
    const hydrix::SaturatedEntropy se = hydrix::saturated_entropy_at_pressure(1e4);
    EXPECT_TRUE(se.ok());
    EXPECT_EQ(se.s_v, hydrix::saturated_entropy_at_temperature(se.tc).s_v);
    EXPECT_FALSE(hydrix::saturated_entropy_at_temperature(400.0).ok());

    const double p[] = {1e5, 3e7}, tc[] = {20.0, 380.0}, s[] = {300.0, 5000.0};
    hydrix_pt_state pts[2];
    hydrix_ps_state pss[2];
    std::int32_t status[2];
    EXPECT_EQ(hydrix::state_at_pt_array(2, p, tc, pts, status), 1u);
    EXPECT_EQ(status[1], 2);
    EXPECT_EQ(pts[0].thermo.s, hydrix::state_at_pt(1e5, 20.0).thermo.s);
    EXPECT_EQ(hydrix::state_at_ps_array(2, p, s, pss), 1u);
    EXPECT_EQ(pss[0].phase, HYDRIX_PHASE_LIQUID);
}

} // namespace
