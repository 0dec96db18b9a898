// The array calls four states at a time with AVX2 (this file alone is
// compiled for it; batch.cpp calls it only on a processor that has it). Each
// block of four runs the whole-state formulas of state/whole_state.h on the
// vector lane type, so every element gets the bits of the scalar whole-state
// call; the last n mod 4 elements take the scalar call itself.
#include "batch/batch.h"

#include "batch/lanes_avx2.h"
#include "state/state.h"
#include "state/whole_state.h"

#include <limits>

namespace hydrix {
namespace {

constexpr double nan = std::numeric_limits<double>::quiet_NaN();

// Lane k of a block into one result: every field where the lane is accepted
// (NaN for the slopes not asked for), NaN in every field where it is refused.
template <bool Slopes>
std::int32_t report(bool ok, const whole_state::Properties<d4>& s, int k,
                    hydrix_properties& out) noexcept {
    if (!ok) {
        out = hydrix_properties{nan, nan, nan, nan, nan, nan, nan, nan, nan, nan, nan};
        return 2;
    }
    if (Slopes) {
        out =
            hydrix_properties{s.rho[k], s.drho_dp[k], s.drho_dt[k], s.h[k],  s.dh_dp[k], s.dh_dt[k],
                              s.mu[k],  s.dmu_dp[k],  s.dmu_dt[k],  s.nu[k], s.kappa[k]};
    } else {
        out = hydrix_properties{s.rho[k], nan, nan, s.h[k],  nan,       nan,
                                s.mu[k],  nan, nan, s.nu[k], s.kappa[k]};
    }
    return 0;
}

using ScalarState = std::int32_t (*)(double, double, bool, hydrix_properties&) noexcept;

template <bool Slopes, class Block>
std::size_t blocks(Block block, ScalarState single, std::size_t n, const double* p,
                   const double* tc, hydrix_properties* out, std::int32_t* status) noexcept {
    std::size_t refused = 0;
    std::size_t i = 0;
    for (; i + 4 <= n; i += 4) {
        whole_state::Properties<d4> s{};
        const m4 ok = block(d4(_mm256_loadu_pd(p + i)), d4(_mm256_loadu_pd(tc + i)), s);
        for (int k = 0; k < 4; ++k) {
            const std::int32_t st = report<Slopes>(ok[k] != 0, s, k, out[i + k]);
            refused += st != 0 ? 1u : 0u;
            if (status != nullptr) {
                status[i + k] = st;
            }
        }
    }
    for (; i < n; ++i) {
        const std::int32_t st = single(p[i], tc[i], Slopes, out[i]);
        refused += st != 0 ? 1u : 0u;
        if (status != nullptr) {
            status[i] = st;
        }
    }
    return refused;
}

} // namespace

std::size_t liquid_state_array_avx2(std::size_t n, const double* p, const double* tc, bool slopes,
                                    hydrix_properties* out, std::int32_t* status) noexcept {
    if (slopes) {
        return blocks<true>(whole_state::liquid<true, d4>, liquid_state, n, p, tc, out, status);
    }
    return blocks<false>(whole_state::liquid<false, d4>, liquid_state, n, p, tc, out, status);
}

std::size_t steam_state_array_avx2(std::size_t n, const double* p, const double* tc, bool slopes,
                                   hydrix_properties* out, std::int32_t* status) noexcept {
    if (slopes) {
        return blocks<true>(whole_state::steam<true, d4>, steam_state, n, p, tc, out, status);
    }
    return blocks<false>(whole_state::steam<false, d4>, steam_state, n, p, tc, out, status);
}

} // namespace hydrix
