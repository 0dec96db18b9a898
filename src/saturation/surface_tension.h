// The surface tension of water against its vapour over the number type of
// numeric/lanes.h: one state (surftenh2o), or one state per lane of the array
// calls, with the same operations.
#ifndef HYDRIX_SATURATION_SURFACE_TENSION_H
#define HYDRIX_SATURATION_SURFACE_TENSION_H

#include "numeric/fixed_power.h"
#include "numeric/lanes.h"
#include "saturation/saturation_line.h"

#include <cmath>
#include <limits>

namespace hydrix {
namespace surface_tension_line {

// Source: IAPS (1976) surface tension, as in Vargaftik et al. (1983), reduced
// with the IFC-67 Tc (docs/sources.md).
// Surface tension sigma = sigma0 tau^sigma_exp (1 - sigma_lin tau), tau = 1 - T/Tc.
constexpr double tcrit = saturation_line::Tc_T0; // critical temperature, °C (374.15)
constexpr double sigma0 = 0.2358;                // N/m
constexpr double sigma_exp = 1.256;
static_assert(fixed_power_table::power_1_256::exponent == sigma_exp,
              "power_1_256 takes tau to the surface tension's exponent");
constexpr double sigma_lin = 0.625;

// sigma (N/m) at tc (°C): below the critical temperature the correlation, at
// and above it 0, and NaN for a NaN tc. One state takes its branch; a vector
// of states forms the correlation in every lane (at tau = 1 where it does not
// apply, so that no lane hands an odd base to the power) and each lane takes
// its own value. The power is correctly rounded in both (power_1_256 for one
// state, the lanes' power or, near a rounding midpoint, the scalar one),
// hence the same bits.
template <class V> [[gnu::always_inline]] inline V surface_tension(V tc) noexcept {
    using L = Lanes<V>;
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    if constexpr (L::scalar) {
        if (tc < tcrit) {
            // One multiplication by 1/Tc for the division, and the linear
            // factor formed beside the power, so one product follows it.
            const double tau = (tcrit - tc) * saturation_line::inv_Tc;
            return power_1_256(tau) * (sigma0 * (1.0 - sigma_lin * tau));
        }
        if (std::isnan(tc)) {
            return nan; // not a temperature
        }
        return 0.0; // at and above the critical temperature
    } else {
        const auto below = tc < tcrit;
        const V tau = L::select(below, (tcrit - tc) * saturation_line::inv_Tc, L::splat(1.0));
        const V sigma = L::pow(tau, sigma_exp) * (sigma0 * (1.0 - sigma_lin * tau));
        return L::select(below, sigma, L::select(tc == tc, L::splat(0.0), L::splat(nan)));
    }
}

} // namespace surface_tension_line
} // namespace hydrix

#endif
