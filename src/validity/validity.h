// The ranges of validity of the formulations, as data shared by every front
// end: a query takes a formulation and a state and answers inside, or the
// bound the state lies beyond.
#ifndef HYDRIX_VALIDITY_H
#define HYDRIX_VALIDITY_H

#include "hydrix_ext.h"

#include <cstdint>

namespace hydrix {

// Fills `out` for the formulation `range` (HYDRIX_RANGE_*) at the state;
// returns 0, or HYDRIX_STATUS_INVALID_ARGUMENT for an unknown range.
std::int32_t check_range(std::int32_t range, double p, double tc, double wtpct,
                         hydrix_range_check& out) noexcept;

} // namespace hydrix

#endif
