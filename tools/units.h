// Units of the command-line program. Inputs: numbers with the unit suffixes a
// person types (1bar, 0.1MPa, 373.15K, 2800kJ/kg), comma-separated lists and
// start:stop:step ranges, converted to the library's units (Pa, degC, wt%,
// J/kg). Outputs: the unit chosen for each quantity (--units), and the units
// of slopes made from them.
#ifndef HYDRIX_TOOLS_UNITS_H
#define HYDRIX_TOOLS_UNITS_H

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace hydrix::cli {

enum class Quantity {
    temperature,
    pressure,
    salinity,
    enthalpy,
    density,
    viscosity,
    kinematic_viscosity,
    surface_tension,
    quality,
    entropy, // specific entropy and heat capacity, J/(kg K)
    speed,   // speed of sound, m/s
    none,    // a pure number: the "1" of 1/Pa
};
constexpr std::size_t n_quantities = 12;

// "temperature", "pressure", ...
const char* quantity_name(Quantity q) noexcept;

// One unit of a quantity. value in the library's unit = (number - offset) *
// scale; a difference (a step, a slope) takes the scale alone.
struct Unit {
    std::string_view name; // as typed; "" is the library's unit for a bare number
    double scale;
    double offset;
    std::string_view shown; // in headers; aliases share it ("C", "degC" -> "°C")
    std::string_view step;  // the unit of a difference (°C and K: "K")
};

// The unit `name` of q (an alias counts), or null. The empty name is the
// library's unit.
const Unit* find_unit(Quantity q, std::string_view name) noexcept;
const Unit& library_unit(Quantity q) noexcept;

// Every name a quantity's units are accepted under, for messages and help
// ("Pa, hPa, kPa, ...").
std::string unit_names(Quantity q);

// Why `unit` (written in `text`) is not a unit of q: unknown, with the units
// to use, or a gauge pressure (barg, psig), with how to make it absolute.
std::string unknown_unit(Quantity q, std::string_view unit, std::string_view text);

// The output unit of every quantity; the library's units unless chosen.
struct UnitChoice {
    std::array<const Unit*, n_quantities> unit{};
    std::array<bool, n_quantities> chosen{}; // set by --units, not by default
    UnitChoice();
    const Unit& of(Quantity q) const noexcept { return *unit[static_cast<std::size_t>(q)]; }
    bool is_chosen(Quantity q) const noexcept { return chosen[static_cast<std::size_t>(q)]; }
};

// Applies "engineering", "si", or "KEY=UNIT" items (comma-separated) to
// `choice`. A KEY is a quantity's name or one of its column names (p, tc, h,
// rho, mu, nu, sigma, wtpct, x, ...). Returns an empty string on success,
// otherwise what is wrong.
std::string parse_units(std::string_view text, UnitChoice& choice);

// A value from the library's unit into u, and a slope d(num)/d(den) from the
// library's units into num and den.
double to_unit(double value, const Unit& u) noexcept;
double slope_to_units(double value, const Unit& num, const Unit& den) noexcept;

// The header text of a slope unit: "kJ/(kg·bar)", "K/Pa", "1/bar".
std::string slope_unit_text(std::string_view num, std::string_view den);

// A value as typed: `value` in the library's unit, `number` as written in
// `unit`; `unit` is null where the parts of a range were written in
// different units.
struct Typed {
    double value = 0.0;
    double number = 0.0;
    const Unit* unit = nullptr;
};

// One number with an optional unit, converted to the library's unit; a bare
// number takes `fallback` (null: the library's unit). A difference (the step
// of a range) converts without the offset of a temperature scale: 1 K and 1
// degC are the same step. Returns an empty string on success, otherwise what
// is wrong.
std::string parse_quantity(std::string_view text, Quantity q, bool difference, double& value);
std::string parse_typed(std::string_view text, Quantity q, const Unit* fallback, Typed& out);

// A list "a,b,start:stop:step,..." appended to `values`. A range includes its
// stop when the steps land on it (to rounding) and may run downwards with a
// negative step; a part without a unit takes the unit written on another part
// of the same range (1:10:0.5bar). More than `max_values` values in all is an
// error. Returns an empty string on success, otherwise what is wrong.
std::string parse_list(std::string_view text, Quantity q, std::size_t max_values,
                       std::vector<Typed>& values);
std::string parse_list(std::string_view text, Quantity q, std::size_t max_values,
                       std::vector<double>& values);

} // namespace hydrix::cli

#endif
