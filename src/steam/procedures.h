// The bodies of the steam procedures over the form M of sub-region 2's one
// exponential (region2::form): steam.cpp runs each in the form the
// processor takes, and the tests run both. A body with M = fused::Fused
// belongs inside a HYDRIX_FUSED_TARGET function.
#ifndef HYDRIX_STEAM_PROCEDURES_H
#define HYDRIX_STEAM_PROCEDURES_H

#include "steam/region2.h"

namespace hydrix {
namespace steam_procedures {

using region2::Region2;
using region2::Slopes;

template <class M>
[[gnu::always_inline]] inline void density(double& rho, double& drhodp, double& drhodt, bool deriv,
                                           double p, double tc) noexcept {
    Region2<double> s;
    Slopes<double> d{};
    if (deriv) {
        region2::form<true, false, M>(s, p, tc);
        region2::density<true, true>(s, d);
        rho = d.value;
        drhodt = d.ddt;
        drhodp = d.ddp;
    } else {
        region2::form<false, false, M>(s, p, tc);
        region2::density<false, false>(s, d);
        rho = d.value;
    }
}

template <class M>
[[gnu::always_inline]] inline void compressibility(double& kappa, double p, double tc) noexcept {
    Region2<double> s;
    Slopes<double> d{};
    region2::form<false, false, M>(s, p, tc);
    double volume = 0.0;
    region2::density<true, false>(s, d, volume);
    kappa = d.ddp * volume; // (1/rho) drho/dp with 1/rho = vc chi
}

template <class M>
[[gnu::always_inline]] inline void kinematic_viscosity(double& nu, double p, double tc) noexcept {
    Region2<double> s;
    Slopes<double> d{}, m{};
    double volume = 0.0;
    region2::form<false, false, M>(s, p, tc);
    region2::density<false, false>(s, d, volume);
    region2::viscosity<false>(tc, d, m);
    nu = m.value * volume;
}

template <class M>
[[gnu::always_inline]] inline void enthalpy(double& h, double& dhdp, double& dhdt, bool deriv,
                                            double p, double tc) noexcept {
    Region2<double> s;
    Slopes<double> e{};
    if (deriv) {
        region2::form<true, true, M>(s, p, tc);
        region2::enthalpy<true>(s, e);
        h = e.value;
        dhdp = e.ddp;
        dhdt = e.ddt;
    } else {
        region2::form<true, false, M>(s, p, tc);
        region2::enthalpy<false>(s, e);
        h = e.value;
    }
}

} // namespace steam_procedures
} // namespace hydrix

#endif
