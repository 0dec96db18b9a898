// Array entry points over the whole-state routines: n states in one call,
// one status per element. No allocation and no state.
#ifndef HYDRIX_BATCH_H
#define HYDRIX_BATCH_H

#include "hydrix_ext.h"

#include <cstddef>
#include <cstdint>

namespace hydrix {

// Each element as liquid_state / steam_state would give it; status may be
// null. Returns the number of elements whose status is not 0.
std::size_t liquid_state_array(std::size_t n, const double* p, const double* tc, bool slopes,
                               hydrix_properties* out, std::int32_t* status) noexcept;
std::size_t steam_state_array(std::size_t n, const double* p, const double* tc, bool slopes,
                              hydrix_properties* out, std::int32_t* status) noexcept;

} // namespace hydrix

#endif
