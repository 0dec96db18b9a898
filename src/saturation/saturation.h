// Saturation line of pure water: IFC-67 saturation pressure, its inversion,
// and the surface tension.
#ifndef HYDRIX_SATURATION_H
#define HYDRIX_SATURATION_H

#include <cstdint>

namespace hydrix {

// IFC-67 saturation-line equation (the K-function). psat in Pa at tc in °C;
// dpsatdt in Pa/K, written only when `deriv` is true.
void saturation_pressure(double& psat, double& dpsatdt, bool deriv, double tc) noexcept;

// Saturation temperature tsat (°C) at pressure p (Pa) by Newton iteration on
// saturation_pressure, started from tguess (°C; below 1 selects the built-in
// estimate). ierr: 0 success, 2 pressure outside 5e4..1e8 Pa, 3 not converged.
void saturation_temperature(double& tsat, double& dtsatdp, double p, double tguess,
                            std::int32_t& ierr) noexcept;

// The same iteration, also reporting how many saturation-pressure evaluations
// it made (the test seam for the iteration counts).
void saturation_temperature_counted(double& tsat, double& dtsatdp, double p, double tguess,
                                    std::int32_t& ierr, int& evaluations) noexcept;

// Surface tension of water against its vapour, N/m, at tc in °C.
void surface_tension(double& sigma, double tc) noexcept;

// Its slope d sigma/dT, N/(m K), at tc (°C), where sigma is the surface
// tension there; for tc below the critical temperature.
double surface_tension_slope(double sigma, double tc) noexcept;

} // namespace hydrix

#endif
