// The steam state arrays with AVX-512, in a file of their own, compiled like
// batch_avx2_steam.cpp with the first instruction-scheduling pass as well.
#include "batch/batch.h"

#include "batch/blocks_avx512.h"
#include "batch/lanes_avx512.h"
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

// Sixteen states a block without slopes, eight with them (measured on Zen 5:
// 2.5 against 2.6 exp-units per state without slopes, 3.6 against 4.0 with
// them; sixteen with slopes spills more than the overlap gains).
std::size_t steam_state_array_avx512(std::size_t n, const double* p, const double* tc, bool slopes,
                                     hydrix_properties* out, std::int32_t* status) noexcept {
    if (slopes) {
        return blocks<true, v8>(steam_block<true, v8>, steam_block<true, v8>, n, p, tc, out,
                                status);
    }
    return blocks<false, v16>(steam_block<false, v16>, steam_block<false, v8>, n, p, tc, out,
                              status);
}

} // namespace hydrix
