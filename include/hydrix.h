/* hydrix: physical properties of pure water, steam and sodium-chloride brine.
 *
 * Pure water after the 1967 IFC Formulation for Industrial Use (IFC-67):
 * saturation line, sub-region 1 (compressed liquid), sub-region 2 (superheated
 * steam); viscosities and surface tension from their own correlations; brine
 * after Haas (1970, 1976).
 *
 * Units: temperature tc in degrees Celsius, pressure p absolute in Pa, SI
 * outputs; slopes per Pa at constant temperature and per K at constant
 * pressure. Every real is passed by reference; `deriv` is a 32-bit logical
 * passed by value, true when bit 0 is set (1 and -1 are true; 0 and 2 false):
 * when false the slope outputs are neither computed, read nor written, and
 * may be null pointers. Every other pointer must point to valid storage.
 *
 * Status `ierr`: 0 success, 2 outside the validity of the formulation, 3 the
 * saturation temperature did not converge, 4 brine temperature outside 75 to
 * 325 degC, 5 brine molality outside 0 to 7.3 mol/kg. sateh2o and
 * dylqbrinehaas1970 set it to 0 on entry; the liquid exports only ever write 2,
 * so preset it to 0. Outputs are valid only when the status says success.
 *
 * The library keeps no state: every procedure may be called from many threads
 * at once. No procedure traps under any floating-point setting of the host,
 * and each leaves the host's control words and exception flags as they were:
 * it computes under its own (round to nearest, all exceptions masked). On 32-bit Windows the
 * procedures use the stdcall convention and are exported from hydrix.dll under their plain names
 * and as _name@N.
 */
#ifndef HYDRIX_H
#define HYDRIX_H

#include <stdint.h>

#include "hydrix_version.h"

/* Linkage and calling convention are separate: HYDRIX_API marks a procedure
   as exported from the Linux library (on Windows the module-definition file
   is the one export list), HYDRIX_CALL is __stdcall on 32-bit Windows. */
#if !defined(_WIN32) && defined(HYDRIX_BUILDING) && defined(__GNUC__)
#define HYDRIX_API __attribute__((visibility("default")))
#else
#define HYDRIX_API
#endif

#if defined(_WIN32) && !defined(_WIN64)
#define HYDRIX_CALL __stdcall
#else
#define HYDRIX_CALL
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* Saturation line of pure water. */

/* Saturation pressure psat (Pa) at tc; dpsatdt in Pa/K. */
HYDRIX_API void HYDRIX_CALL saprh2o(double* psat, double* dpsatdt, int32_t deriv, const double* tc);
/* Saturation temperature tsat (degC) at p, Newton iteration from tguess (degC;
   below 1 selects a built-in estimate; may be the same variable as tsat);
   dtsatdp in K/Pa. ierr: 0, 2 (p outside 5e4..1e8 Pa), 3 (not converged). */
HYDRIX_API void HYDRIX_CALL sateh2o(double* tsat, double* dtsatdp, const double* p,
                                    const double* tguess, int32_t* ierr);
/* Surface tension sigma (N/m) at tc; 0 at and above 374.15 degC. */
HYDRIX_API void HYDRIX_CALL surftenh2o(double* sigma, const double* tc);

/* Compressed liquid water, IFC-67 sub-region 1. These four write only 2 to
   ierr (the state lies outside sub-region 1 or cannot be evaluated) and
   leave it untouched on success; preset it to 0. */

/* Density rho (kg/m3) with drhodp (kg/m3 per Pa) and drhodt (kg/m3 per K).
   Outputs unwritten on status 2. */
HYDRIX_API void HYDRIX_CALL dylqh2o(double* rho, double* drhodp, double* drhodt, int32_t deriv,
                                    const double* p, const double* tc, int32_t* ierr);
/* Isothermal compressibility kappa = (1/rho) drhodp, 1/Pa; NaN on status 2. */
HYDRIX_API void HYDRIX_CALL complqh2o(double* kappa, const double* p, const double* tc,
                                      int32_t* ierr);
/* Specific enthalpy h (J/kg) with dhdp (m3/kg) and dhdt (J/(kg K)).
   Outputs unwritten on status 2. */
HYDRIX_API void HYDRIX_CALL enlqh2o(double* h, double* dhdp, double* dhdt, int32_t deriv,
                                    const double* p, const double* tc, int32_t* ierr);
/* Dynamic viscosity mu (Pa s) with dmudp (Pa s per Pa) and dmudt (Pa s per K);
   no validity test. */
HYDRIX_API void HYDRIX_CALL vdilqh2o(double* mu, double* dmudp, double* dmudt, int32_t deriv,
                                     const double* p, const double* tc);
/* Kinematic viscosity nu = mu/rho, m2/s; NaN on status 2. */
HYDRIX_API void HYDRIX_CALL vkilqh2o(double* nu, const double* p, const double* tc, int32_t* ierr);

/* Superheated steam, IFC-67 sub-region 2. No validity test and no status:
   every state is evaluated by the steam equation (a liquid state too). */

/* Density rho (kg/m3) with drhodp (kg/m3 per Pa) and drhodt (kg/m3 per K). */
HYDRIX_API void HYDRIX_CALL dyvph2o(double* rho, double* drhodp, double* drhodt, int32_t deriv,
                                    const double* p, const double* tc);
/* Isothermal compressibility kappa = (1/rho) drhodp, 1/Pa. */
HYDRIX_API void HYDRIX_CALL compvph2o(double* kappa, const double* p, const double* tc);
/* Specific enthalpy h (J/kg) with dhdp (m3/kg) and dhdt (J/(kg K)). */
HYDRIX_API void HYDRIX_CALL envph2o(double* h, double* dhdp, double* dhdt, int32_t deriv,
                                    const double* p, const double* tc);
/* Dynamic viscosity mu (Pa s) with dmudp and dmudt; one correlation up to
   350 degC and another above, which do not meet at 350 degC. */
HYDRIX_API void HYDRIX_CALL vdivph2o(double* mu, double* dmudp, double* dmudt, int32_t deriv,
                                     const double* p, const double* tc);
/* Kinematic viscosity nu = mu/rho, m2/s. */
HYDRIX_API void HYDRIX_CALL vkivph2o(double* nu, const double* p, const double* tc);

/* Sodium-chloride brine; wtpct is the weight percent of NaCl (mass of salt
   per 100 mass units of solution). A weight percent below 0 or above 100
   counts as pure water. */

/* Vapour pressure psat (Pa) after Haas (1976), by the pure-water saturation
   pressure at the equivalent temperature; no range test. NaN for a NaN
   wtpct and for 100 weight percent. */
HYDRIX_API void HYDRIX_CALL saprbrinehaas1976(const double* wtpct, double* psat, const double* tc);
/* Liquid density rho (kg/m3) after Haas (1970). ierr (set on entry): 0; 4 tc
   outside 75..325 degC; 5 molality outside 0..7.3 mol/kg (above 29.903856
   wt% up to 100, or a NaN wtpct); 2 the pure-water density rejects (p, tc),
   or the result is not finite. rho is written only on status 0. */
HYDRIX_API void HYDRIX_CALL dylqbrinehaas1970(const double* wtpct, double* rho, const double* p,
                                              const double* tc, int32_t* ierr);

#ifdef __cplusplus
}
#endif

#endif /* HYDRIX_H */
