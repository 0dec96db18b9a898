// The reducing constants of the 1967 IFC Formulation for Industrial Use
// (IFC-67), its critical point, written once for the saturation line,
// sub-region 1, sub-region 2 and the steam tables; and the Celsius offset.
#ifndef HYDRIX_IFC67_CONSTANTS_H
#define HYDRIX_IFC67_CONSTANTS_H

namespace hydrix {
namespace ifc67 {

// Source: IFC-67, the reducing constants (docs/sources.md).
constexpr double Tc = 647.3;      // critical (reducing) temperature, K
constexpr double pc = 22120000.0; // critical (reducing) pressure, Pa
constexpr double vc = 0.00317;    // reducing specific volume, m³/kg
constexpr double pcvc = 70120.4;  // enthalpy unit pc vc, J/kg (the decimal product)

constexpr double T0 = 273.15; // K at 0 °C

} // namespace ifc67
} // namespace hydrix

#endif
