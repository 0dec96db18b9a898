// Steam tables: the saturated phases on the saturation line, and the state
// (phase, quality, temperature, density) at pressure and enthalpy.
#ifndef HYDRIX_TABLES_H
#define HYDRIX_TABLES_H

#include "hydrix_ext.h"

#include <cstdint>

namespace hydrix {

// Saturated liquid and vapour at tc (degC) or at p (Pa), slopes along the
// saturation line per K; every field of `out` written. Returns the status.
std::int32_t saturated_at_temperature(double tc, bool slopes, hydrix_saturated& out) noexcept;
std::int32_t saturated_at_pressure(double p, bool slopes, hydrix_saturated& out) noexcept;

// The state at p (Pa) and h (J/kg); every field of `out` written.
std::int32_t state_at_ph(double p, double h, bool slopes, hydrix_ph_state& out) noexcept;

} // namespace hydrix

#endif
