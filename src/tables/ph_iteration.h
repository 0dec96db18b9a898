// The ends of the (p, h) state's Newton iteration on the enthalpy, shared by
// the scalar state (tables.cpp) and the array's vector lanes, which must stop
// where it stops to give its bits.
#ifndef HYDRIX_TABLES_PH_ITERATION_H
#define HYDRIX_TABLES_PH_ITERATION_H

namespace hydrix {
namespace ph_iteration {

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
