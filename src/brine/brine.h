// Sodium-chloride brine: salinity conversion, Haas (1976) vapour pressure and
// Haas (1970) liquid density.
#ifndef HYDRIX_BRINE_H
#define HYDRIX_BRINE_H

#include <cstdint>
#include <limits>

namespace hydrix {

namespace brine_salinity {
constexpr double wtpct_max = 100.0;       // weight percent; also g of solution per basis
constexpr double molar_mass_kg = 0.05844; // NaCl, kg/mol
} // namespace brine_salinity

// Source: Haas (1970), the range of the density correlation (docs/sources.md);
// both ends inclusive. The ranges of validity read them too.
namespace brine_range {
constexpr double tc_min = 75.0;      // °C
constexpr double tc_max = 325.0;     // °C
constexpr double molality_max = 7.3; // mol/kg
} // namespace brine_range

// Weight percent NaCl to molality (mol/kg water); outside 0..100 gives 0.
// A NaN weight percent gives a NaN molality; 100 gives +inf. Inline: the
// molality heads the chain of the vapour pressure and of the density, and a
// call would pass it through memory.
inline void wtpct_to_molality(double wtpct, double& molality) noexcept {
    using namespace brine_salinity;
    // Outside 0..100 weight percent is treated as no salt; NaN passes both
    // tests and gives NaN.
    if (wtpct < 0.0 || wtpct > wtpct_max) {
        molality = 0.0;
        return;
    }
    // All salt and no water: the molality is infinite. Said without dividing
    // by zero, which would trap in a host that unmasks that exception.
    if (wtpct == wtpct_max) {
        molality = std::numeric_limits<double>::infinity();
        return;
    }
    // wtpct/58.44 mol of NaCl in 100 g of solution, per (100 - wtpct)/1000 kg
    // of water.
    molality = wtpct / ((wtpct_max - wtpct) * molar_mass_kg);
}

// Vapour pressure psat (Pa) of a brine of the given molality at tc (°C).
// A molality of 0 or below gives the pure-water value at tc; a NaN molality
// gives NaN.
void brine_vapour_pressure(double molality, double& psat, double tc) noexcept;

namespace brine_detail {
// The same with the logarithm's quick path in two roundings per multiply-add
// whatever the processor (brine_vapour_pressure takes fused ones where it
// has FMA): for the tests, which compare the two.
void vapour_pressure_plain(double molality, double& psat, double tc) noexcept;
} // namespace brine_detail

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
