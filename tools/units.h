// Input values of the command-line program: numbers with the unit suffixes a
// person types (1bar, 0.1MPa, 373.15K), comma-separated lists and
// start:stop:step ranges, converted to the library's units (Pa, degC, wt%).
#ifndef HYDRIX_TOOLS_UNITS_H
#define HYDRIX_TOOLS_UNITS_H

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace hydrix::cli {

enum class Quantity { temperature, pressure, salinity };

// "temperature", "pressure" or "salinity".
const char* quantity_name(Quantity q) noexcept;

// The units accepted for a quantity, for messages and help ("C, degC, K, F").
const char* unit_names(Quantity q) noexcept;

// One number with an optional unit, converted to degC, Pa or wt%. A
// difference (the step of a range) converts without the offset of a
// temperature scale: 1 K and 1 degC are the same step. Returns an empty
// string on success, otherwise what is wrong.
std::string parse_quantity(std::string_view text, Quantity q, bool difference, double& value);

// A list "a,b,start:stop:step,..." appended to `values`. A range includes its
// stop when the steps land on it (to rounding) and may run downwards with a
// negative step; a part without a unit takes the unit written on another part
// of the same range (1:10:0.5bar). More than `max_values` values in all is an
// error. Returns an empty string on success, otherwise what is wrong.
std::string parse_list(std::string_view text, Quantity q, std::size_t max_values,
                       std::vector<double>& values);

} // namespace hydrix::cli

#endif
