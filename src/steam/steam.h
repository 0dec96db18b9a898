// Superheated steam: IFC-67 sub-region 2 and the steam viscosity.
#ifndef HYDRIX_STEAM_H
#define HYDRIX_STEAM_H

namespace hydrix {

// Density rho (kg/m³) at p (Pa), tc (°C) from the sub-region 2 reduced volume;
// drhodp (kg/m³ per Pa) and drhodt (kg/m³ per K) only when `deriv` is true,
// otherwise left untouched. No validity test: any state, a liquid one too, is
// evaluated by the same equation; p <= 0 gives what the arithmetic gives.
void steam_density(double& rho, double& drhodp, double& drhodt, bool deriv, double p,
                   double tc) noexcept;

// Isothermal compressibility kappa = (1/rho) drhodp (1/Pa), from the density
// and its pressure slope alone.
void steam_compressibility(double& kappa, double p, double tc) noexcept;

// Specific enthalpy h (J/kg) from the sub-region 2 reduced enthalpy, with
// dhdp (m³/kg) and dhdt (J/(kg K)) only when `deriv` is true. No validity test.
void steam_enthalpy(double& h, double& dhdp, double& dhdt, bool deriv, double p,
                    double tc) noexcept;

// Kinematic viscosity nu = mu/rho (m²/s), as mu times the specific volume
// vc chi that the density inverts.
void steam_kinematic_viscosity(double& nu, double p, double tc) noexcept;

// Dynamic viscosity mu (Pa s) with its slopes, from steam_density and
// steam_viscosity_core.
void steam_viscosity(double& mu, double& dmudp, double& dmudt, bool deriv, double p,
                     double tc) noexcept;

// The viscosity correlation in tc (°C) and the steam density: tc <= 350 the
// low-temperature formula, above it (and for a NaN tc) the high-temperature
// one. drhodp and drhodt are used only when `deriv` is true.
void steam_viscosity_core(double& mu, double& dmudp, double& dmudt, bool deriv, double tc,
                          double rho, double drhodp, double drhodt) noexcept;

} // namespace hydrix

#endif
