/* hydrix: the C interface beside the fifteen procedures of hydrix.h.
 *
 * Whole liquid and steam states from one evaluation, arrays in one call, the
 * saturated-phase table, the state at pressure and enthalpy, the ranges of
 * validity of the formulations, the status text and the library's version.
 * In libhydrix.so and in the 64-bit hydrix.dll; the 32-bit hydrix.dll keeps
 * the fifteen procedures alone.
 *
 * One convention for every function here:
 * - Names begin with hydrix_. The default C calling convention (cdecl on
 *   32-bit x86; x64 and Linux have one convention).
 * - Inputs by value, in the units of hydrix.h: tc in degC, p in Pa (absolute),
 *   h in J/kg, wtpct in weight percent NaCl. Array calls take a count n and
 *   one const array of n values per input.
 * - Outputs through one pointer to a result struct; array calls take an
 *   array of n result structs (the saturation temperature, one value and
 *   its slope, through two pointers to doubles, or two arrays of n). Every field of a result is
 * written on every call: a quiet NaN where it holds no valid result (every field when the status is
 * not 0, and the slopes when they were not requested).
 * - `slopes`: nonzero asks for the slopes; with 0 they are not computed.
 * - Status: a scalar call returns its status (HYDRIX_STATUS_*). An array
 *   call writes one status per element to `status` (which may be NULL) and
 *   returns the number of elements whose status is not 0.
 * - No state is kept and nothing is allocated: any call may come from many
 *   threads at once. The caller's floating-point environment (control words
 *   and status flags) is left as it was found.
 */
#ifndef HYDRIX_EXT_H
#define HYDRIX_EXT_H

#include <stddef.h>
#include <stdint.h>

#include "hydrix.h"

/* Linkage of the functions here: exported from the Linux library and from
   the 64-bit DLL, which marks them for export here; its module-definition
   file lists the fifteen procedures of hydrix.h. */
#if defined(_WIN32) && defined(HYDRIX_BUILDING)
#define HYDRIX_EXT_API __declspec(dllexport)
#elif defined(_WIN32)
#define HYDRIX_EXT_API
#elif defined(HYDRIX_BUILDING) && defined(__GNUC__)
#define HYDRIX_EXT_API __attribute__((visibility("default")))
#else
#define HYDRIX_EXT_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* ---- Status ------------------------------------------------------------ */

/* The codes of `ierr` in hydrix.h, and one more for the calls here. */
#define HYDRIX_STATUS_SUCCESS 0
#define HYDRIX_STATUS_OUTSIDE_VALIDITY 2  /* the formulation does not reach the state */
#define HYDRIX_STATUS_NOT_CONVERGED 3     /* an iteration did not converge */
#define HYDRIX_STATUS_BRINE_TEMPERATURE 4 /* brine temperature outside 75 to 325 degC */
#define HYDRIX_STATUS_BRINE_MOLALITY 5    /* brine molality outside 0 to 7.3 mol/kg */
#define HYDRIX_STATUS_INVALID_ARGUMENT 6  /* a NULL result pointer, an unknown selector */

/* What a status code means, as one line of plain text (ASCII, static). */
HYDRIX_EXT_API const char* hydrix_status_meaning(int32_t status);

/* The library's release, "MAJOR.MINOR.PATCH" (static), e.g. "0.3.0". */
HYDRIX_EXT_API const char* hydrix_version(void);

/* ---- Whole states ------------------------------------------------------ */

/* Every property of one phase at (p, tc), from one evaluation of the
   intermediates the procedures share; the values are those of the fifteen
   procedures bit for bit (dylqh2o, enlqh2o, vdilqh2o, vkilqh2o, complqh2o for
   the liquid; dyvph2o, envph2o, vdivph2o, vkivph2o, compvph2o for steam). */
typedef struct hydrix_properties {
    double rho, drho_dp, drho_dt; /* density, kg/m3; per Pa; per K */
    double h, dh_dp, dh_dt;       /* specific enthalpy, J/kg; per Pa; per K */
    double mu, dmu_dp, dmu_dt;    /* dynamic viscosity, Pa s; per Pa; per K */
    double nu;                    /* kinematic viscosity, m2/s */
    double kappa;                 /* isothermal compressibility, 1/Pa */
} hydrix_properties;

/* Compressed liquid, IFC-67 sub-region 1. Status 2 where any of the liquid
   procedures refuses the state (the sub-region 1 tests, or no finite value). */
HYDRIX_EXT_API int32_t hydrix_liquid_state(double p, double tc, int32_t slopes,
                                           hydrix_properties* out);
/* Superheated steam, IFC-67 sub-region 2. Status 2 where a requested output
   is not finite (the steam procedures themselves test nothing). */
HYDRIX_EXT_API int32_t hydrix_steam_state(double p, double tc, int32_t slopes,
                                          hydrix_properties* out);

HYDRIX_EXT_API size_t hydrix_liquid_state_array(size_t n, const double* p, const double* tc,
                                                int32_t slopes, hydrix_properties* out,
                                                int32_t* status);
HYDRIX_EXT_API size_t hydrix_steam_state_array(size_t n, const double* p, const double* tc,
                                               int32_t slopes, hydrix_properties* out,
                                               int32_t* status);

/* ---- Whole states with entropy, and the state at (p, tc) --------------- */

/* Entropy and the properties that follow from the slopes of a whole state,
   each from the exact slopes of the same evaluation:
   ds/dT = cp/T, ds/dp = -dv/dT, alpha = -(1/rho) drho/dT,
   kappa_t = (1/rho) drho/dp, cv = cp - T v alpha^2/kappa_t and
   w^2 = v/(kappa_t - T v alpha^2/cp) with v = 1/rho. The entropy is zero for
   the saturated liquid at the triple point (273.16 K, 611.2 Pa). */
typedef struct hydrix_thermo {
    double s, ds_dp, ds_dt; /* specific entropy, J/(kg K); per Pa; per K */
    double cp;              /* isobaric heat capacity dh/dT, J/(kg K) */
    double cv;              /* isochoric heat capacity, J/(kg K) */
    double w;               /* speed of sound, m/s */
    double alpha;           /* isobaric expansion coefficient, 1/K */
    double kappa_t;         /* isothermal compressibility, 1/Pa (the kappa of props) */
} hydrix_thermo;

/* One state of one phase: the phase, why it was refused, the whole state as
   hydrix_liquid_state or hydrix_steam_state give it (bit for bit), and the
   entropy and derived properties. ds_dp and ds_dt are slopes (NaN unless
   asked for); s, cp, cv, w, alpha and kappa_t are values, always given. */
typedef struct hydrix_pt_state {
    int32_t phase;  /* HYDRIX_PHASE_LIQUID or HYDRIX_PHASE_STEAM; 0 when refused */
    int32_t reason; /* HYDRIX_INSIDE, or the bound it lies beyond (as hydrix_check_range) */
    hydrix_properties props; /* the whole state of the phase */
    hydrix_thermo thermo;    /* entropy, cp, cv, w, alpha, kappa_t */
} hydrix_pt_state;

/* The state at (p, tc) in the phase the formulation gives it: liquid
   (sub-region 1) from 0 to 350 degC where p >= psat(tc), up to 100 MPa;
   steam (sub-region 2) from 0 to 800 degC where p < psat(tc) up to 350 degC,
   and above 350 degC up to the boundary pressure pc L(theta) and 100 MPa.
   At p exactly psat(tc) the state is the saturated liquid. Refused with
   status 2 and the reason elsewhere; above 350 degC and the boundary the
   reason is HYDRIX_ABOVE_BOUNDARY: the near-critical region, outside
   sub-regions 1 and 2. */
HYDRIX_EXT_API int32_t hydrix_state_at_pt(double p, double tc, int32_t slopes,
                                          hydrix_pt_state* out);
HYDRIX_EXT_API size_t hydrix_state_at_pt_array(size_t n, const double* p, const double* tc,
                                               int32_t slopes, hydrix_pt_state* out,
                                               int32_t* status);

/* The whole state of one phase with entropy, with no phase test: the states
   of hydrix_liquid_state and hydrix_steam_state, phase set on success and
   reason HYDRIX_INSIDE. The derived properties need the slopes, so these
   calls (and hydrix_state_at_pt) refuse, status 2, where a slope is not
   finite, and where cp, cv, kappa_t or the isentropic compressibility is not
   positive: no non-physical value is given. */
HYDRIX_EXT_API int32_t hydrix_liquid_thermo(double p, double tc, int32_t slopes,
                                            hydrix_pt_state* out);
HYDRIX_EXT_API int32_t hydrix_steam_thermo(double p, double tc, int32_t slopes,
                                           hydrix_pt_state* out);

/* ---- Any of the fifteen procedures over arrays ------------------------- */

/* Selectors of hydrix_procedure_array, one per procedure of hydrix.h: the
   procedure's place in src/boundary/procedure_table.py, which a test holds
   these to. */
#define HYDRIX_SAPRH2O 1
#define HYDRIX_SATEH2O 2
#define HYDRIX_SURFTENH2O 3
#define HYDRIX_DYLQH2O 4
#define HYDRIX_COMPLQH2O 5
#define HYDRIX_ENLQH2O 6
#define HYDRIX_VDILQH2O 7
#define HYDRIX_VKILQH2O 8
#define HYDRIX_DYVPH2O 9
#define HYDRIX_COMPVPH2O 10
#define HYDRIX_ENVPH2O 11
#define HYDRIX_VDIVPH2O 12
#define HYDRIX_VKIVPH2O 13
#define HYDRIX_SAPRBRINEHAAS1976 14
#define HYDRIX_DYLQBRINEHAAS1970 15

/* Calls one procedure on n states: inputs[k] is the array of its k-th input
   and outputs[k] the array of its k-th output, both in the order of the
   procedure's arguments in hydrix.h (saprh2o: inputs {tc}, outputs {psat,
   dpsatdt}; sateh2o: inputs {p, tguess}; dylqbrinehaas1970: inputs {wtpct,
   p, tc}, outputs {rho}; and so on). Slope arrays may be NULL when deriv
   asks for none. Element i gets the procedure's own value and status (0 for
   the procedures without one); where the procedure writes no output, the
   element gets NaN. An unknown selector or a NULL array gives status 6 for
   every element. */
HYDRIX_EXT_API size_t hydrix_procedure_array(int32_t procedure, size_t n, int32_t deriv,
                                             const double* const* inputs, double* const* outputs,
                                             int32_t* status);

/* ---- Saturation temperature -------------------------------------------- */

/* The saturation temperature tc (degC) at p (Pa) and its slope dtc_dp
   (K/Pa): the root of the IFC-67 saturation-line equation, without
   iteration (Taylor rows spaced in ln p), within an ulp of the exact root
   from psat(0 degC) = 610.8 Pa to psat(350 degC) = 16.54 MPa, the range of
   the saturated phases. Status 2 outside (NaN included), 6 for a NULL
   pointer. Both outputs are written, NaN when the status is not 0. sateh2o
   keeps its own Newton iteration from 50 kPa to 100 MPa. */
HYDRIX_EXT_API int32_t hydrix_saturation_temperature(double p, double* tc, double* dtc_dp);
/* The same for n pressures: tc[i], dtc_dp[i] and status[i] (status may be
   NULL); returns the number of elements whose status is not 0. */
HYDRIX_EXT_API size_t hydrix_saturation_temperature_array(size_t n, const double* p, double* tc,
                                                          double* dtc_dp, int32_t* status);

/* ---- Saturated phases -------------------------------------------------- */

/* Saturated liquid and vapour on the saturation line, with each property's
   slope along the line, d/dT = partial d/dT + partial d/dp * dpsat/dT (per K).
   Liquid from sub-region 1 and vapour from sub-region 2 at the saturation
   pressure; both reach the line only up to 350 degC: above it, status 2. */
typedef struct hydrix_saturated {
    double tc, p, dp_dt;     /* saturation temperature degC, pressure Pa, dpsat/dT Pa/K */
    double rho_l, drho_l_dt; /* saturated liquid density, kg/m3 */
    double rho_v, drho_v_dt; /* saturated vapour density, kg/m3 */
    double h_l, dh_l_dt;     /* saturated liquid enthalpy, J/kg */
    double h_v, dh_v_dt;     /* saturated vapour enthalpy, J/kg */
    double h_lv, dh_lv_dt;   /* latent heat h_v - h_l, J/kg */
    double mu_l, dmu_l_dt;   /* saturated liquid dynamic viscosity, Pa s */
    double mu_v, dmu_v_dt;   /* saturated vapour dynamic viscosity, Pa s */
    double sigma, dsigma_dt; /* surface tension, N/m */
} hydrix_saturated;

HYDRIX_EXT_API int32_t hydrix_saturated_at_temperature(double tc, int32_t slopes,
                                                       hydrix_saturated* out);
HYDRIX_EXT_API int32_t hydrix_saturated_at_pressure(double p, int32_t slopes,
                                                    hydrix_saturated* out);
HYDRIX_EXT_API size_t hydrix_saturated_at_temperature_array(size_t n, const double* tc,
                                                            int32_t slopes, hydrix_saturated* out,
                                                            int32_t* status);
HYDRIX_EXT_API size_t hydrix_saturated_at_pressure_array(size_t n, const double* p, int32_t slopes,
                                                         hydrix_saturated* out, int32_t* status);

/* ---- The state at pressure and enthalpy -------------------------------- */

#define HYDRIX_PHASE_LIQUID 1    /* compressed liquid, h < h' */
#define HYDRIX_PHASE_TWO_PHASE 2 /* h' <= h <= h'' */
#define HYDRIX_PHASE_STEAM 3     /* superheated steam, h > h'' */

typedef struct hydrix_ph_state {
    int32_t phase;             /* HYDRIX_PHASE_*; 0 when refused */
    double x, dx_dp, dx_dh;    /* quality (0 liquid, 1 steam); per Pa at constant h; per J/kg */
    double tc, dtc_dp, dtc_dh; /* temperature degC; K/Pa at constant h; K per J/kg at constant p */
    double rho, drho_dp, drho_dh; /* density kg/m3 (two-phase: 1/rho = x/rho'' + (1-x)/rho') */
} hydrix_ph_state;

HYDRIX_EXT_API int32_t hydrix_state_at_ph(double p, double h, int32_t slopes, hydrix_ph_state* out);
HYDRIX_EXT_API size_t hydrix_state_at_ph_array(size_t n, const double* p, const double* h,
                                               int32_t slopes, hydrix_ph_state* out,
                                               int32_t* status);

/* ---- Entropy on the saturation line, and the state at (p, s) ----------- */

/* The saturated phases' entropy, liquid from sub-region 1 and vapour from
   sub-region 2 as in hydrix_saturated, with the slopes along the line per K
   (d/dT = partial d/dT + partial d/dp * dpsat/dT); 0 to 350 degC. */
typedef struct hydrix_saturated_entropy {
    double tc, p;          /* saturation temperature degC, pressure Pa */
    double s_l, ds_l_dt;   /* saturated liquid entropy, J/(kg K); per K */
    double s_v, ds_v_dt;   /* saturated vapour entropy, J/(kg K); per K */
    double s_lv, ds_lv_dt; /* s_v - s_l, J/(kg K); per K */
} hydrix_saturated_entropy;

HYDRIX_EXT_API int32_t hydrix_saturated_entropy_at_temperature(double tc, int32_t slopes,
                                                               hydrix_saturated_entropy* out);
HYDRIX_EXT_API int32_t hydrix_saturated_entropy_at_pressure(double p, int32_t slopes,
                                                            hydrix_saturated_entropy* out);
HYDRIX_EXT_API size_t hydrix_saturated_entropy_at_temperature_array(size_t n, const double* tc,
                                                                    int32_t slopes,
                                                                    hydrix_saturated_entropy* out,
                                                                    int32_t* status);
HYDRIX_EXT_API size_t hydrix_saturated_entropy_at_pressure_array(size_t n, const double* p,
                                                                 int32_t slopes,
                                                                 hydrix_saturated_entropy* out,
                                                                 int32_t* status);

/* The state at pressure and specific entropy, as hydrix_state_at_ph does it
   for the enthalpy: the phase from s'(p) and s''(p) (liquid s < s',
   two-phase s' <= s <= s'', steam s > s''), the quality, the temperature,
   the enthalpy and the density, with their slopes in p at constant s and in
   s at constant p. Two-phase: x = (s - s')/(s'' - s'), h = h' + x (h'' - h'),
   1/rho = x/rho'' + (1 - x)/rho'. Status 2 outside the ranges of sub-regions
   1 and 2 (as for (p, h)), 3 if the temperature iteration does not settle. */
typedef struct hydrix_ps_state {
    int32_t phase;                /* HYDRIX_PHASE_*; 0 when refused */
    double x, dx_dp, dx_ds;       /* quality; per Pa at constant s; per J/(kg K) */
    double tc, dtc_dp, dtc_ds;    /* temperature degC; K/Pa at constant s; K per J/(kg K) */
    double h, dh_dp, dh_ds;       /* specific enthalpy J/kg; per Pa at constant s; per J/(kg K) */
    double rho, drho_dp, drho_ds; /* density kg/m3; per Pa at constant s; per J/(kg K) */
} hydrix_ps_state;

HYDRIX_EXT_API int32_t hydrix_state_at_ps(double p, double s, int32_t slopes, hydrix_ps_state* out);
HYDRIX_EXT_API size_t hydrix_state_at_ps_array(size_t n, const double* p, const double* s,
                                               int32_t slopes, hydrix_ps_state* out,
                                               int32_t* status);

/* ---- Ranges of validity ------------------------------------------------ */

/* The formulation whose range a query asks about. */
#define HYDRIX_RANGE_SATURATION 1            /* the saturation line, by temperature (p ignored) */
#define HYDRIX_RANGE_LIQUID 2                /* IFC-67 sub-region 1 */
#define HYDRIX_RANGE_STEAM 3                 /* IFC-67 sub-region 2 */
#define HYDRIX_RANGE_BRINE 4                 /* Haas brine, with wtpct */
#define HYDRIX_RANGE_SATURATION_PRESSURE 5   /* the saturation line, by pressure (tc ignored) */
#define HYDRIX_RANGE_BRINE_VAPOUR_PRESSURE 6 /* Haas (1976) brine vapour pressure (p ignored) */

/* Which bound a state lies beyond; 0 inside (a table: one code a line). */
/* clang-format off */
#define HYDRIX_INSIDE 0
#define HYDRIX_NOT_A_NUMBER 1        /* an input is NaN or infinite */
#define HYDRIX_BELOW_TEMPERATURE 2   /* bound: the lowest temperature, degC */
#define HYDRIX_ABOVE_TEMPERATURE 3   /* bound: the highest temperature, degC */
#define HYDRIX_BELOW_PRESSURE 4      /* bound: the lowest pressure, Pa */
#define HYDRIX_ABOVE_PRESSURE 5      /* bound: the highest pressure, Pa */
#define HYDRIX_VAPOUR_SIDE 6         /* liquid asked below the saturation pressure; bound: psat, Pa */
#define HYDRIX_LIQUID_SIDE 7         /* steam asked above the saturation pressure; bound: psat, Pa */
#define HYDRIX_ABOVE_BOUNDARY 8      /* steam above the sub-region 2/3 boundary; bound: its pressure, Pa */
#define HYDRIX_ABOVE_MOLALITY 9      /* brine above 7.3 mol/kg; bound: the weight percent */
#define HYDRIX_SALINITY_AS_WATER 10  /* wtpct outside 0 to 100, counted as pure water; bound: 0 or 100 */
#define HYDRIX_UNKNOWN_RANGE 11      /* `range` is none of HYDRIX_RANGE_*; bound NaN */
/* clang-format on */

typedef struct hydrix_range_check {
    int32_t inside; /* 1 inside the range, 0 outside */
    int32_t reason; /* HYDRIX_INSIDE or the bound it lies beyond */
    double bound;   /* the number that bounds it (unit as said by the reason); NaN when inside */
    char text[160]; /* "inside", or the reason in words with the bound and its unit, UTF-8;
                       NUL to the end */
} hydrix_range_check;

/* Is the state inside the range of the formulation `range`? Inputs not used
   by the range are ignored. Returns 0, or 6 for an unknown range or a NULL
   out. */
HYDRIX_EXT_API int32_t hydrix_check_range(int32_t range, double p, double tc, double wtpct,
                                          hydrix_range_check* out);

/* The same query over n states: out[i] answers for (p[i], tc[i], wtpct[i])
   as hydrix_check_range does, status[i] is its return value (status may be
   NULL). An input array the range ignores may be NULL (it reads as NaN; so
   does a NULL array the range uses, and its elements are then "not a finite
   number"). Returns the number of elements whose status is not 0: n for an
   unknown range or a NULL out, else 0. */
HYDRIX_EXT_API size_t hydrix_check_range_array(int32_t range, size_t n, const double* p,
                                               const double* tc, const double* wtpct,
                                               hydrix_range_check* out, int32_t* status);

/* Only the reasons of hydrix_check_range_array, without the texts, for
   callers that want to know which states lie outside (the texts of those
   few then from hydrix_check_range): reason[i] is HYDRIX_INSIDE or the
   bound (p[i], tc[i], wtpct[i]) lies beyond, status[i] 0 (status may be
   NULL). NULL inputs as for hydrix_check_range_array. Returns the number
   of elements whose status is not 0: n (each reason HYDRIX_UNKNOWN_RANGE,
   each status 6) for an unknown range, n (status 6, reason untouched) for
   a NULL reason, else 0. */
HYDRIX_EXT_API size_t hydrix_range_reason_array(int32_t range, size_t n, const double* p,
                                                const double* tc, const double* wtpct,
                                                int32_t* reason, int32_t* status);

#ifdef __cplusplus
}
#endif

#endif
