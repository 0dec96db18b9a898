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

} // namespace hydrix

#endif
