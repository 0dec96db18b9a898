// The ranges of validity of the formulations, as data shared by every front
// end: a query takes a formulation and a state and answers inside, or the
// bound the state lies beyond, its value and the reason in words.
#ifndef HYDRIX_VALIDITY_H
#define HYDRIX_VALIDITY_H

#include "hydrix_ext.h"

#include <cstddef>
#include <cstdint>

namespace hydrix {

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

} // namespace hydrix

#endif
