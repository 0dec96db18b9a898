// Whole states: one sub-region evaluation per call (whole_state.h), the
// values those of the procedures bit for bit.
#include "state/state.h"

#include "state/whole_state.h"

#include <limits>

namespace hydrix {
namespace {

constexpr double nan = std::numeric_limits<double>::quiet_NaN();

// The result of one state: the properties where the state is accepted (NaN
// for the slopes not asked for), NaN in every field where it is refused.
template <bool Slopes>
std::int32_t report(bool ok, const whole_state::Properties<double>& s,
                    hydrix_properties& out) noexcept {
    if (!ok) {
        out = hydrix_properties{nan, nan, nan, nan, nan, nan, nan, nan, nan, nan, nan};
        return 2;
    }
    if (Slopes) {
        out = hydrix_properties{s.rho, s.drho_dp, s.drho_dt, s.h,  s.dh_dp, s.dh_dt,
                                s.mu,  s.dmu_dp,  s.dmu_dt,  s.nu, s.kappa};
    } else {
        out = hydrix_properties{s.rho, nan, nan, s.h, nan, nan, s.mu, nan, nan, s.nu, s.kappa};
    }
    return 0;
}

} // namespace

std::int32_t liquid_state(double p, double tc, bool slopes, hydrix_properties& out) noexcept {
    whole_state::Properties<double> s;
    if (slopes) {
        return report<true>(whole_state::liquid<true>(p, tc, s), s, out);
    }
    return report<false>(whole_state::liquid<false>(p, tc, s), s, out);
}

std::int32_t steam_state(double p, double tc, bool slopes, hydrix_properties& out) noexcept {
    whole_state::Properties<double> s;
    if (slopes) {
        return report<true>(whole_state::steam<true>(p, tc, s), s, out);
    }
    return report<false>(whole_state::steam<false>(p, tc, s), s, out);
}

} // namespace hydrix
