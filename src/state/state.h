// Whole liquid and steam states: every property of one phase at (p, tc),
// with the values of the single-property routines bit for bit.
#ifndef HYDRIX_STATE_H
#define HYDRIX_STATE_H

#include "hydrix_ext.h"

#include <cstdint>

namespace hydrix {

// Compressed liquid, IFC-67 sub-region 1: 0, or 2 where any liquid property
// refuses the state; every field of `out` written (NaN where not valid).
std::int32_t liquid_state(double p, double tc, bool slopes, hydrix_properties& out) noexcept;

// Superheated steam, IFC-67 sub-region 2: 0, or 2 where a requested output is
// not finite; every field of `out` written.
std::int32_t steam_state(double p, double tc, bool slopes, hydrix_properties& out) noexcept;

// The whole state of one phase with entropy and the properties derived from
// the slopes (hydrix_thermo), phase set on success; no phase test. Status 0,
// or 2 where the whole state is refused or a derived property is not finite
// (a non-physical state: a negative compressibility or heat capacity).
std::int32_t liquid_thermo(double p, double tc, bool slopes, hydrix_pt_state& out) noexcept;
std::int32_t steam_thermo(double p, double tc, bool slopes, hydrix_pt_state& out) noexcept;

// The state at (p, tc) in the phase the ranges of sub-regions 1 and 2 give
// it (hydrix_ext.h), or status 2 with the reason.
std::int32_t state_at_pt(double p, double tc, bool slopes, hydrix_pt_state& out) noexcept;

} // namespace hydrix

#endif
