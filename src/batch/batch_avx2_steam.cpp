// The steam state arrays with AVX2, in a file of their own: compiled with
// the first instruction-scheduling pass as well (-fschedule-insns,
// register-pressure aware), which on Zen 3 interleaves the chains of
// sub-region 2's sums for some 8 % less time per state; the liquid gains
// nothing from it.
#include "batch/batch.h"

#include "batch/blocks_avx2.h"
#include "batch/lanes_avx2.h"
#include "state/whole_state.h"

namespace hydrix {
namespace {

// One block, out of line (see liquid_block in batch_avx2.cpp).
template <bool Slopes, class V>
[[gnu::noinline]] typename Lanes<V>::Mask steam_block(const double* p, const double* tc,
                                                      whole_state::Properties<V>& o) noexcept {
    return whole_state::steam<Slopes, V>(load<V>(p), load<V>(tc), o);
}

} // namespace

// The block width of each call, the fastest on Zen 3: eight without slopes;
// with slopes four (eight measured from 4 % faster to 8 % slower, with the
// placement of the code).
std::size_t steam_state_array_avx2(std::size_t n, const double* p, const double* tc, bool slopes,
                                   hydrix_properties* out, std::int32_t* status) noexcept {
    if (slopes) {
        return blocks<true, d4>(steam_block<true, d4>, steam_block<true, d4>,
                                steam_state_array_scalar, n, p, tc, out, status);
    }
    return blocks<false, d8>(steam_block<false, d8>, steam_block<false, d4>,
                             steam_state_array_scalar, n, p, tc, out, status);
}

} // namespace hydrix
