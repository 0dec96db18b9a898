// The (p, h) state array with AVX2 (this file is compiled for AVX2 and FMA;
// batch.cpp calls it only on a processor that has both): the single-phase
// states of the first try four a block (ph_lanes.h), every other state by
// the scalar call. Every element has the bits and the status of
// state_at_ph.
#include "batch/batch.h"

#include "batch/lanes_avx2.h"
#include "batch/ph_lanes.h"

namespace hydrix {

std::size_t state_at_ph_array_avx2(std::size_t n, const double* p, const double* h, bool slopes,
                                   hydrix_ph_state* out, std::int32_t* status) noexcept {
    return slopes ? ph_lanes::states<true, d4, d4>(n, p, h, out, status)
                  : ph_lanes::states<false, d4, d4>(n, p, h, out, status);
}

} // namespace hydrix
