// Steam tables: the saturated phases on the saturation line, and the state
// (phase, quality, temperature, density) at pressure and enthalpy.
#ifndef HYDRIX_TABLES_H
#define HYDRIX_TABLES_H

#include "hydrix_ext.h"

#include <cstdint>

namespace hydrix {

// Saturated liquid (sub-region 1) and vapour (sub-region 2) on the saturation
// line at tc, 0 to 350 degC, or at p, psat(0 degC) to psat(350 degC), with the
// slopes along the line per K; status 2 outside (NaN included). Every field of
// `out` written, NaN where not valid. Returns the status.
std::int32_t saturated_at_temperature(double tc, bool slopes, hydrix_saturated& out) noexcept;
std::int32_t saturated_at_pressure(double p, bool slopes, hydrix_saturated& out) noexcept;

// The saturation temperature tc (degC) at p (Pa) and its slope dtc_dp
// (K/Pa), the root of the IFC-67 saturation line from the Taylor rows of
// saturation/temperature_table.h, for p from psat(0 degC) to psat(350 degC)
// (status 2 outside, NaN included, with both outputs NaN).
std::int32_t saturation_temperature_at(double p, double& tc, double& dtc_dp) noexcept;

// The state at p (Pa) and h (J/kg): phase from h'(p) and h''(p), quality,
// temperature and density with their slopes in p at constant h and in h at
// constant p. Status 2 outside the ranges of sub-regions 1 and 2 (NaN
// included), 3 if the temperature iteration fails to settle. Every field of
// `out` written, NaN where not valid.
std::int32_t state_at_ph(double p, double h, bool slopes, hydrix_ph_state& out) noexcept;

// The first single-phase try of state_at_ph at (p, h), for a caller that
// runs it elsewhere (the array's vector lanes): phase HYDRIX_PHASE_LIQUID or
// HYDRIX_PHASE_STEAM, the temperature range [lo, hi] (degC) of the
// iteration, neither end's enthalpy evaluated, and its start t; phase 0
// where the state goes another way (near the line, refused, non-finite).
// Where the iteration from t ends in a state of that phase inside the range
// without evaluating either end, that state is state_at_ph's; anything else
// (an end evaluated, a status not 0) leaves the state to state_at_ph.
struct PhTry {
    std::int32_t phase;
    double lo, hi, t;
};
PhTry state_at_ph_try(double p, double h) noexcept;

// The saturated phases' entropy with its slopes along the line, at tc or
// at p, over the ranges of saturated_at_temperature / saturated_at_pressure.
std::int32_t saturated_entropy_at_temperature(double tc, bool slopes,
                                              hydrix_saturated_entropy& out) noexcept;
std::int32_t saturated_entropy_at_pressure(double p, bool slopes,
                                           hydrix_saturated_entropy& out) noexcept;

// The state at p (Pa) and s (J/(kg K)), as state_at_ph for the enthalpy.
std::int32_t state_at_ps(double p, double s, bool slopes, hydrix_ps_state& out) noexcept;

} // namespace hydrix

#endif
