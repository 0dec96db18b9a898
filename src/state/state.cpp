// Whole states: one sub-region evaluation per call (whole_state.h), the
// values those of the procedures bit for bit.
#include "state/state.h"

#include "ifc67/constants.h"
#include "numeric/fused.h"
#include "saturation/saturation.h"
#include "state/whole_state.h"
#include "steam/region2.h"
#include "validity/validity.h"

#include <cmath>
#include <limits>

namespace hydrix {
namespace {

constexpr double nan = std::numeric_limits<double>::quiet_NaN();

// The result of one state: the properties where the state is accepted (NaN
// for the slopes not asked for), NaN in every field where it is refused.
template <bool Slopes>
std::int32_t report(bool ok, const whole_state::Properties<double>& s,
                    hydrix_properties& out) noexcept {
    if (!ok) {
        out = hydrix_properties{nan, nan, nan, nan, nan, nan, nan, nan, nan, nan, nan};
        return 2;
    }
    if (Slopes) {
        out = hydrix_properties{s.rho, s.drho_dp, s.drho_dt, s.h,  s.dh_dp, s.dh_dt,
                                s.mu,  s.dmu_dp,  s.dmu_dt,  s.nu, s.kappa};
    } else {
        out = hydrix_properties{s.rho, nan, nan, s.h, nan, nan, s.mu, nan, nan, s.nu, s.kappa};
    }
    return 0;
}

using ifc67::T0;
constexpr double tc_line_max = 350.0;  // degC, where sub-region 1 ends on the saturation line
constexpr double liquid_tc_min = 0.0;  // degC, lowest temperature of both sub-regions
constexpr double steam_tc_max = 800.0; // degC, highest temperature of sub-region 2
constexpr double p_max = 100e6;        // Pa, highest pressure of both sub-regions

void clear(hydrix_pt_state& out) noexcept {
    out.phase = 0;
    out.reason = HYDRIX_INSIDE;
    out.props = hydrix_properties{nan, nan, nan, nan, nan, nan, nan, nan, nan, nan, nan};
    out.thermo = hydrix_thermo{nan, nan, nan, nan, nan, nan, nan, nan};
}

// The whole state with entropy and the derived properties, from one
// evaluation with its slopes (the derived properties need them whether or
// not the caller asked for the slopes). The whole-state fields are those of
// report: the slopes NaN unless asked for.
std::int32_t with_thermo(bool ok, const whole_state::Properties<double>& s, double tc, bool slopes,
                         std::int32_t phase, hydrix_pt_state& out) noexcept {
    clear(out);
    if (!ok) {
        return HYDRIX_STATUS_OUTSIDE_VALIDITY;
    }
    hydrix_thermo t;
    const double T = tc + T0;
    const double v = 1.0 / s.rho;
    t.s = s.s;
    t.cp = s.dh_dt;
    t.alpha = -s.drho_dt * v;
    t.kappa_t = s.kappa;
    // ds/dT = cp/T; ds/dp = -dv/dT = (1/rho^2) drho/dT.
    t.ds_dt = t.cp / T;
    t.ds_dp = s.drho_dt * v * v;
    const double Tva2 = T * v * t.alpha * t.alpha;
    t.cv = t.cp - Tva2 / t.kappa_t;
    // The isentropic compressibility kappa_t - T v alpha^2/cp; w^2 = v/kappa_s.
    const double kappa_s = t.kappa_t - Tva2 / t.cp;
    t.w = std::sqrt(v / kappa_s);
    const bool physical = t.cp > 0.0 && t.kappa_t > 0.0 && kappa_s > 0.0 && t.cv > 0.0 &&
                          std::isfinite(t.w) && std::isfinite(t.cv) && std::isfinite(t.alpha) &&
                          std::isfinite(t.ds_dp) && std::isfinite(t.ds_dt);
    if (!physical) {
        return HYDRIX_STATUS_OUTSIDE_VALIDITY;
    }
    if (!slopes) {
        t.ds_dp = nan;
        t.ds_dt = nan;
    }
    report<true>(true, s, out.props);
    if (!slopes) {
        out.props.drho_dp = out.props.drho_dt = nan;
        out.props.dh_dp = out.props.dh_dt = nan;
        out.props.dmu_dp = out.props.dmu_dt = nan;
    }
    out.thermo = t;
    out.phase = phase;
    return 0;
}

} // namespace

std::int32_t liquid_thermo(double p, double tc, bool slopes, hydrix_pt_state& out) noexcept {
    whole_state::Properties<double> s;
    const bool ok = whole_state::liquid<true, double, true>(p, tc, s);
    return with_thermo(ok, s, tc, slopes, HYDRIX_PHASE_LIQUID, out);
}

std::int32_t steam_thermo(double p, double tc, bool slopes, hydrix_pt_state& out) noexcept {
    whole_state::Properties<double> s;
    const bool ok = whole_state::steam<true, double, true>(p, tc, s);
    return with_thermo(ok, s, tc, slopes, HYDRIX_PHASE_STEAM, out);
}

std::int32_t state_at_pt(double p, double tc, bool slopes, hydrix_pt_state& out) noexcept {
    // Liquid where the liquid range holds the state: 0 to 350 degC,
    // psat(tc) <= p <= 100 MPa (so p exactly at psat is the saturated liquid).
    // Steam where the steam range holds it: 0 < p < psat(tc) up to 350 degC;
    // above it up to 800 degC, p at most 100 MPa and the boundary pressure
    // pc L(theta). The tests and the saturation pressure are those of the
    // range queries (validity/validity.cpp), made here without their texts.
    if (std::isfinite(p) && tc >= liquid_tc_min && tc <= tc_line_max) {
        double psat = nan, unused = nan;
        saturation_pressure(psat, unused, false, tc);
        if (p >= psat && p <= p_max) {
            return liquid_thermo(p, tc, slopes, out);
        }
        if (p < psat && p > 0.0) {
            return steam_thermo(p, tc, slopes, out);
        }
    } else if (std::isfinite(p) && tc > tc_line_max && tc <= steam_tc_max && p > 0.0 &&
               p <= p_max) {
        const double theta = (tc + T0) / ifc67::Tc;
        const double pL = ifc67::pc * (region2::L0 + theta * (region2::L1 + theta * region2::L2));
        if (!(pL < p_max && p > pL)) {
            return steam_thermo(p, tc, slopes, out);
        }
    }
    // Otherwise the range queries themselves decide, and a refused state
    // takes the reason of the range that would have held it.
    hydrix_range_check range;
    check_liquid(p, tc, range);
    if (range.inside) {
        return liquid_thermo(p, tc, slopes, out);
    }
    if (!(tc <= tc_line_max) || range.reason == HYDRIX_VAPOUR_SIDE) {
        check_steam(p, tc, range);
        if (range.inside) {
            return steam_thermo(p, tc, slopes, out);
        }
    }
    clear(out);
    out.reason = range.reason;
    return HYDRIX_STATUS_OUTSIDE_VALIDITY;
}

namespace {

template <bool Slopes, bool InlineFused = false>
[[gnu::always_inline]] inline std::int32_t liquid_state_of(double p, double tc,
                                                           hydrix_properties& out) noexcept {
    whole_state::Properties<double> s;
    return report<Slopes>(whole_state::liquid<Slopes, double, false, InlineFused>(p, tc, s), s,
                          out);
}

#if HYDRIX_FUSED
// The same evaluation compiled for the processors with FMA, which all have
// the three-operand (VEX) forms of the SSE operations: no copy ahead of each
// operation that overwrites its first operand, 65 of some 650 instructions a
// call fewer without slopes, 120 of 1030 with them, and so more room in the
// window for the next state's chain. Contraction stays off, so the operations
// and their roundings are those of the plain build, and the correctly rounded
// functions give the same bits either way (numeric/fused.h).
[[gnu::noinline]] HYDRIX_FUSED_TARGET std::int32_t
liquid_state_fused(double p, double tc, bool slopes, hydrix_properties& out) noexcept {
    return slopes ? liquid_state_of<true, true>(p, tc, out)
                  : liquid_state_of<false, true>(p, tc, out);
}
#endif

} // namespace

std::int32_t liquid_state(double p, double tc, bool slopes, hydrix_properties& out) noexcept {
#if HYDRIX_FUSED
    if (fused::available()) {
        return liquid_state_fused(p, tc, slopes, out);
    }
#endif
    return slopes ? liquid_state_of<true>(p, tc, out) : liquid_state_of<false>(p, tc, out);
}

namespace {

template <class M>
[[gnu::always_inline]] inline std::int32_t steam_state_with(double p, double tc, bool slopes,
                                                            hydrix_properties& out) noexcept {
    whole_state::Properties<double> s;
    if (slopes) {
        return report<true>(whole_state::steam<true, double, false, M>(p, tc, s), s, out);
    }
    return report<false>(whole_state::steam<false, double, false, M>(p, tc, s), s, out);
}

#if HYDRIX_FUSED
// On a processor with FMA: compiled for it, the same operations and bits
// (steam/steam.cpp says why).
[[gnu::noinline]] HYDRIX_FUSED_TARGET std::int32_t
steam_state_fused(double p, double tc, bool slopes, hydrix_properties& out) noexcept {
    return steam_state_with<fused::Fused>(p, tc, slopes, out);
}
#endif

} // namespace

std::int32_t steam_state(double p, double tc, bool slopes, hydrix_properties& out) noexcept {
#if HYDRIX_FUSED
    if (fused::available()) {
        return steam_state_fused(p, tc, slopes, out);
    }
#endif
    return steam_state_with<fused::Plain>(p, tc, slopes, out);
}

} // namespace hydrix
