// The ranges of the (p, h) state, the first try's margins and the ends of
// its Newton iteration on the enthalpy, shared by the scalar state
// (tables.cpp) and the array's vector lanes, which must take its ways and
// stop where it stops to give its bits.
#ifndef HYDRIX_TABLES_PH_ITERATION_H
#define HYDRIX_TABLES_PH_ITERATION_H

#include "saturation/temperature_table.h"
#include "tables/ph_start_table.h"

namespace hydrix {
namespace ph_iteration {

constexpr double tc_min = 0.0;        // degC, lowest temperature of both sub-regions
constexpr double tc_line_max = 350.0; // degC, where sub-region 1 ends on the saturation line
constexpr double tc_max = 800.0;      // degC, highest temperature of sub-region 2
constexpr double p_max = 100.0e6;     // Pa, highest pressure of both sub-regions
// psat(0 degC) and psat(350 degC), Pa, as the saturation pressure gives them:
// the ends of the saturation line that both sub-regions reach.
constexpr double p_line_min = saturation_line::temperature_p_min;
constexpr double p_line_max = saturation_line::temperature_p_max;

// A liquid start this far below the upper end of the liquid's range at p
// (Tsat(p), or 350 degC) is a liquid state: ten times the table's worst
// start error, checked by its generator.
constexpr double liquid_phase_margin = 10.0 * ph_start::liquid_start_error;
// A steam start this far above the upper bound of Tsat(p) tries steam with
// that bound for the end of its range, as the liquid's margin does.
constexpr double steam_phase_margin = 10.0 * ph_start::steam_start_error;
// Above the largest enthalpy of sub-region 1 (J/kg): h rises with T at each
// p and falls with p at 350 degC, so the largest is h'(350 degC), 1.671e6
// J/kg (the tests hold h(p, 350 degC) and h' below this).
constexpr double liquid_h_max = 1.7e6;

// A Newton step below this (K) is the last: the root is t + step.
constexpr double t_last_step = 1e-6;
// The slopes at the root go on from the last evaluation along the secant of
// the two last ones where step times span is below this (K^2).
constexpr double t_secant_span = 1e-11;
// A root this close to an end of the range whose enthalpy has not been
// evaluated has that end evaluated, and h compared with it exactly (K).
constexpr double bound_margin = 1e-3;
// At most this many evaluations in all (bisection included).
constexpr int t_max_evaluations = 100;

} // namespace ph_iteration
} // namespace hydrix

#endif
