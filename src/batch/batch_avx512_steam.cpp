// The steam state array with slopes with AVX-512, in a file of its own,
// compiled like batch_avx2_steam.cpp with the first instruction-scheduling
// pass as well (register-pressure aware): measured on Zen 5, 3.5 against 3.8
// exp-units per state. Without slopes the pass costs time instead (2.35
// against 2.44): that block is compiled with the liquid's (batch_avx512.cpp).
#include "batch/batch.h"

#include "batch/blocks_avx512.h"
#include "batch/lanes_avx512.h"
#include "state/whole_state.h"

namespace hydrix {
namespace {

// One block, out of line (see liquid_block in batch_avx2.cpp).
template <class V>
[[gnu::noinline]] typename Lanes<V>::Mask steam_block(const double* p, const double* tc,
                                                      whole_state::Properties<V>& o) noexcept {
    return whole_state::steam<true, V>(load<V>(p), load<V>(tc), o);
}

} // namespace

// Eight states a block (sixteen measured 4.1 against 3.5 exp-units per
// state: they spill more than their overlap gains).
std::size_t steam_state_array_avx512_slopes(std::size_t n, const double* p, const double* tc,
                                            hydrix_properties* out, std::int32_t* status) noexcept {
    return blocks<true, v8>(steam_block<v8>, steam_block<v8>, n, p, tc, out, status);
}

} // namespace hydrix
