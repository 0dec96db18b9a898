// Sodium-chloride brine: salinity conversion, Haas (1976) vapour pressure and
// Haas (1970) liquid density.
#ifndef HYDRIX_BRINE_H
#define HYDRIX_BRINE_H

#include <cstdint>

namespace hydrix {

// Weight percent NaCl to molality (mol/kg water); outside 0..100 gives 0.
// A NaN weight percent gives a NaN molality; 100 gives +inf.
void wtpct_to_molality(double wtpct, double& molality) noexcept;

// Vapour pressure psat (Pa) of a brine of the given molality at tc (°C).
// A molality of 0 or below gives the pure-water value at tc; a NaN molality
// gives NaN.
void brine_vapour_pressure(double molality, double& psat, double tc) noexcept;

// Brine density rho (kg/m³) from the pure-water density rhow (kg/m³).
void brine_density(double rhow, double& rho, double molality) noexcept;

// Density rho (kg/m³) of liquid brine of wtpct weight percent NaCl at p (Pa),
// tc (°C). ierr: 0 success; 4 tc outside 75..325 °C; 5 molality outside
// 0..7.3 mol/kg or a NaN wtpct; 2 the pure-water density rejects (p, tc).
// rho is written only on success.
void brine_liquid_density(double wtpct, double& rho, double p, double tc,
                          std::int32_t& ierr) noexcept;

} // namespace hydrix

#endif
