// The steam procedures: each forms one sub-region 2 evaluation (region2.h)
// with only the sums it needs, and reads its value and slopes from it
// (procedures.h).
//
// Each is compiled twice: as the rest of the library, and, for processors
// with FMA, in a function compiled for them (HYDRIX_FUSED_TARGET), chosen at
// each call (fused.h). The second runs the same operations in the same
// order (contraction stays off: no product and sum is fused unless the
// source says so) in the VEX encoding, whose three operands spare register
// copies, with the short exp in its fused form, whose rounding test makes
// its result the plain form's. So both give the same bits.
#include "steam/steam.h"

#include "steam/procedures.h"

namespace hydrix {

namespace sp = steam_procedures;

#if HYDRIX_FUSED
namespace {

[[gnu::noinline]] HYDRIX_FUSED_TARGET void density_fused(double& rho, double& drhodp,
                                                         double& drhodt, bool deriv, double p,
                                                         double tc) noexcept {
    sp::density<fused::Fused>(rho, drhodp, drhodt, deriv, p, tc);
}
[[gnu::noinline]] HYDRIX_FUSED_TARGET void compressibility_fused(double& kappa, double p,
                                                                 double tc) noexcept {
    sp::compressibility<fused::Fused>(kappa, p, tc);
}
[[gnu::noinline]] HYDRIX_FUSED_TARGET void kinematic_viscosity_fused(double& nu, double p,
                                                                     double tc) noexcept {
    sp::kinematic_viscosity<fused::Fused>(nu, p, tc);
}
[[gnu::noinline]] HYDRIX_FUSED_TARGET void
enthalpy_fused(double& h, double& dhdp, double& dhdt, bool deriv, double p, double tc) noexcept {
    sp::enthalpy<fused::Fused>(h, dhdp, dhdt, deriv, p, tc);
}

} // namespace
#endif

void steam_density(double& rho, double& drhodp, double& drhodt, bool deriv, double p,
                   double tc) noexcept {
#if HYDRIX_FUSED
    if (fused::available()) {
        density_fused(rho, drhodp, drhodt, deriv, p, tc);
        return;
    }
#endif
    sp::density<fused::Plain>(rho, drhodp, drhodt, deriv, p, tc);
}

void steam_compressibility(double& kappa, double p, double tc) noexcept {
#if HYDRIX_FUSED
    if (fused::available()) {
        compressibility_fused(kappa, p, tc);
        return;
    }
#endif
    sp::compressibility<fused::Plain>(kappa, p, tc);
}

void steam_kinematic_viscosity(double& nu, double p, double tc) noexcept {
#if HYDRIX_FUSED
    if (fused::available()) {
        kinematic_viscosity_fused(nu, p, tc);
        return;
    }
#endif
    sp::kinematic_viscosity<fused::Plain>(nu, p, tc);
}

void steam_enthalpy(double& h, double& dhdp, double& dhdt, bool deriv, double p,
                    double tc) noexcept {
#if HYDRIX_FUSED
    if (fused::available()) {
        enthalpy_fused(h, dhdp, dhdt, deriv, p, tc);
        return;
    }
#endif
    sp::enthalpy<fused::Plain>(h, dhdp, dhdt, deriv, p, tc);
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
    region2::Slopes<double> m{};
    if (deriv) {
        region2::viscosity<true>(tc, region2::Slopes<double>{rho, drhodp, drhodt}, m);
        mu = m.value;
        dmudp = m.ddp;
        dmudt = m.ddt;
    } else {
        region2::viscosity<false>(tc, region2::Slopes<double>{rho, 0.0, 0.0}, m);
        mu = m.value;
    }
}

} // namespace hydrix
