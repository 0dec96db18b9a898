// The (p, h) state array with AVX-512 (F, DQ, VL: this file is compiled for
// it; batch.cpp calls it only on a processor that has it): the single-phase
// states of the first try eight a block (ph_lanes.h), every other state by
// the scalar call. Every element has the bits and the status of
// state_at_ph.
#include "batch/batch.h"

#include "batch/lanes_avx512.h"
#include "batch/ph_lanes.h"

namespace hydrix {

std::size_t state_at_ph_array_avx512(std::size_t n, const double* p, const double* h, bool slopes,
                                     hydrix_ph_state* out, std::int32_t* status) noexcept {
    using avx512::v8;
    return slopes ? ph_lanes::states<true, v8, v8>(n, p, h, out, status)
                  : ph_lanes::states<false, v8, v8>(n, p, h, out, status);
}

} // namespace hydrix
