// The steam procedures: each forms one sub-region 2 evaluation (region2.h)
// with only the sums it needs, and reads its value and slopes from it.
#include "steam/steam.h"

#include "steam/region2.h"

namespace hydrix {

using region2::Region2;
using region2::Slopes;

void steam_density(double& rho, double& drhodp, double& drhodt, bool deriv, double p,
                   double tc) noexcept {
    Region2<double> s;
    Slopes<double> d{};
    if (deriv) {
        region2::form<true, false>(s, p, tc);
        region2::density<true, true>(s, d);
        rho = d.value;
        drhodt = d.ddt;
        drhodp = d.ddp;
    } else {
        region2::form<false, false>(s, p, tc);
        region2::density<false, false>(s, d);
        rho = d.value;
    }
}

void steam_compressibility(double& kappa, double p, double tc) noexcept {
    Region2<double> s;
    Slopes<double> d{};
    region2::form<false, false>(s, p, tc);
    double volume = 0.0;
    region2::density<true, false>(s, d, volume);
    kappa = d.ddp * volume; // (1/rho) drho/dp with 1/rho = vc chi
}

void steam_kinematic_viscosity(double& nu, double p, double tc) noexcept {
    Region2<double> s;
    Slopes<double> d{}, m{};
    double volume = 0.0;
    region2::form<false, false>(s, p, tc);
    region2::density<false, false>(s, d, volume);
    region2::viscosity<false>(tc, d, m);
    nu = m.value * volume;
}

void steam_enthalpy(double& h, double& dhdp, double& dhdt, bool deriv, double p,
                    double tc) noexcept {
    Region2<double> s;
    Slopes<double> e{};
    if (deriv) {
        region2::form<true, true>(s, p, tc);
        region2::enthalpy<true>(s, e);
        h = e.value;
        dhdp = e.ddp;
        dhdt = e.ddt;
    } else {
        region2::form<true, false>(s, p, tc);
        region2::enthalpy<false>(s, e);
        h = e.value;
    }
}

void steam_viscosity(double& mu, double& dmudp, double& dmudt, bool deriv, double p,
                     double tc) noexcept {
    double rho = 0.0;
    double drhodp = 0.0;
    double drhodt = 0.0;
    steam_density(rho, drhodp, drhodt, deriv, p, tc);
    steam_viscosity_core(mu, dmudp, dmudt, deriv, tc, rho, drhodp, drhodt);
}

void steam_viscosity_core(double& mu, double& dmudp, double& dmudt, bool deriv, double tc,
                          double rho, double drhodp, double drhodt) noexcept {
    Slopes<double> m{};
    if (deriv) {
        region2::viscosity<true>(tc, Slopes<double>{rho, drhodp, drhodt}, m);
        mu = m.value;
        dmudp = m.ddp;
        dmudt = m.ddt;
    } else {
        region2::viscosity<false>(tc, Slopes<double>{rho, 0.0, 0.0}, m);
        mu = m.value;
    }
}

} // namespace hydrix
