// The ranges of validity of the formulations, as data shared by every front
// end: a query takes a formulation and a state and answers inside, or the
// bound the state lies beyond, its value and the reason in words.
#ifndef HYDRIX_VALIDITY_H
#define HYDRIX_VALIDITY_H

#include "hydrix_ext.h"

#include <cstddef>
#include <cstdint>

namespace hydrix {

// The answer of a query without its text: the reason (HYDRIX_INSIDE, or the
// bound the state lies beyond) and the value of that bound (NaN inside).
struct Verdict {
    std::int32_t reason;
    double bound;
};

// The verdict for the formulation `range` (HYDRIX_RANGE_*) at the state,
// the first bound beyond which it lies in the order of the queries below;
// HYDRIX_UNKNOWN_RANGE for an unknown range. No text is formed.
Verdict judge(std::int32_t range, double p, double tc, double wtpct) noexcept;

// A verdict in words: fills every field of `out` (the text names the first
// input that is not finite, the bound with its unit and, beside the
// saturation line, the temperature).
void describe(std::int32_t range, Verdict v, double p, double tc, double wtpct,
              hydrix_range_check& out) noexcept;

// One query per range; each fills every field of `out`. Units as in hydrix.h:
// p in Pa, tc in °C, wtpct in weight percent NaCl.

// The saturation line by temperature (saprh2o, surftenh2o).
void check_saturation(double tc, hydrix_range_check& out) noexcept;
// The saturation line by pressure (sateh2o).
void check_saturation_pressure(double p, hydrix_range_check& out) noexcept;
// IFC-67 sub-region 1, compressed liquid (the liquid procedures and viscosities).
void check_liquid(double p, double tc, hydrix_range_check& out) noexcept;
// IFC-67 sub-region 2, superheated steam (the steam procedures and viscosities).
void check_steam(double p, double tc, hydrix_range_check& out) noexcept;
// Haas (1970) brine density: temperature, salinity and liquid water at (p, tc).
void check_brine(double wtpct, double p, double tc, hydrix_range_check& out) noexcept;
// Haas (1976) brine vapour pressure: temperature and salinity.
void check_brine_vapour_pressure(double wtpct, double tc, hydrix_range_check& out) noexcept;

// Fills `out` for the formulation `range` (HYDRIX_RANGE_*) at the state;
// inputs the range does not use are ignored. Returns 0, or
// HYDRIX_STATUS_INVALID_ARGUMENT for an unknown range (out then says so).
std::int32_t check_range(std::int32_t range, double p, double tc, double wtpct,
                         hydrix_range_check& out) noexcept;

// check_range over n states: out[i] as check_range gives it for (p[i], tc[i],
// wtpct[i]), status[i] its return value (status may be null). A null input
// array reads as NaN in every element, which the ranges that ignore that
// input never look at. Returns the number of elements whose status is not 0:
// n for an unknown range, else 0.
std::size_t check_range_array(std::int32_t range, std::size_t n, const double* p, const double* tc,
                              const double* wtpct, hydrix_range_check* out,
                              std::int32_t* status) noexcept;

// Only the reasons of check_range_array, with no text formed: reason[i] for
// (p[i], tc[i], wtpct[i]), status[i] 0 or HYDRIX_STATUS_INVALID_ARGUMENT
// (status may be null). Returns n for an unknown range (every reason
// HYDRIX_UNKNOWN_RANGE), else 0.
std::size_t range_reason_array(std::int32_t range, std::size_t n, const double* p, const double* tc,
                               const double* wtpct, std::int32_t* reason,
                               std::int32_t* status) noexcept;

} // namespace hydrix

#endif
