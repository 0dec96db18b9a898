// Whole states from the single-property routines. Each property comes from
// the routine that the corresponding procedure uses, so the values agree with
// the procedures bit for bit.
#include "state/state.h"

#include "liquid/liquid.h"
#include "steam/steam.h"

#include <cmath>
#include <limits>

namespace hydrix {
namespace {

constexpr double nan = std::numeric_limits<double>::quiet_NaN();

void clear(hydrix_properties& out) noexcept {
    out = hydrix_properties{nan, nan, nan, nan, nan, nan, nan, nan, nan, nan, nan};
}

} // namespace

std::int32_t liquid_state(double p, double tc, bool slopes, hydrix_properties& out) noexcept {
    hydrix_properties s;
    clear(s);
    std::int32_t status = 0;
    liquid_density(s.rho, s.drho_dp, s.drho_dt, slopes, p, tc, status);
    liquid_enthalpy(s.h, s.dh_dp, s.dh_dt, slopes, p, tc, status);
    liquid_compressibility(s.kappa, p, tc, status);
    liquid_viscosity(s.mu, s.dmu_dp, s.dmu_dt, slopes, p, tc);
    if (status != 0) {
        clear(out);
        return 2;
    }
    // The kinematic viscosity as vkilqh2o forms it: mu without slopes over rho.
    double mu = 0.0, unused_p = 0.0, unused_t = 0.0;
    liquid_viscosity(mu, unused_p, unused_t, false, p, tc);
    s.nu = mu / s.rho;
    if (!std::isfinite(s.nu)) {
        clear(out);
        return 2;
    }
    out = s;
    return 0;
}

std::int32_t steam_state(double p, double tc, bool slopes, hydrix_properties& out) noexcept {
    hydrix_properties s;
    clear(s);
    steam_density(s.rho, s.drho_dp, s.drho_dt, slopes, p, tc);
    steam_enthalpy(s.h, s.dh_dp, s.dh_dt, slopes, p, tc);
    steam_compressibility(s.kappa, p, tc);
    steam_viscosity(s.mu, s.dmu_dp, s.dmu_dt, slopes, p, tc);
    double mu = 0.0, unused_p = 0.0, unused_t = 0.0;
    steam_viscosity_core(mu, unused_p, unused_t, false, tc, s.rho, 0.0, 0.0);
    s.nu = mu / s.rho;
    bool finite = std::isfinite(s.rho) && std::isfinite(s.h) && std::isfinite(s.mu) &&
                  std::isfinite(s.nu) && std::isfinite(s.kappa);
    if (slopes) {
        finite = finite && std::isfinite(s.drho_dp) && std::isfinite(s.drho_dt) &&
                 std::isfinite(s.dh_dp) && std::isfinite(s.dh_dt) && std::isfinite(s.dmu_dp) &&
                 std::isfinite(s.dmu_dt);
    }
    if (!finite) {
        clear(out);
        return 2;
    }
    out = s;
    return 0;
}

} // namespace hydrix
