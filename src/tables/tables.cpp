// Steam tables on IFC-67 sub-regions 1 and 2: the saturated phases on the
// saturation line with their slopes along it, and the state at pressure and
// enthalpy (phase, quality, temperature, density) with its slopes.
//
// Ranges (the formulation's own): sub-region 1 from 0 to 350 degC, from the
// saturation pressure up to 100 MPa; sub-region 2 from 0 to 800 degC, on the
// vapour side of the saturation line up to 350 degC and below the boundary
// pressure pc L(theta) above it, and at most 100 MPa. Between 350 degC and
// the critical point neither sub-region reaches the saturation line.
#include "tables/tables.h"

#include "ifc67/constants.h"
#include "liquid/liquid.h"
#include "liquid/region1.h"
#include "saturation/saturation.h"
#include "saturation/temperature_line.h"
#include "state/state.h"
#include "steam/region2.h"
#include "steam/steam.h"
#include "tables/ph_iteration.h"
#include "tables/ph_start_table.h"
#include "tables/tsat_bracket.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <limits>

namespace hydrix {
namespace {

constexpr double nan = std::numeric_limits<double>::quiet_NaN();

using ifc67::pc;
using ifc67::T0;
using ifc67::Tc;

// The ranges (ph_iteration.h).
using ph_iteration::p_line_max;
using ph_iteration::p_line_min;
using ph_iteration::p_max;
using ph_iteration::tc_line_max;
using ph_iteration::tc_max;
using ph_iteration::tc_min;

// The IFC-67 function L, betaL = L0 + L1 theta + L2 theta^2: the reduced
// pressure of the boundary of sub-region 2 above 350 degC, with the
// coefficients of the steam equation.
using region2::L0;
using region2::L1;
using region2::L2;

// Newton on the enthalpy (ph_iteration.h): a step below t_last_step is the
// last; at most t_max_evaluations in all (bisection included).
using ph_iteration::bound_margin;
using ph_iteration::t_last_step;
using ph_iteration::t_max_evaluations;
using ph_iteration::t_secant_span;

void clear(hydrix_saturated& out) noexcept {
    out = hydrix_saturated{nan, nan, nan, nan, nan, nan, nan, nan, nan, nan,
                           nan, nan, nan, nan, nan, nan, nan, nan, nan};
}

void clear(hydrix_ph_state& out) noexcept {
    out = hydrix_ph_state{0, nan, nan, nan, nan, nan, nan, nan, nan, nan};
}

void clear(hydrix_saturated_entropy& out) noexcept {
    out = hydrix_saturated_entropy{nan, nan, nan, nan, nan, nan, nan, nan};
}

void clear(hydrix_ps_state& out) noexcept {
    out = hydrix_ps_state{0, nan, nan, nan, nan, nan, nan, nan, nan, nan, nan, nan, nan};
}

// x held inside [lo, hi], for a finite x (std::fmin and std::fmax are calls
// of the C library).
constexpr double clamp(double x, double lo, double hi) noexcept {
    return x < lo ? lo : x > hi ? hi : x;
}

// Every field of the saturated phases at (p, tc) on the line, dpdt = dpsat/dT.
std::int32_t saturated_on_line(double p, double tc, double dpdt, bool slopes,
                               hydrix_saturated& out) noexcept {
    hydrix_saturated s;
    clear(s);
    s.tc = tc;
    s.p = p;
    s.dp_dt = dpdt;
    std::int32_t ierr = 0;
    // Partial slopes per Pa and per K; along the line
    // d/dT = partial d/dT + partial d/dp * dpsat/dT.
    double rl_p = nan, rl_t = nan, hl_p = nan, hl_t = nan, ml_p = nan, ml_t = nan;
    double rv_p = nan, rv_t = nan, hv_p = nan, hv_t = nan, mv_p = nan, mv_t = nan;
    // Each phase from one sub-region evaluation (the whole states give the
    // procedures' values bit for bit); where a whole state refuses the point
    // (a property this call does not report), the procedures one by one.
    hydrix_properties l, v;
    if (liquid_state(p, tc, slopes, l) == HYDRIX_STATUS_SUCCESS) {
        s.rho_l = l.rho, rl_p = l.drho_dp, rl_t = l.drho_dt;
        s.h_l = l.h, hl_p = l.dh_dp, hl_t = l.dh_dt;
        s.mu_l = l.mu, ml_p = l.dmu_dp, ml_t = l.dmu_dt;
    } else {
        liquid_density(s.rho_l, rl_p, rl_t, slopes, p, tc, ierr);
        liquid_enthalpy(s.h_l, hl_p, hl_t, slopes, p, tc, ierr);
        liquid_viscosity(s.mu_l, ml_p, ml_t, slopes, p, tc);
    }
    if (steam_state(p, tc, slopes, v) == HYDRIX_STATUS_SUCCESS) {
        s.rho_v = v.rho, rv_p = v.drho_dp, rv_t = v.drho_dt;
        s.h_v = v.h, hv_p = v.dh_dp, hv_t = v.dh_dt;
        s.mu_v = v.mu, mv_p = v.dmu_dp, mv_t = v.dmu_dt;
    } else {
        steam_density(s.rho_v, rv_p, rv_t, slopes, p, tc);
        steam_enthalpy(s.h_v, hv_p, hv_t, slopes, p, tc);
        steam_viscosity(s.mu_v, mv_p, mv_t, slopes, p, tc);
    }
    surface_tension(s.sigma, tc);
    s.h_lv = s.h_v - s.h_l;
    bool finite = std::isfinite(s.rho_l) && std::isfinite(s.h_l) && std::isfinite(s.mu_l) &&
                  std::isfinite(s.rho_v) && std::isfinite(s.h_v) && std::isfinite(s.mu_v) &&
                  std::isfinite(s.sigma);
    if (slopes) {
        s.drho_l_dt = rl_t + rl_p * dpdt;
        s.dh_l_dt = hl_t + hl_p * dpdt;
        s.dmu_l_dt = ml_t + ml_p * dpdt;
        s.drho_v_dt = rv_t + rv_p * dpdt;
        s.dh_v_dt = hv_t + hv_p * dpdt;
        s.dmu_v_dt = mv_t + mv_p * dpdt;
        s.dh_lv_dt = s.dh_v_dt - s.dh_l_dt;
        s.dsigma_dt = surface_tension_slope(s.sigma, tc);
        finite = finite && std::isfinite(s.dp_dt) && std::isfinite(s.drho_l_dt) &&
                 std::isfinite(s.dh_l_dt) && std::isfinite(s.dmu_l_dt) &&
                 std::isfinite(s.drho_v_dt) && std::isfinite(s.dh_v_dt) &&
                 std::isfinite(s.dmu_v_dt) && std::isfinite(s.dsigma_dt);
    } else {
        s.dp_dt = nan;
    }
    if (ierr != 0 || !finite) {
        clear(out);
        return HYDRIX_STATUS_OUTSIDE_VALIDITY;
    }
    out = s;
    return HYDRIX_STATUS_SUCCESS;
}

// The saturation temperature at p, for p from psat(0 degC) to psat(350 degC)
// (the caller tests the range), from the Taylor rows of the saturation
// temperature; dpdt = dpsat/dT there, the reciprocal of its slope. The
// result is held inside 0..350 degC, where rounding could leave it a few ulp
// beyond.
std::int32_t saturation_temperature_in_range(double p, double& tc, double& dpdt) noexcept {
    double dtc_dp = nan;
    saturation_line::temperature_tabulated(p, tc, dtc_dp);
    tc = clamp(tc, tc_min, tc_line_max);
    dpdt = 1.0 / dtc_dp;
    return HYDRIX_STATUS_SUCCESS;
}

// One evaluation of an enthalpy routine at a temperature: h and its partial
// slopes per Pa and per K.
struct Enthalpy {
    double h, dhdp, dhdt;
};

Enthalpy liquid_h(double p, double tc) noexcept {
    Enthalpy e{nan, nan, nan};
    std::int32_t ierr = 0;
    liquid_enthalpy(e.h, e.dhdp, e.dhdt, true, p, tc, ierr);
    if (ierr != 0) {
        e = Enthalpy{nan, nan, nan};
    }
    return e;
}

Enthalpy steam_h(double p, double tc) noexcept {
    Enthalpy e{nan, nan, nan};
    steam_enthalpy(e.h, e.dhdp, e.dhdt, true, p, tc);
    return e;
}

// The temperature in [lo, hi] (degC) at which enthalpy(p, T) = h, given
// h(lo) <= h <= h(hi) (h rises with T: dh/dT is the isobaric heat capacity).
// Newton on the analytic dh/dT from the linear interpolation between the
// ends; each evaluation narrows the bracket, and a step that would leave it is
// replaced by bisection, so the iteration converges from any start inside.
// It ends at |h(T) - h| <= 4 ulp of h, or at the evaluation after a Newton
// step below t_last_step: from there the error in T is of order
// (dcp/dT)/(2 cp) step^2 < 1e-12 K, and the residual is the rounding noise of
// the forward enthalpy at T. The returned e belongs to the returned tc.
bool temperature_at(Enthalpy (*enthalpy)(double, double) noexcept, double p, double h, double lo,
                    double h_lo, double hi, double h_hi, double& tc, Enthalpy& e) noexcept {
    if (h == h_lo || h == h_hi) {
        tc = h == h_lo ? lo : hi;
        e = enthalpy(p, tc);
        return std::isfinite(e.h) && std::isfinite(e.dhdt);
    }
    double t = lo + (hi - lo) * ((h - h_lo) / (h_hi - h_lo));
    const double tolerance = 4.0 * DBL_EPSILON * std::fabs(h);
    bool last = false;
    for (int i = 0; i < t_max_evaluations; ++i) {
        const Enthalpy et = enthalpy(p, t);
        const double r = et.h - h;
        if (std::fabs(r) <= tolerance || last) {
            tc = t;
            e = et;
            return std::isfinite(et.h) && std::isfinite(et.dhdt);
        }
        if (r < 0.0) {
            lo = t;
        } else {
            hi = t;
        }
        double next = t - r / et.dhdt;
        if (next > lo && next < hi) {
            last = std::fabs(next - t) <= t_last_step;
        } else {
            next = 0.5 * (lo + hi);
        }
        if (!(next != t)) {
            // The bracket has closed to one representable temperature.
            tc = t;
            e = et;
            return std::isfinite(et.h) && std::isfinite(et.dhdt);
        }
        t = next;
    }
    return false;
}

// The start of the temperature at (p, h) from a region's table of
// ph_start_table.h: bilinear between the four nodes around (p, h), the
// cell held inside the table (beyond it the cell's plane goes on).
template <int NP, int NH>
double start_at(const double (&table)[NP][NH], double p_per_step, double h0, double h_per_step,
                double p, double h) noexcept {
    const double x = clamp(p * (1.0 / p_per_step), 0.0, NP - 1.0);
    const double y = clamp((h - h0) * (1.0 / h_per_step), -1.0, NH + 0.0);
    const int i = std::min(static_cast<int>(x), NP - 2);
    const int k = std::min(std::max(static_cast<int>(y), 0), NH - 2);
    const double u = x - i, v = y - k;
    return (1.0 - u) * ((1.0 - v) * table[i][k] + v * table[i][k + 1]) +
           u * ((1.0 - v) * table[i + 1][k] + v * table[i + 1][k + 1]);
}

double liquid_start(double p, double h) noexcept {
    using namespace ph_start;
    return start_at(liquid_table, liquid_p_per_step, liquid_h0, liquid_h_per_step, p, h);
}

double steam_start(double p, double h) noexcept {
    using namespace ph_start;
    return start_at(steam_table, steam_p_per_step, steam_h0, steam_h_per_step, p, h);
}

// The first try's margins and the largest liquid enthalpy (ph_iteration.h).
using ph_iteration::liquid_h_max;
using ph_iteration::liquid_phase_margin;
using ph_iteration::steam_phase_margin;

// The lowest temperature of sub-region 2 above psat(350 degC) (degC): the
// boundary temperature where pc L(theta) = p, and 350 degC where that lies
// below it.
double steam_boundary_temperature(double p) noexcept {
    const double beta = p / pc;
    const double theta_l = (-L1 + std::sqrt(L1 * L1 - 4.0 * L2 * (L0 - beta))) / (2.0 * L2);
    // On the boundary itself rounding decides: L cancels to some 20 ulp and
    // the sub-region 2 enthalpy there rounds to about 1e-12 of h.
    return std::fmax(theta_l * Tc - T0, tc_line_max);
}

// One evaluation of a sub-region for the (p, h) state: the enthalpy with its
// partial slopes and, where `with_density`, the density with the slopes the
// call asked for, read from the same evaluation (the evaluation that ends the
// iteration is the output's). Each value has the bits of the procedure that
// gives it (liquid_enthalpy, liquid_density, steam_enthalpy, steam_density):
// the same region routines on the same reduced variables.
struct Evaluation {
    Enthalpy e;
    double rho, drho_dp, drho_dt;
    bool with_density;
};

// The enthalpy and its temperature slope of one evaluation, as a Newton step
// reads them: NaN unless both are finite.
Enthalpy newton_step(const hydrix::Slopes<double>& e) noexcept {
    return std::isfinite(e.value) && std::isfinite(e.ddt) ? Enthalpy{e.value, nan, e.ddt}
                                                          : Enthalpy{nan, nan, nan};
}

// Sub-region 1. The enthalpy refuses S = 0 and the density accepts it: an
// evaluation with the density takes the enthalpy's stricter test, and a
// state that passes it gives the density the bits of its own test's region.
struct LiquidPhase {
    static constexpr std::int32_t phase = HYDRIX_PHASE_LIQUID;
    // h and dh/dT for a Newton step (dh/dp, not needed, not formed): NaN
    // unless both are finite.
    static Enthalpy enthalpy(double p, double tc) noexcept {
        region1::Region1<double> s;
        hydrix::Slopes<double> e{};
        if (!region1::form(s, p, tc, false)) {
            return Enthalpy{nan, nan, nan};
        }
        region1::enthalpy<true>(s, e);
        return newton_step(e);
    }
    template <bool D> static Evaluation whole(double p, double tc) noexcept {
        Evaluation r{{nan, nan, nan}, nan, nan, nan, true};
        region1::Region1<double> s;
        hydrix::Slopes<double> d{}, e{};
        if (!region1::form(s, p, tc, false)) {
            return r;
        }
        // Without slopes the pressure slope of h is not read (nor formed).
        const bool accepted = region1::enthalpy<true>(s, e);
        if (D ? !accepted : std::isnan(newton_step(e).h)) {
            return r;
        }
        r.e = Enthalpy{e.value, D ? e.ddp : nan, e.ddt};
        if (region1::density<D, true>(s, d)) {
            r.rho = d.value;
            r.drho_dp = D ? d.ddp : nan;
            r.drho_dt = d.ddt;
        }
        return r;
    }
};

// Sub-region 2: the enthalpy's slopes need the region with its first and
// second moments, which the density's read as they are.
struct SteamPhase {
    static constexpr std::int32_t phase = HYDRIX_PHASE_STEAM;
    static Enthalpy enthalpy(double p, double tc) noexcept {
        region2::Region2<double> s;
        region2::form<true, true>(s, p, tc);
        hydrix::Slopes<double> e{};
        region2::enthalpy<true>(s, e);
        return newton_step(e);
    }
    template <bool D> static Evaluation whole(double p, double tc) noexcept {
        region2::Region2<double> s;
        region2::form<true, true>(s, p, tc);
        hydrix::Slopes<double> d{}, e{};
        region2::enthalpy<true>(s, e);
        region2::density<D, true>(s, d);
        return Evaluation{{e.value, D ? e.ddp : nan, e.ddt}, d.value, D ? d.ddp : nan, d.ddt, true};
    }
};

// The temperature tc in [lo, hi] (degC) at which the phase's enthalpy
// h(p, T) = h, by Newton's method on the analytic dh/dT from the start t, h
// rising with T (dh/dT is the isobaric heat capacity). h_lo and h_hi are the
// enthalpies at the ends, or NaN where not yet evaluated: an end is
// evaluated only when a step would leave the bracket towards it or the root
// lies within bound_margin of it, and h beyond it refuses the state (status
// 2). Each evaluation narrows the bracket and a step that would leave it is
// replaced by bisection. It ends at |h(T) - h| <= 4 ulp of h, or where a
// Newton step falls below t_last_step, at the root t + step, whose error is
// of order (dcp/dT)/(2 cp) step^2 < 1e-13 K, without evaluating there: every
// evaluation after the start's forms the density too, and the root's is
// carried on from the last one. The returned evaluation belongs to tc (its
// density only where with_density). `open` -1 (1) excludes the low (high)
// end: the end on the saturation line, where h equal to h'' (h') is the
// two-phase state's; 0 excludes neither.
template <class Phase, bool D>
std::int32_t temperature_from(double p, double h, double lo, double h_lo, double hi, double h_hi,
                              int open, double t, double& tc, Evaluation& out) noexcept {
    const double lo0 = lo, hi0 = hi;
    const auto finish = [&](double t_end, const Evaluation& ev) {
        tc = t_end;
        out = ev;
        return std::isfinite(ev.e.h) && std::isfinite(ev.e.dhdt) ? HYDRIX_STATUS_SUCCESS
                                                                 : HYDRIX_STATUS_NOT_CONVERGED;
    };
    const auto enthalpy_only = [](const Enthalpy& e) {
        return Evaluation{e, nan, nan, nan, false};
    };
    // An end whose enthalpy is h exactly is the root; h beyond it is outside.
    const auto at_end = [&](bool low, double& h_end, std::int32_t& status) {
        const double t_end = low ? lo0 : hi0;
        if (std::isnan(h_end)) {
            h_end = Phase::enthalpy(p, t_end).h;
        }
        const bool excluded = open == (low ? -1 : 1) && h == h_end;
        if ((low ? !(h >= h_end) : !(h <= h_end)) || excluded) {
            status = HYDRIX_STATUS_OUTSIDE_VALIDITY;
            return true;
        }
        if (h == h_end) {
            status = finish(t_end, Phase::template whole<D>(p, t_end));
            return true;
        }
        return false;
    };
    std::int32_t status = HYDRIX_STATUS_SUCCESS;
    if ((!std::isnan(h_lo) && at_end(true, h_lo, status)) ||
        (!std::isnan(h_hi) && at_end(false, h_hi, status))) {
        return status;
    }
    if (!(t > lo && t < hi)) {
        t = 0.5 * (lo + hi);
    }
    const double tolerance = 4.0 * DBL_EPSILON * std::fabs(h);
    bool last = false;
    Evaluation before{{nan, nan, nan}, nan, nan, nan, false};
    double t_before = nan;
    for (int i = 0; i < t_max_evaluations; ++i) {
        // The evaluation at the start forms the enthalpy alone (and the
        // density's slopes where the call asks for slopes, for the
        // extrapolation below); every later one the density too, as one of
        // them is expected to end the iteration.
        const Evaluation ev = i > 0 || D || last ? Phase::template whole<D>(p, t)
                                                 : enthalpy_only(Phase::enthalpy(p, t));
        const Enthalpy& et = ev.e;
        const double r = et.h - h;
        // Near an end not evaluated, h against it exactly; the open end
        // first, where the range may be as narrow as an ulp.
        const auto near_an_end = [&](double t_root) {
            const auto near_end = [&](bool low) {
                return (low ? t_root - lo0 : hi0 - t_root) < bound_margin &&
                       std::isnan(low ? h_lo : h_hi) && at_end(low, low ? h_lo : h_hi, status);
            };
            return open == 1 ? near_end(false) || near_end(true)
                             : near_end(true) || near_end(false);
        };
        if (std::fabs(r) <= tolerance || last) {
            if (near_an_end(t)) {
                return status;
            }
            return finish(t, ev);
        }
        if (!std::isfinite(r)) {
            return HYDRIX_STATUS_NOT_CONVERGED;
        }
        if (r < 0.0) {
            lo = t;
        } else {
            hi = t;
        }
        double next = t - r / et.dhdt;
        if (next > lo && next < hi) {
            const double step = next - t;
            last = std::fabs(step) <= t_last_step;
            if (last && ev.with_density && i > 0 && next != t) {
                // The root is next to (p, t), at t + step: the evaluation
                // there is not made. (Not from the start's evaluation, which
                // forms the density only where slopes are asked for: the
                // values stay those of the call without slopes.) The
                // density goes on along its slope, rho(t + step) = rho +
                // drho/dT step, short of the exact value by (d2rho/dT2)
                // step^2/2 < 1e-13 kg/m3 (1 ulp of 1000 kg/m3 is 1.1e-13).
                // The slopes, where asked for, go on along their secants
                // from the evaluation before, short by (d2q/dT2) step span/2,
                // span the distance of the two evaluations: within 1e-13 of
                // q where step span is below t_secant_span, otherwise they
                // are evaluated at t + step.
                if (near_an_end(next)) {
                    return status;
                }
                Evaluation x = ev;
                x.rho = ev.rho + ev.drho_dt * step;
                if (D) {
                    const double span = t - t_before;
                    if (before.with_density && std::fabs(step * span) <= t_secant_span) {
                        const double g = step / span;
                        x.e.dhdp = ev.e.dhdp + (ev.e.dhdp - before.e.dhdp) * g;
                        x.e.dhdt = ev.e.dhdt + (ev.e.dhdt - before.e.dhdt) * g;
                        x.drho_dp = ev.drho_dp + (ev.drho_dp - before.drho_dp) * g;
                        x.drho_dt = ev.drho_dt + (ev.drho_dt - before.drho_dt) * g;
                    } else {
                        const Evaluation w = Phase::template whole<D>(p, next);
                        x.e = w.e;
                        x.drho_dp = w.drho_dp;
                        x.drho_dt = w.drho_dt;
                    }
                }
                return finish(next, x);
            }
        } else {
            // Towards an end not yet evaluated: is h inside it at all?
            const bool low = !(next > lo);
            if (low ? (lo == lo0 && std::isnan(h_lo) && at_end(true, h_lo, status))
                    : (hi == hi0 && std::isnan(h_hi) && at_end(false, h_hi, status))) {
                return status;
            }
            next = 0.5 * (lo + hi);
        }
        if (!(next != t)) {
            // The bracket has closed to one representable temperature.
            return finish(t, ev);
        }
        if (D) {
            before = ev;
            t_before = t;
        }
        t = next;
    }
    return HYDRIX_STATUS_NOT_CONVERGED;
}

// A single-phase state at (p, h) between the temperatures lo and hi of one
// sub-region at p: refused unless h lies between h(p, lo) and h(p, hi), both
// included (except an end that `open` excludes). h_lo, h_hi and open as for
// temperature_from; t the start.
template <class Phase, bool D>
std::int32_t single_phase_at(double p, double h, double lo, double h_lo, double hi, double h_hi,
                             int open, double t, hydrix_ph_state& out) noexcept {
    double tc = nan;
    Evaluation ev{{nan, nan, nan}, nan, nan, nan, false};
    const std::int32_t status =
        temperature_from<Phase, D>(p, h, lo, h_lo, hi, h_hi, open, t, tc, ev);
    if (status != HYDRIX_STATUS_SUCCESS) {
        return status;
    }
    if (!ev.with_density) {
        // Ended by the residual, at an evaluation of the enthalpy alone.
        const Evaluation whole = Phase::template whole<D>(p, tc);
        ev.rho = whole.rho;
        ev.drho_dp = whole.drho_dp;
        ev.drho_dt = whole.drho_dt;
    }
    const Enthalpy& e = ev.e;
    hydrix_ph_state s;
    clear(s);
    s.phase = Phase::phase;
    s.x = Phase::phase == HYDRIX_PHASE_LIQUID ? 0.0 : 1.0;
    s.tc = tc;
    s.rho = ev.rho;
    bool finite = std::isfinite(s.rho);
    if (D) {
        // T(p, h): dT/dh|p = 1/(dh/dT), dT/dp|h = -(dh/dp)/(dh/dT).
        s.dx_dp = 0.0;
        s.dx_dh = 0.0;
        s.dtc_dh = 1.0 / e.dhdt;
        s.dtc_dp = -e.dhdp / e.dhdt;
        s.drho_dp = ev.drho_dp + ev.drho_dt * s.dtc_dp;
        s.drho_dh = ev.drho_dt * s.dtc_dh;
        finite = finite && std::isfinite(s.dtc_dh) && std::isfinite(s.dtc_dp) &&
                 std::isfinite(s.drho_dp) && std::isfinite(s.drho_dh);
    }
    if (!finite) {
        return HYDRIX_STATUS_OUTSIDE_VALIDITY;
    }
    out = s;
    return HYDRIX_STATUS_SUCCESS;
}

template <class Phase>
std::int32_t single_phase(double p, double h, double lo, double h_lo, double hi, double h_hi,
                          int open, double t, bool slopes, hydrix_ph_state& out) noexcept {
    return slopes ? single_phase_at<Phase, true>(p, h, lo, h_lo, hi, h_hi, open, t, out)
                  : single_phase_at<Phase, false>(p, h, lo, h_lo, hi, h_hi, open, t, out);
}

// The two-phase mixture at (p, h) with h' <= h <= h'' on the line at tc:
// x = (h - h')/(h'' - h'), T = Tsat(p), 1/rho = x/rho'' + (1 - x)/rho'.
// liquid and vapour are the saturated phases' evaluations on the line at
// tc: the enthalpies with their partial slopes and the densities with
// theirs (the mixture needs neither viscosity nor surface tension).
std::int32_t two_phase(double h, double tc, double dpdt, const Evaluation& liquid,
                       const Evaluation& vapour, bool slopes, hydrix_ph_state& out) noexcept {
    const Enthalpy &hl = liquid.e, &hv = vapour.e;
    const double rho_l = liquid.rho, rl_p = liquid.drho_dp, rl_t = liquid.drho_dt;
    const double rho_v = vapour.rho, rv_p = vapour.drho_dp, rv_t = vapour.drho_dt;
    const double h_lv = hv.h - hl.h;
    if (!std::isfinite(rho_l) || !std::isfinite(rho_v) || !std::isfinite(h_lv)) {
        return HYDRIX_STATUS_OUTSIDE_VALIDITY;
    }
    hydrix_ph_state s;
    clear(s);
    s.phase = HYDRIX_PHASE_TWO_PHASE;
    s.x = (h - hl.h) / h_lv;
    s.tc = tc;
    const double v_l = 1.0 / rho_l, v_v = 1.0 / rho_v;
    const double v = (1.0 - s.x) * v_l + s.x * v_v;
    s.rho = 1.0 / v;
    if (slopes) {
        // Along the line d/dT = partial d/dT + partial d/dp * dpsat/dT, and
        // d/dp = (d/dT)/(dpsat/dT); h' and h'' move with p, h does not.
        const double dh_l_dt = hl.dhdt + hl.dhdp * dpdt, dh_v_dt = hv.dhdt + hv.dhdp * dpdt;
        const double drho_l_dt = rl_t + rl_p * dpdt, drho_v_dt = rv_t + rv_p * dpdt;
        s.dtc_dp = 1.0 / dpdt;
        s.dtc_dh = 0.0;
        s.dx_dh = 1.0 / h_lv;
        s.dx_dp = -((1.0 - s.x) * dh_l_dt + s.x * dh_v_dt) / (h_lv * dpdt);
        const double dv_l_dt = -drho_l_dt * v_l * v_l;
        const double dv_v_dt = -drho_v_dt * v_v * v_v;
        const double dv_dh = (v_v - v_l) * s.dx_dh;
        const double dv_dp = (v_v - v_l) * s.dx_dp + ((1.0 - s.x) * dv_l_dt + s.x * dv_v_dt) / dpdt;
        s.drho_dh = -s.rho * s.rho * dv_dh;
        s.drho_dp = -s.rho * s.rho * dv_dp;
        if (!(std::isfinite(s.drho_dh) && std::isfinite(s.drho_dp) && std::isfinite(s.dx_dp))) {
            return HYDRIX_STATUS_OUTSIDE_VALIDITY;
        }
    }
    out = s;
    return HYDRIX_STATUS_SUCCESS;
}

// The specific entropy (J/(kg K)) of one sub-region at (p, tc) with its
// partial slopes per Pa and per K, from one evaluation of the region:
// ds/dT = cp/T (the enthalpy's slope), ds/dp = -dv/dT = (drho/dT)/rho^2.
// NaN where the region refuses the state.
Enthalpy liquid_s(double p, double tc) noexcept {
    region1::Region1<double> r;
    Slopes<double> d{}, e{};
    double volume = nan;
    if (!region1::form(r, p, tc, false) || !region1::density<false, true>(r, d, volume) ||
        !region1::enthalpy<true>(r, e)) {
        return Enthalpy{nan, nan, nan};
    }
    return Enthalpy{region1::entropy(r), d.ddt * volume * volume, e.ddt / (tc + T0)};
}

Enthalpy steam_s(double p, double tc) noexcept {
    region2::Region2<double> r;
    region2::form<true, true>(r, p, tc);
    Slopes<double> d{}, e{};
    double volume = nan;
    region2::density<false, true>(r, d, volume);
    region2::enthalpy<true>(r, e);
    return Enthalpy{region2::entropy(r), d.ddt * volume * volume, e.ddt / (tc + T0)};
}

// The saturated phases' entropy at (p, tc) on the line, dpdt = dpsat/dT.
std::int32_t saturated_entropy_on_line(double p, double tc, double dpdt, bool slopes,
                                       hydrix_saturated_entropy& out) noexcept {
    hydrix_saturated_entropy s;
    clear(s);
    s.tc = tc;
    s.p = p;
    const Enthalpy l = liquid_s(p, tc), v = steam_s(p, tc);
    s.s_l = l.h;
    s.s_v = v.h;
    s.s_lv = v.h - l.h;
    bool finite = std::isfinite(s.s_l) && std::isfinite(s.s_v);
    if (slopes) {
        s.ds_l_dt = l.dhdt + l.dhdp * dpdt;
        s.ds_v_dt = v.dhdt + v.dhdp * dpdt;
        s.ds_lv_dt = s.ds_v_dt - s.ds_l_dt;
        finite = finite && std::isfinite(s.ds_l_dt) && std::isfinite(s.ds_v_dt);
    }
    if (!finite) {
        clear(out);
        return HYDRIX_STATUS_OUTSIDE_VALIDITY;
    }
    out = s;
    return HYDRIX_STATUS_SUCCESS;
}

// A single-phase state at (p, s) between the temperatures lo and hi of one
// sub-region at p, as single_phase for the enthalpy: refused unless s lies
// between s(p, lo) and s(p, hi), both included (s rises with T: ds/dT =
// cp/T). The temperature by the same bracketed Newton on the forward
// entropy.
std::int32_t single_phase_ps(Enthalpy (*entropy)(double, double) noexcept,
                             Enthalpy (*enthalpy)(double, double) noexcept, std::int32_t phase,
                             double p, double s, double lo, double hi, bool slopes,
                             hydrix_ps_state& out) noexcept {
    const double s_lo = entropy(p, lo).h, s_hi = entropy(p, hi).h;
    if (!(s >= s_lo && s <= s_hi)) {
        return HYDRIX_STATUS_OUTSIDE_VALIDITY;
    }
    double tc = nan;
    Enthalpy e{nan, nan, nan};
    if (!temperature_at(entropy, p, s, lo, s_lo, hi, s_hi, tc, e)) {
        return HYDRIX_STATUS_NOT_CONVERGED;
    }
    hydrix_ps_state r;
    clear(r);
    r.phase = phase;
    r.x = phase == HYDRIX_PHASE_LIQUID ? 0.0 : 1.0;
    r.tc = tc;
    const Enthalpy h = enthalpy(p, tc);
    r.h = h.h;
    double drho_dp = nan, drho_dt = nan;
    if (phase == HYDRIX_PHASE_LIQUID) {
        std::int32_t ierr = 0;
        liquid_density(r.rho, drho_dp, drho_dt, slopes, p, tc, ierr);
        if (ierr != 0) {
            return HYDRIX_STATUS_OUTSIDE_VALIDITY;
        }
    } else {
        steam_density(r.rho, drho_dp, drho_dt, slopes, p, tc);
    }
    bool finite = std::isfinite(r.rho) && std::isfinite(r.h);
    if (slopes) {
        // T(p, s): dT/ds|p = 1/(ds/dT), dT/dp|s = -(ds/dp)/(ds/dT); h and rho
        // through T.
        r.dx_dp = 0.0;
        r.dx_ds = 0.0;
        r.dtc_ds = 1.0 / e.dhdt;
        r.dtc_dp = -e.dhdp / e.dhdt;
        r.dh_ds = h.dhdt * r.dtc_ds;
        r.dh_dp = h.dhdp + h.dhdt * r.dtc_dp;
        r.drho_dp = drho_dp + drho_dt * r.dtc_dp;
        r.drho_ds = drho_dt * r.dtc_ds;
        finite = finite && std::isfinite(r.dtc_ds) && std::isfinite(r.dtc_dp) &&
                 std::isfinite(r.dh_ds) && std::isfinite(r.dh_dp) && std::isfinite(r.drho_dp) &&
                 std::isfinite(r.drho_ds);
    }
    if (!finite) {
        return HYDRIX_STATUS_OUTSIDE_VALIDITY;
    }
    out = r;
    return HYDRIX_STATUS_SUCCESS;
}

// The two-phase mixture at (p, s) with s' <= s <= s'' on the line at tc:
// x = (s - s')/(s'' - s'), T = Tsat(p), h = h' + x (h'' - h'),
// 1/rho = x/rho'' + (1 - x)/rho'.
std::int32_t two_phase_ps(double p, double s, double tc, double dpdt, bool slopes,
                          hydrix_ps_state& out) noexcept {
    hydrix_saturated sat;
    hydrix_saturated_entropy se;
    std::int32_t status = saturated_on_line(p, tc, dpdt, slopes, sat);
    if (status == HYDRIX_STATUS_SUCCESS) {
        status = saturated_entropy_on_line(p, tc, dpdt, slopes, se);
    }
    if (status != HYDRIX_STATUS_SUCCESS) {
        return status;
    }
    hydrix_ps_state r;
    clear(r);
    r.phase = HYDRIX_PHASE_TWO_PHASE;
    r.x = (s - se.s_l) / se.s_lv;
    r.tc = tc;
    r.h = sat.h_l + r.x * sat.h_lv;
    const double v_l = 1.0 / sat.rho_l, v_v = 1.0 / sat.rho_v;
    const double v = (1.0 - r.x) * v_l + r.x * v_v;
    r.rho = 1.0 / v;
    if (slopes) {
        // Along the line d/dp = (d/dT)/(dpsat/dT); s' and s'' move with p, s does not.
        r.dtc_dp = 1.0 / dpdt;
        r.dtc_ds = 0.0;
        r.dx_ds = 1.0 / se.s_lv;
        r.dx_dp = -((1.0 - r.x) * se.ds_l_dt + r.x * se.ds_v_dt) / (se.s_lv * dpdt);
        r.dh_ds = sat.h_lv * r.dx_ds;
        r.dh_dp = ((1.0 - r.x) * sat.dh_l_dt + r.x * sat.dh_v_dt) / dpdt + sat.h_lv * r.dx_dp;
        const double dv_l_dt = -sat.drho_l_dt * v_l * v_l;
        const double dv_v_dt = -sat.drho_v_dt * v_v * v_v;
        const double dv_ds = (v_v - v_l) * r.dx_ds;
        const double dv_dp = (v_v - v_l) * r.dx_dp + ((1.0 - r.x) * dv_l_dt + r.x * dv_v_dt) / dpdt;
        r.drho_ds = -r.rho * r.rho * dv_ds;
        r.drho_dp = -r.rho * r.rho * dv_dp;
    }
    out = r;
    return HYDRIX_STATUS_SUCCESS;
}

} // namespace

std::int32_t saturated_at_temperature(double tc, bool slopes, hydrix_saturated& out) noexcept {
    clear(out);
    if (!(tc >= tc_min && tc <= tc_line_max)) {
        return HYDRIX_STATUS_OUTSIDE_VALIDITY;
    }
    double p = nan, dpdt = nan;
    saturation_pressure(p, dpdt, true, tc);
    return saturated_on_line(p, tc, dpdt, slopes, out);
}

std::int32_t saturated_at_pressure(double p, bool slopes, hydrix_saturated& out) noexcept {
    clear(out);
    if (!(p >= p_line_min && p <= p_line_max)) {
        return HYDRIX_STATUS_OUTSIDE_VALIDITY;
    }
    double tc = nan, dpdt = nan;
    const std::int32_t status = saturation_temperature_in_range(p, tc, dpdt);
    if (status != HYDRIX_STATUS_SUCCESS) {
        return status;
    }
    return saturated_on_line(p, tc, dpdt, slopes, out);
}

std::int32_t saturation_temperature_at(double p, double& tc, double& dtc_dp) noexcept {
    if (!(p >= saturation_line::temperature_p_min && p <= saturation_line::temperature_p_max)) {
        tc = nan;
        dtc_dp = nan;
        return HYDRIX_STATUS_OUTSIDE_VALIDITY;
    }
    saturation_line::temperature_tabulated(p, tc, dtc_dp);
    tc = std::fmin(std::fmax(tc, tc_min), tc_line_max);
    return HYDRIX_STATUS_SUCCESS;
}

namespace {

// The first single-phase try of state_at_ph and the starts it formed:
// `first` the try (phase 0 where there is none), `final` where the try's
// status is the state's whatever it is, t_liquid the liquid start (tc_max
// above every liquid enthalpy), t_steam the steam start or NaN where not
// formed, open the end the try excludes (as for temperature_from).
struct Plan {
    PhTry first;
    int open;
    bool final;
    bool liquid_possible;
    double t_liquid, t_steam;
};

// For 0 < p <= p_max and a finite h.
[[gnu::always_inline]] inline Plan plan_at(double p, double h) noexcept {
    Plan plan{{0, nan, nan, nan}, 0, false, true, nan, nan};
    if (p < p_line_min) {
        // Below the triple-point pressure every state of the range is steam.
        plan.first = PhTry{HYDRIX_PHASE_STEAM, tc_min, tc_max, steam_start(p, h)};
        plan.final = true;
        return plan;
    }
    // Above every enthalpy of sub-region 1 the state is two-phase, steam or
    // refused: neither the liquid start nor h(p, 350 degC) is needed, and a
    // start above every temperature leads to the other phases.
    plan.liquid_possible = !(h > liquid_h_max);
    plan.t_liquid = plan.liquid_possible ? liquid_start(p, h) : tc_max;
    const double t_liquid = plan.t_liquid;
    if (p <= p_line_max) {
        // A start far below or above the line, by the bracket of Tsat(p),
        // tries its phase with the bracket's end for the end of its range:
        // Tsat(p) is not formed unless h lies beyond that end, and then
        // everything after the try goes as it would without it.
        const TsatBracket bracket = tsat_bracket(p);
        if (t_liquid <= bracket.lo - liquid_phase_margin) {
            plan.first = PhTry{HYDRIX_PHASE_LIQUID, tc_min, bracket.lo, t_liquid};
            plan.open = 1;
        } else if (t_liquid >= bracket.hi) {
            plan.t_steam = steam_start(p, h);
            if (plan.t_steam >= bracket.hi + steam_phase_margin) {
                plan.first = PhTry{HYDRIX_PHASE_STEAM, bracket.hi, tc_max, plan.t_steam};
                plan.open = -1;
            }
        }
        return plan;
    }
    // Above psat(350 degC): liquid up to 350 degC, steam from the boundary
    // temperature where pc L(theta) = p, and between them the part of the
    // plane that neither sub-region covers. A liquid start far below 350
    // degC is liquid without h(p, 350 degC) evaluated.
    if (plan.liquid_possible) {
        if (t_liquid <= tc_line_max - liquid_phase_margin) {
            plan.first = PhTry{HYDRIX_PHASE_LIQUID, tc_min, tc_line_max, t_liquid};
            plan.final = true;
        }
        return plan;
    }
    plan.first =
        PhTry{HYDRIX_PHASE_STEAM, steam_boundary_temperature(p), tc_max, steam_start(p, h)};
    plan.final = true;
    return plan;
}

std::int32_t first_try(double p, double h, const Plan& plan, bool slopes,
                       hydrix_ph_state& out) noexcept {
    const PhTry& f = plan.first;
    return f.phase == HYDRIX_PHASE_LIQUID
               ? single_phase<LiquidPhase>(p, h, f.lo, nan, f.hi, nan, plan.open, f.t, slopes, out)
               : single_phase<SteamPhase>(p, h, f.lo, nan, f.hi, nan, plan.open, f.t, slopes, out);
}

} // namespace

PhTry state_at_ph_try(double p, double h) noexcept {
    if (!(p > 0.0 && p <= p_max) || !std::isfinite(h)) {
        return PhTry{0, nan, nan, nan};
    }
    return plan_at(p, h).first;
}

std::int32_t state_at_ph(double p, double h, bool slopes, hydrix_ph_state& out) noexcept {
    clear(out);
    if (!(p > 0.0 && p <= p_max) || !std::isfinite(h)) {
        return HYDRIX_STATUS_OUTSIDE_VALIDITY;
    }
    Plan plan = plan_at(p, h);
    if (plan.first.phase != 0) {
        const std::int32_t tried = first_try(p, h, plan, slopes, out);
        if (plan.final || tried != HYDRIX_STATUS_OUTSIDE_VALIDITY) {
            return tried;
        }
    }
    const double t_liquid = plan.t_liquid;
    double& t_steam = plan.t_steam; // formed where first needed
    if (p <= p_line_max) {
        double ts = nan, dpdt = nan;
        const std::int32_t status = saturation_temperature_in_range(p, ts, dpdt);
        if (status != HYDRIX_STATUS_SUCCESS) {
            return status;
        }
        if (t_liquid <= ts - liquid_phase_margin) {
            // Liquid by the start's bound: h < h'(p) without h' evaluated.
            return single_phase<LiquidPhase>(p, h, tc_min, nan, ts, nan, 1, t_liquid, slopes, out);
        }
        // A start on one side of Tsat(p) tries that phase first, its end at
        // Tsat(p) not evaluated: the iteration evaluates h' or h'' only if it
        // heads for it, and then refuses h beyond it, which is where the
        // phases are decided with both evaluated.
        if (t_liquid < ts) {
            const std::int32_t tried =
                single_phase<LiquidPhase>(p, h, tc_min, nan, ts, nan, 1, t_liquid, slopes, out);
            if (tried != HYDRIX_STATUS_OUTSIDE_VALIDITY) {
                return tried;
            }
        } else {
            if (std::isnan(t_steam)) {
                t_steam = steam_start(p, h);
            }
            if (t_steam > ts) {
                const std::int32_t tried =
                    single_phase<SteamPhase>(p, h, ts, nan, tc_max, nan, -1, t_steam, slopes, out);
                if (tried != HYDRIX_STATUS_OUTSIDE_VALIDITY) {
                    return tried;
                }
            }
        }
        // h' and h'' as the saturated table at p has them, each evaluation
        // with its density, which the mixture needs.
        const Evaluation l =
            slopes ? LiquidPhase::whole<true>(p, ts) : LiquidPhase::whole<false>(p, ts);
        const Enthalpy& hl = l.e;
        if (h < hl.h) {
            return single_phase<LiquidPhase>(p, h, tc_min, nan, ts, hl.h, 1, t_liquid, slopes, out);
        }
        const Evaluation v =
            slopes ? SteamPhase::whole<true>(p, ts) : SteamPhase::whole<false>(p, ts);
        const Enthalpy& hv = v.e;
        if (h <= hv.h) {
            return two_phase(h, ts, dpdt, l, v, slopes, out);
        }
        return single_phase<SteamPhase>(p, h, ts, hv.h, tc_max, nan, -1,
                                        std::isnan(t_steam) ? steam_start(p, h) : t_steam, slopes,
                                        out);
    }
    // Above psat(350 degC), a liquid start near 350 degC (or beyond it):
    // liquid where h <= h(p, 350 degC), steam above it.
    const double h_350 = liquid_h(p, tc_line_max).h;
    if (h <= h_350) {
        return single_phase<LiquidPhase>(p, h, tc_min, nan, tc_line_max, h_350, 0, t_liquid, slopes,
                                         out);
    }
    return single_phase<SteamPhase>(p, h, steam_boundary_temperature(p), nan, tc_max, nan, 0,
                                    steam_start(p, h), slopes, out);
}

std::int32_t saturated_entropy_at_temperature(double tc, bool slopes,
                                              hydrix_saturated_entropy& out) noexcept {
    clear(out);
    if (!(tc >= tc_min && tc <= tc_line_max)) {
        return HYDRIX_STATUS_OUTSIDE_VALIDITY;
    }
    double p = nan, dpdt = nan;
    saturation_pressure(p, dpdt, true, tc);
    return saturated_entropy_on_line(p, tc, dpdt, slopes, out);
}

std::int32_t saturated_entropy_at_pressure(double p, bool slopes,
                                           hydrix_saturated_entropy& out) noexcept {
    clear(out);
    if (!(p >= p_line_min && p <= p_line_max)) {
        return HYDRIX_STATUS_OUTSIDE_VALIDITY;
    }
    double tc = nan, dpdt = nan;
    const std::int32_t status = saturation_temperature_in_range(p, tc, dpdt);
    if (status != HYDRIX_STATUS_SUCCESS) {
        return status;
    }
    return saturated_entropy_on_line(p, tc, dpdt, slopes, out);
}

std::int32_t state_at_ps(double p, double s, bool slopes, hydrix_ps_state& out) noexcept {
    // The phases and ranges of state_at_ph, with s' and s'' for h' and h''.
    clear(out);
    if (!(p > 0.0 && p <= p_max) || std::isnan(s)) {
        return HYDRIX_STATUS_OUTSIDE_VALIDITY;
    }
    if (p < p_line_min) {
        return single_phase_ps(steam_s, steam_h, HYDRIX_PHASE_STEAM, p, s, tc_min, tc_max, slopes,
                               out);
    }
    if (p <= p_line_max) {
        double ts = nan, dpdt = nan;
        const std::int32_t status = saturation_temperature_in_range(p, ts, dpdt);
        if (status != HYDRIX_STATUS_SUCCESS) {
            return status;
        }
        if (s < liquid_s(p, ts).h) {
            return single_phase_ps(liquid_s, liquid_h, HYDRIX_PHASE_LIQUID, p, s, tc_min, ts,
                                   slopes, out);
        }
        if (s <= steam_s(p, ts).h) {
            return two_phase_ps(p, s, ts, dpdt, slopes, out);
        }
        return single_phase_ps(steam_s, steam_h, HYDRIX_PHASE_STEAM, p, s, ts, tc_max, slopes, out);
    }
    if (s <= liquid_s(p, tc_line_max).h) {
        return single_phase_ps(liquid_s, liquid_h, HYDRIX_PHASE_LIQUID, p, s, tc_min, tc_line_max,
                               slopes, out);
    }
    return single_phase_ps(steam_s, steam_h, HYDRIX_PHASE_STEAM, p, s,
                           steam_boundary_temperature(p), tc_max, slopes, out);
}

} // namespace hydrix
