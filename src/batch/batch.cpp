// Array entry points: a loop over the scalar whole-state routines.
#include "batch/batch.h"

#include "state/state.h"

namespace hydrix {
namespace {

template <class State>
std::size_t each(State state, std::size_t n, const double* p, const double* tc, bool slopes,
                 hydrix_properties* out, std::int32_t* status) noexcept {
    std::size_t refused = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const std::int32_t s = state(p[i], tc[i], slopes, out[i]);
        refused += s != 0 ? 1u : 0u;
        if (status != nullptr) {
            status[i] = s;
        }
    }
    return refused;
}

} // namespace

std::size_t liquid_state_array(std::size_t n, const double* p, const double* tc, bool slopes,
                               hydrix_properties* out, std::int32_t* status) noexcept {
    return each(liquid_state, n, p, tc, slopes, out, status);
}

std::size_t steam_state_array(std::size_t n, const double* p, const double* tc, bool slopes,
                              hydrix_properties* out, std::int32_t* status) noexcept {
    return each(steam_state, n, p, tc, slopes, out, status);
}

} // namespace hydrix
