// Compressed liquid water: IFC-67 sub-region 1 and the liquid viscosity.
#ifndef HYDRIX_LIQUID_H
#define HYDRIX_LIQUID_H

#include <cstdint>

namespace hydrix {

// Density rho (kg/m³) at p (Pa), tc (°C) from the sub-region 1 reduced volume;
// drhodp (kg/m³ per Pa) and drhodt (kg/m³ per K) only when `deriv` is true.
// A state the equation cannot evaluate sets ierr = 2 and writes nothing else;
// on success ierr is not written.
void liquid_density(double& rho, double& drhodp, double& drhodt, bool deriv, double p, double tc,
                    std::int32_t& ierr) noexcept;

// Isothermal compressibility kappa = (1/rho) drhodp (1/Pa), from the density
// and its pressure slope alone. A rejected state sets ierr = 2 and writes a
// quiet NaN to kappa; on success ierr is not written.
void liquid_compressibility(double& kappa, double p, double tc, std::int32_t& ierr) noexcept;

// Specific enthalpy h (J/kg) with dhdp (m³/kg) and dhdt (J/(kg K)); same
// status rules as liquid_density (S = 0 is rejected here).
void liquid_enthalpy(double& h, double& dhdp, double& dhdt, bool deriv, double p, double tc,
                     std::int32_t& ierr) noexcept;

// Kinematic viscosity nu = mu/rho (m²/s): the density's tests (S = 0
// accepted); a rejected state, or a viscosity that overflows, sets ierr = 2
// and leaves nu unwritten; on success ierr is not written.
void liquid_kinematic_viscosity(double& nu, double p, double tc, std::int32_t& ierr) noexcept;

// Dynamic viscosity mu (Pa s) with dmudp (Pa s per Pa) and dmudt (Pa s per K);
// no validity test.
void liquid_viscosity(double& mu, double& dmudp, double& dmudt, bool deriv, double p,
                      double tc) noexcept;

} // namespace hydrix

#endif
