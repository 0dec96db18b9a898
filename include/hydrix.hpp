// hydrix for C++ hosts: the fifteen procedures of hydrix.h as functions that
// take values and return a small struct of value, slopes and status.
//
// Same names, units and argument order as the C procedures (inputs only: the
// outputs come back in the struct). Every function is noexcept, keeps no
// state and may be called from many threads at once. Needs C++11.
//
// A field that holds no valid result is a quiet NaN: every field when the
// status is not 0, and the slopes when they were not requested. Check ok()
// (or status) before using a value.
//
//     const hydrix::ValueSlopes rho = hydrix::dylqh2o(1e5, 20.0);
//     if (rho.ok()) std::printf("%.1f kg/m3\n", rho.value);
//     else std::printf("%s\n", hydrix::status_meaning(rho.status));
#ifndef HYDRIX_HPP
#define HYDRIX_HPP

#include <cstdint>
#include <limits>

#include "hydrix.h"
#include "hydrix_ext.h"

namespace hydrix {

// Status codes written by the library.
constexpr std::int32_t status_success = 0;
constexpr std::int32_t status_outside_validity = 2;
constexpr std::int32_t status_not_converged = 3;
constexpr std::int32_t status_brine_temperature = 4;
constexpr std::int32_t status_brine_molality = 5;
constexpr std::int32_t status_invalid_argument = 6; // the calls of hydrix_ext.h only

// What a status code means, as one line of text.
inline const char* status_meaning(std::int32_t status) noexcept {
    switch (status) {
    case status_success:
        return "success";
    case status_outside_validity:
        return "outside the validity of the formulation";
    case status_not_converged:
        return "saturation temperature did not converge";
    case status_brine_temperature:
        return "brine temperature outside 75 to 325 \u00b0C";
    case status_brine_molality:
        return "brine molality outside 0 to 7.3 mol/kg";
    case status_invalid_argument:
        return "invalid argument";
    default:
        return "unknown status";
    }
}

// A value without slopes.
struct Value {
    double value;
    std::int32_t status;
    bool ok() const noexcept { return status == status_success; }
};

// A value on the saturation line and its one slope.
struct ValueSlope {
    double value;
    double slope;
    std::int32_t status;
    bool ok() const noexcept { return status == status_success; }
};

// A value and its slopes per Pa at constant temperature and per K at
// constant pressure.
struct ValueSlopes {
    double value;
    double ddp;
    double ddt;
    std::int32_t status;
    bool ok() const noexcept { return status == status_success; }
};

namespace detail {
constexpr double nan = std::numeric_limits<double>::quiet_NaN();

inline Value finish(Value r) noexcept {
    if (!r.ok())
        r.value = nan;
    return r;
}
inline ValueSlope finish(ValueSlope r) noexcept {
    if (!r.ok())
        r.value = r.slope = nan;
    return r;
}
inline ValueSlopes finish(ValueSlopes r) noexcept {
    if (!r.ok())
        r.value = r.ddp = r.ddt = nan;
    return r;
}
} // namespace detail

// Saturation line of pure water.

// Saturation pressure, Pa, at tc (degC); slope in Pa/K.
inline ValueSlope saprh2o(double tc, bool slopes = true) noexcept {
    ValueSlope r{detail::nan, detail::nan, status_success};
    ::saprh2o(&r.value, &r.slope, slopes ? 1 : 0, &tc);
    return r;
}
// Saturation temperature, degC, at p (Pa); slope in K/Pa. A tguess below 1
// starts from the built-in estimate. Status 2 or 3 on failure.
inline ValueSlope sateh2o(double p, double tguess = 0.0) noexcept {
    ValueSlope r{detail::nan, detail::nan, status_success};
    ::sateh2o(&r.value, &r.slope, &p, &tguess, &r.status);
    return detail::finish(r);
}
// Surface tension, N/m, at tc (degC).
inline Value surftenh2o(double tc) noexcept {
    Value r{detail::nan, status_success};
    ::surftenh2o(&r.value, &tc);
    return r;
}

// Compressed liquid water; status 2 outside IFC-67 sub-region 1.

// Density, kg/m3.
inline ValueSlopes dylqh2o(double p, double tc, bool slopes = true) noexcept {
    ValueSlopes r{detail::nan, detail::nan, detail::nan, status_success};
    ::dylqh2o(&r.value, &r.ddp, &r.ddt, slopes ? 1 : 0, &p, &tc, &r.status);
    return detail::finish(r);
}
// Isothermal compressibility, 1/Pa.
inline Value complqh2o(double p, double tc) noexcept {
    Value r{detail::nan, status_success};
    ::complqh2o(&r.value, &p, &tc, &r.status);
    return detail::finish(r);
}
// Specific enthalpy, J/kg; slopes in m3/kg and J/(kg K).
inline ValueSlopes enlqh2o(double p, double tc, bool slopes = true) noexcept {
    ValueSlopes r{detail::nan, detail::nan, detail::nan, status_success};
    ::enlqh2o(&r.value, &r.ddp, &r.ddt, slopes ? 1 : 0, &p, &tc, &r.status);
    return detail::finish(r);
}
// Dynamic viscosity, Pa s (no validity test, status always 0).
inline ValueSlopes vdilqh2o(double p, double tc, bool slopes = true) noexcept {
    ValueSlopes r{detail::nan, detail::nan, detail::nan, status_success};
    ::vdilqh2o(&r.value, &r.ddp, &r.ddt, slopes ? 1 : 0, &p, &tc);
    return r;
}
// Kinematic viscosity, m2/s.
inline Value vkilqh2o(double p, double tc) noexcept {
    Value r{detail::nan, status_success};
    ::vkilqh2o(&r.value, &p, &tc, &r.status);
    return detail::finish(r);
}

// Superheated steam, IFC-67 sub-region 2: no validity test, status always 0.

// Density, kg/m3.
inline ValueSlopes dyvph2o(double p, double tc, bool slopes = true) noexcept {
    ValueSlopes r{detail::nan, detail::nan, detail::nan, status_success};
    ::dyvph2o(&r.value, &r.ddp, &r.ddt, slopes ? 1 : 0, &p, &tc);
    return r;
}
// Isothermal compressibility, 1/Pa.
inline Value compvph2o(double p, double tc) noexcept {
    Value r{detail::nan, status_success};
    ::compvph2o(&r.value, &p, &tc);
    return r;
}
// Specific enthalpy, J/kg; slopes in m3/kg and J/(kg K).
inline ValueSlopes envph2o(double p, double tc, bool slopes = true) noexcept {
    ValueSlopes r{detail::nan, detail::nan, detail::nan, status_success};
    ::envph2o(&r.value, &r.ddp, &r.ddt, slopes ? 1 : 0, &p, &tc);
    return r;
}
// Dynamic viscosity, Pa s.
inline ValueSlopes vdivph2o(double p, double tc, bool slopes = true) noexcept {
    ValueSlopes r{detail::nan, detail::nan, detail::nan, status_success};
    ::vdivph2o(&r.value, &r.ddp, &r.ddt, slopes ? 1 : 0, &p, &tc);
    return r;
}
// Kinematic viscosity, m2/s.
inline Value vkivph2o(double p, double tc) noexcept {
    Value r{detail::nan, status_success};
    ::vkivph2o(&r.value, &p, &tc);
    return r;
}

// Sodium-chloride brine, wtpct in weight percent NaCl.

// Vapour pressure, Pa, after Haas (1976); no range test, status always 0.
inline Value saprbrinehaas1976(double wtpct, double tc) noexcept {
    Value r{detail::nan, status_success};
    ::saprbrinehaas1976(&wtpct, &r.value, &tc);
    return r;
}
// Liquid density, kg/m3, after Haas (1970); status 2, 4 or 5 on failure.
inline Value dylqbrinehaas1970(double wtpct, double p, double tc) noexcept {
    Value r{detail::nan, status_success};
    ::dylqbrinehaas1970(&wtpct, &r.value, &p, &tc, &r.status);
    return detail::finish(r);
}

// The interface beside the fifteen procedures (hydrix_ext.h).

// ---- Whole states and arrays ----

// Every property of one phase at (p, tc) from one evaluation, with the values
// of the procedures bit for bit: the fields of hydrix_properties (rho, h, mu
// with their slopes ddp per Pa and ddt per K, nu, kappa), each NaN where it
// holds no valid result, and the status.
struct PhaseProperties : hydrix_properties {
    std::int32_t status;
    bool ok() const noexcept { return status == status_success; }
};

// Compressed liquid, IFC-67 sub-region 1: status 2 where a liquid procedure
// refuses the state.
inline PhaseProperties liquid_state(double p, double tc, bool slopes = true) noexcept {
    PhaseProperties r;
    r.status = ::hydrix_liquid_state(p, tc, slopes ? 1 : 0, &r);
    return r;
}
// Superheated steam, IFC-67 sub-region 2: status 2 where an output is not
// finite.
inline PhaseProperties steam_state(double p, double tc, bool slopes = true) noexcept {
    PhaseProperties r;
    r.status = ::hydrix_steam_state(p, tc, slopes ? 1 : 0, &r);
    return r;
}

// n states in one call: out[i] as liquid_state / steam_state gives it, one
// status per element in status[i] (status may be null); returns the number
// of elements whose status is not 0.
inline size_t liquid_state_array(size_t n, const double* p, const double* tc,
                                 hydrix_properties* out, std::int32_t* status = nullptr,
                                 bool slopes = true) noexcept {
    return ::hydrix_liquid_state_array(n, p, tc, slopes ? 1 : 0, out, status);
}
inline size_t steam_state_array(size_t n, const double* p, const double* tc, hydrix_properties* out,
                                std::int32_t* status = nullptr, bool slopes = true) noexcept {
    return ::hydrix_steam_state_array(n, p, tc, slopes ? 1 : 0, out, status);
}

// ---- Steam tables: the saturation temperature, saturated phases and the (p, h) state ----

// Saturated liquid and vapour on the saturation line: the fields of
// hydrix_saturated (tc, p, dp_dt, rho_l, rho_v, h_l, h_v, h_lv, mu_l, mu_v,
// sigma, each value with its slope d/dT along the line, per K), and the status.
struct Saturated : hydrix_saturated {
    std::int32_t status;
    bool ok() const noexcept { return status == status_success; }
};

// The saturated phases at tc (degC), 0 to 350; above 350 degC sub-region 1
// does not reach the line: status 2.
inline Saturated saturated_at_temperature(double tc, bool slopes = true) noexcept {
    Saturated r;
    r.status = ::hydrix_saturated_at_temperature(tc, slopes ? 1 : 0, &r);
    return r;
}
// The saturated phases at p (Pa), psat(0 degC) = 611 Pa to psat(350 degC) =
// 16.5 MPa; outside, status 2.
inline Saturated saturated_at_pressure(double p, bool slopes = true) noexcept {
    Saturated r;
    r.status = ::hydrix_saturated_at_pressure(p, slopes ? 1 : 0, &r);
    return r;
}

// The saturation temperature tc (degC) at p (Pa) with its slope dtc_dp
// (K/Pa): the root of the IFC-67 saturation line without iteration, from
// psat(0 degC) = 610.8 Pa to psat(350 degC) = 16.54 MPa; outside, status 2
// and both NaN.
struct SaturationTemperature {
    double tc;
    double dtc_dp;
    std::int32_t status;
    bool ok() const noexcept { return status == status_success; }
};

inline SaturationTemperature saturation_temperature(double p) noexcept {
    SaturationTemperature r;
    r.status = ::hydrix_saturation_temperature(p, &r.tc, &r.dtc_dp);
    return r;
}

// Phase of a (p, h) state (the `phase` field); 0 when the state is refused.
constexpr std::int32_t phase_liquid = HYDRIX_PHASE_LIQUID;
constexpr std::int32_t phase_two_phase = HYDRIX_PHASE_TWO_PHASE;
constexpr std::int32_t phase_steam = HYDRIX_PHASE_STEAM;

// The state at pressure and enthalpy: the fields of hydrix_ph_state (phase;
// quality x, temperature tc and density rho, each with its slopes per Pa at
// constant h and per J/kg at constant p), and the status.
struct PhState : hydrix_ph_state {
    std::int32_t status;
    bool ok() const noexcept { return status == status_success; }
};

// The state at p (Pa) and h (J/kg). Status 2 outside the ranges of
// sub-regions 1 and 2, including the part above 350 degC and
// psat(350 degC) that neither reaches.
inline PhState state_at_ph(double p, double h, bool slopes = true) noexcept {
    PhState r;
    r.status = ::hydrix_state_at_ph(p, h, slopes ? 1 : 0, &r);
    return r;
}

// ---- Entropy, the state at (p, tc) with its phase, the (p, s) state ----

// One state of one phase with entropy and the properties derived from the
// slopes: phase, reason (HYDRIX_INSIDE or the bound that refused it), props
// (the whole state, bit for bit that of liquid_state / steam_state), thermo
// (s with ds_dp, ds_dt; cp, cv, w, alpha, kappa_t), and the status.
struct PtState : hydrix_pt_state {
    std::int32_t status;
    bool ok() const noexcept { return status == status_success; }
};

// The state at (p, tc) in its phase: liquid up to 350 degC where
// p >= psat(tc) (p exactly at psat: the saturated liquid), steam below
// psat(tc) or above 350 degC up to the sub-region 2 boundary. Status 2 with
// the reason elsewhere (HYDRIX_ABOVE_BOUNDARY: the near-critical region).
inline PtState state_at_pt(double p, double tc, bool slopes = true) noexcept {
    PtState r;
    r.status = ::hydrix_state_at_pt(p, tc, slopes ? 1 : 0, &r);
    return r;
}
inline size_t state_at_pt_array(size_t n, const double* p, const double* tc, hydrix_pt_state* out,
                                std::int32_t* status = nullptr, bool slopes = true) noexcept {
    return ::hydrix_state_at_pt_array(n, p, tc, slopes ? 1 : 0, out, status);
}
// One phase, no phase test: the states of liquid_state / steam_state.
inline PtState liquid_thermo(double p, double tc, bool slopes = true) noexcept {
    PtState r;
    r.status = ::hydrix_liquid_thermo(p, tc, slopes ? 1 : 0, &r);
    return r;
}
inline PtState steam_thermo(double p, double tc, bool slopes = true) noexcept {
    PtState r;
    r.status = ::hydrix_steam_thermo(p, tc, slopes ? 1 : 0, &r);
    return r;
}

// The saturated phases' entropy (tc, p, s_l, s_v, s_lv with their slopes
// along the line, per K), and the status; the ranges of Saturated.
struct SaturatedEntropy : hydrix_saturated_entropy {
    std::int32_t status;
    bool ok() const noexcept { return status == status_success; }
};
inline SaturatedEntropy saturated_entropy_at_temperature(double tc, bool slopes = true) noexcept {
    SaturatedEntropy r;
    r.status = ::hydrix_saturated_entropy_at_temperature(tc, slopes ? 1 : 0, &r);
    return r;
}
inline SaturatedEntropy saturated_entropy_at_pressure(double p, bool slopes = true) noexcept {
    SaturatedEntropy r;
    r.status = ::hydrix_saturated_entropy_at_pressure(p, slopes ? 1 : 0, &r);
    return r;
}
inline size_t saturated_entropy_at_temperature_array(size_t n, const double* tc,
                                                     hydrix_saturated_entropy* out,
                                                     std::int32_t* status = nullptr,
                                                     bool slopes = true) noexcept {
    return ::hydrix_saturated_entropy_at_temperature_array(n, tc, slopes ? 1 : 0, out, status);
}
inline size_t saturated_entropy_at_pressure_array(size_t n, const double* p,
                                                  hydrix_saturated_entropy* out,
                                                  std::int32_t* status = nullptr,
                                                  bool slopes = true) noexcept {
    return ::hydrix_saturated_entropy_at_pressure_array(n, p, slopes ? 1 : 0, out, status);
}

// The state at pressure and entropy: the fields of hydrix_ps_state (phase;
// quality x, temperature tc, enthalpy h and density rho, each with its
// slopes per Pa at constant s and per J/(kg K) at constant p), and the
// status; the ranges of state_at_ph.
struct PsState : hydrix_ps_state {
    std::int32_t status;
    bool ok() const noexcept { return status == status_success; }
};
inline PsState state_at_ps(double p, double s, bool slopes = true) noexcept {
    PsState r;
    r.status = ::hydrix_state_at_ps(p, s, slopes ? 1 : 0, &r);
    return r;
}
inline size_t state_at_ps_array(size_t n, const double* p, const double* s, hydrix_ps_state* out,
                                std::int32_t* status = nullptr, bool slopes = true) noexcept {
    return ::hydrix_state_at_ps_array(n, p, s, slopes ? 1 : 0, out, status);
}

// ---- Ranges of validity ----

// A status of 0 says the equation could be evaluated, nothing more: the
// procedures evaluate extrapolated states too (a vapour state gets a liquid
// value). These queries say whether a state lies inside the range of its
// formulation; they cost about one saturation-pressure evaluation.
//
//     const hydrix::ValueSlopes rho = hydrix::dylqh2o(1e5, 200.0);     // rho.ok(): true
//     const hydrix::RangeCheck where = hydrix::range_of::dylqh2o(1e5, 200.0);
//     if (!where.inside) std::printf("extrapolated: %s\n", where.text);
//     // extrapolated: vapour side: p below the saturation pressure 1.5549 MPa at 200 °C

// The formulations whose ranges can be asked about (HYDRIX_RANGE_*).
enum class Range : std::int32_t {
    saturation = HYDRIX_RANGE_SATURATION,                       // the saturation line by tc
    saturation_pressure = HYDRIX_RANGE_SATURATION_PRESSURE,     // the saturation line by p
    liquid = HYDRIX_RANGE_LIQUID,                               // IFC-67 sub-region 1
    steam = HYDRIX_RANGE_STEAM,                                 // IFC-67 sub-region 2
    brine = HYDRIX_RANGE_BRINE,                                 // Haas (1970) density
    brine_vapour_pressure = HYDRIX_RANGE_BRINE_VAPOUR_PRESSURE, // Haas (1976) vapour pressure
};

// Inside, or the first bound the state lies beyond: the reason
// (HYDRIX_BELOW_TEMPERATURE, HYDRIX_VAPOUR_SIDE, ...), the bound in the unit
// the reason names (NaN inside) and the reason in words (UTF-8).
struct RangeCheck {
    bool inside;
    std::int32_t reason;
    double bound;
    char text[160];
};

// The range of `range` at the state; inputs the range does not use are ignored.
inline RangeCheck check_range(Range range, double p, double tc, double wtpct = 0.0) noexcept {
    hydrix_range_check c; // every field written (an unknown range: HYDRIX_UNKNOWN_RANGE)
    ::hydrix_check_range(static_cast<std::int32_t>(range), p, tc, wtpct, &c);
    RangeCheck r{c.inside != 0, c.reason, c.bound, {}};
    for (unsigned i = 0; i < sizeof r.text; ++i)
        r.text[i] = c.text[i];
    return r;
}

inline bool inside(Range range, double p, double tc, double wtpct = 0.0) noexcept {
    return check_range(range, p, tc, wtpct).inside;
}

// n queries in one call: out[i] answers for (p[i], tc[i], wtpct[i]) as
// check_range does (the C struct, text included), status[i] 0 or
// HYDRIX_STATUS_INVALID_ARGUMENT (status may be null). An input the range
// ignores may be null. Returns the number of elements whose status is not 0.
inline size_t check_range_array(Range range, size_t n, const double* p, const double* tc,
                                const double* wtpct, hydrix_range_check* out,
                                std::int32_t* status = nullptr) noexcept {
    return ::hydrix_check_range_array(static_cast<std::int32_t>(range), n, p, tc, wtpct, out,
                                      status);
}

// Only the reasons of check_range_array, with no texts formed: reason[i]
// HYDRIX_INSIDE or the bound element i lies beyond. Returns the number of
// elements whose status is not 0 (n for an unknown range).
inline size_t range_reason_array(Range range, size_t n, const double* p, const double* tc,
                                 const double* wtpct, std::int32_t* reason,
                                 std::int32_t* status = nullptr) noexcept {
    return ::hydrix_range_reason_array(static_cast<std::int32_t>(range), n, p, tc, wtpct, reason,
                                       status);
}

// The range of each of the fifteen procedures, with the procedure's own
// inputs: hydrix::range_of::dylqh2o(p, tc) answers for hydrix::dylqh2o(p, tc).
// Viscosities go with their sub-region, the surface tension with the
// saturation line.
namespace range_of {
inline RangeCheck saprh2o(double tc) noexcept {
    return check_range(Range::saturation, detail::nan, tc);
}
inline RangeCheck sateh2o(double p) noexcept {
    return check_range(Range::saturation_pressure, p, detail::nan);
}
inline RangeCheck surftenh2o(double tc) noexcept {
    return check_range(Range::saturation, detail::nan, tc);
}
inline RangeCheck dylqh2o(double p, double tc) noexcept {
    return check_range(Range::liquid, p, tc);
}
inline RangeCheck complqh2o(double p, double tc) noexcept {
    return check_range(Range::liquid, p, tc);
}
inline RangeCheck enlqh2o(double p, double tc) noexcept {
    return check_range(Range::liquid, p, tc);
}
inline RangeCheck vdilqh2o(double p, double tc) noexcept {
    return check_range(Range::liquid, p, tc);
}
inline RangeCheck vkilqh2o(double p, double tc) noexcept {
    return check_range(Range::liquid, p, tc);
}
inline RangeCheck dyvph2o(double p, double tc) noexcept {
    return check_range(Range::steam, p, tc);
}
inline RangeCheck compvph2o(double p, double tc) noexcept {
    return check_range(Range::steam, p, tc);
}
inline RangeCheck envph2o(double p, double tc) noexcept {
    return check_range(Range::steam, p, tc);
}
inline RangeCheck vdivph2o(double p, double tc) noexcept {
    return check_range(Range::steam, p, tc);
}
inline RangeCheck vkivph2o(double p, double tc) noexcept {
    return check_range(Range::steam, p, tc);
}
inline RangeCheck saprbrinehaas1976(double wtpct, double tc) noexcept {
    return check_range(Range::brine_vapour_pressure, detail::nan, tc, wtpct);
}
inline RangeCheck dylqbrinehaas1970(double wtpct, double p, double tc) noexcept {
    return check_range(Range::brine, p, tc, wtpct);
}
} // namespace range_of

} // namespace hydrix

#endif // HYDRIX_HPP
