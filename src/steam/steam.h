// Superheated steam: IFC-67 sub-region 2 and the steam viscosity.
#ifndef HYDRIX_STEAM_H
#define HYDRIX_STEAM_H

namespace hydrix {

// Density rho (kg/m³) at p (Pa), tc (°C) from the sub-region 2 reduced volume;
// drhodp and drhodt only when `deriv` is true. No validity test.
void steam_density(double& rho, double& drhodp, double& drhodt, bool deriv, double p,
                   double tc) noexcept;

// Specific enthalpy h (J/kg) with dhdp (m³/kg) and dhdt (J/(kg K)).
void steam_enthalpy(double& h, double& dhdp, double& dhdt, bool deriv, double p,
                    double tc) noexcept;

// Dynamic viscosity mu (Pa s) with its slopes, from steam_density and
// steam_viscosity_core.
void steam_viscosity(double& mu, double& dmudp, double& dmudt, bool deriv, double p,
                     double tc) noexcept;

// The viscosity correlation in tc (°C) and the steam density; drhodp and
// drhodt are read only when `deriv` is true.
void steam_viscosity_core(double& mu, double& dmudp, double& dmudt, bool deriv, double tc,
                          double rho, double drhodp, double drhodt) noexcept;

} // namespace hydrix

#endif
