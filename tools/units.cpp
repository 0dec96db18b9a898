/*
 * Reads numbers with units, lists and ranges from text, and converts values between the library's
 * units and those a user picks. Each quantity has a table of units, and a value becomes (number -
 * offset) * scale in the library's unit; to_unit goes the other way. Parsing runs in stages: lex
 * splits number from unit text, find_unit looks the unit up, and convert applies it. Functions
 * that can fail return an error message, and an empty string means success, so callers must test
 * it before using their output. Unit pointers handed out point into the constant tables and stay
 * valid while the program runs.
 */
#include "units.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <system_error>

#include "message.h"
#include "suggest.h"

namespace hydrix::cli {
namespace {

// For units without an offset, whose last two texts are the same. Temperatures are written out in
// full, since they need an offset and °C is paired with K.
constexpr Unit plain(std::string_view name, double scale, std::string_view shown) {
    return Unit{name, scale, 0.0, shown, shown};
}
constexpr Unit same(std::string_view name, double scale) {
    return plain(name, scale, name);
}

// Kelvin and Fahrenheit to degC: T/degC = T/K - 273.15 = (T/degF - 32) * 5/9.
constexpr Unit temperature_units[] = {
    {"", 1.0, 0.0, "\u00b0C", "K"},
    {"\u00b0C", 1.0, 0.0, "\u00b0C", "K"},
    {"C", 1.0, 0.0, "\u00b0C", "K"},
    {"degC", 1.0, 0.0, "\u00b0C", "K"},
    // The degree sign in Latin-1 and Windows-1252, as a spreadsheet saves it
    // in a CSV file that is not UTF-8.
    {"\xb0"
     "C",
     1.0, 0.0, "\u00b0C", "K"},
    {"K", 1.0, 273.15, "K", "K"},
    {"\u00b0F", 5.0 / 9.0, 32.0, "\u00b0F", "\u00b0F"},
    {"F", 5.0 / 9.0, 32.0, "\u00b0F", "\u00b0F"},
    {"degF", 5.0 / 9.0, 32.0, "\u00b0F", "\u00b0F"},
    {"\xb0"
     "F",
     5.0 / 9.0, 32.0, "\u00b0F", "\u00b0F"},
};
// 1 atm = 101325 Pa; 1 psi = 0.45359237 kg * 9.80665 m/s2 / (0.0254 m)^2.
constexpr Unit pressure_units[] = {
    plain("", 1.0, "Pa"),
    same("Pa", 1.0),
    same("hPa", 1e2),
    same("kPa", 1e3),
    same("MPa", 1e6),
    same("GPa", 1e9),
    same("mbar", 1e2),
    same("bar", 1e5),
    plain("bara", 1e5, "bar"), // bar absolute, as plant documents write it
    same("atm", 101325.0),
    same("psi", 6894.757293168361),
    plain("psia", 6894.757293168361, "psi"),
};
// Percent means different things by quantity: 5 % stays 5 here, in wt%, while the quality table
// scales it to 0.05.
constexpr Unit salinity_units[] = {plain("", 1.0, "wt%"), same("wt%", 1.0), plain("%", 1.0, "wt%")};
constexpr Unit enthalpy_units[] = {plain("", 1.0, "J/kg"), same("J/kg", 1.0), same("kJ/kg", 1e3),
                                   same("MJ/kg", 1e6)};
constexpr Unit density_units[] = {
    plain("", 1.0, "kg/m\u00b3"),      plain("kg/m\u00b3", 1.0, "kg/m\u00b3"),
    plain("kg/m3", 1.0, "kg/m\u00b3"), plain("g/cm\u00b3", 1e3, "g/cm\u00b3"),
    plain("g/cm3", 1e3, "g/cm\u00b3"), same("kg/L", 1e3),
};
// Spellings of one unit must share the same shown text. find_unit and expand_range compare that
// text, not the name, to tell whether two entries are the same unit.
constexpr Unit viscosity_units[] = {
    plain("", 1.0, "Pa\u00b7s"),
    plain("Pa\u00b7s", 1.0, "Pa\u00b7s"),
    plain("Pa s", 1.0, "Pa\u00b7s"),
    plain("Pa.s", 1.0, "Pa\u00b7s"),
    plain("mPa\u00b7s", 1e-3, "mPa\u00b7s"),
    plain("mPa s", 1e-3, "mPa\u00b7s"),
    plain("mPa.s", 1e-3, "mPa\u00b7s"),
    plain("cP", 1e-3, "mPa\u00b7s"),
    plain("\u00b5Pa\u00b7s", 1e-6, "\u00b5Pa\u00b7s"),
    plain("uPa.s", 1e-6, "\u00b5Pa\u00b7s"),
    plain("uPa s", 1e-6, "\u00b5Pa\u00b7s"),
};
constexpr Unit kinematic_viscosity_units[] = {
    plain("", 1.0, "m\u00b2/s"),        plain("m\u00b2/s", 1.0, "m\u00b2/s"),
    plain("m2/s", 1.0, "m\u00b2/s"),    plain("mm\u00b2/s", 1e-6, "mm\u00b2/s"),
    plain("mm2/s", 1e-6, "mm\u00b2/s"), plain("cSt", 1e-6, "mm\u00b2/s"),
};
constexpr Unit surface_tension_units[] = {plain("", 1.0, "N/m"), same("N/m", 1.0),
                                          same("mN/m", 1e-3)};
constexpr Unit quality_units[] = {plain("", 1.0, "-"), same("-", 1.0), same("%", 1e-2)};
constexpr Unit entropy_units[] = {
    plain("", 1.0, "J/(kg\u00b7K)"),        plain("J/(kg K)", 1.0, "J/(kg\u00b7K)"),
    plain("J/kgK", 1.0, "J/(kg\u00b7K)"),   plain("kJ/(kg K)", 1e3, "kJ/(kg\u00b7K)"),
    plain("kJ/kgK", 1e3, "kJ/(kg\u00b7K)"), plain("kJ/(kg\u00b7K)", 1e3, "kJ/(kg\u00b7K)"),
};
constexpr Unit speed_units[] = {plain("", 1.0, "m/s"), same("m/s", 1.0), same("km/h", 1.0 / 3.6)};
// Only a bare number fits this table, so text after a number that has no quantity is reported as
// an unknown unit.
constexpr Unit none_units[] = {plain("", 1.0, "1")};

struct Units {
    const Unit* begin;
    const Unit* end;
};

template <std::size_t N> constexpr Units all(const Unit (&units)[N]) {
    return {units, units + N};
}

// Each table must begin with the entry of empty name and scale 1. library_unit returns that first
// entry, and find_unit reaches it for a number without a unit.
Units units_of(Quantity q) noexcept {
    switch (q) {
    case Quantity::temperature:
        return all(temperature_units);
    case Quantity::pressure:
        return all(pressure_units);
    case Quantity::salinity:
        return all(salinity_units);
    case Quantity::enthalpy:
        return all(enthalpy_units);
    case Quantity::density:
        return all(density_units);
    case Quantity::viscosity:
        return all(viscosity_units);
    case Quantity::kinematic_viscosity:
        return all(kinematic_viscosity_units);
    case Quantity::surface_tension:
        return all(surface_tension_units);
    case Quantity::quality:
        return all(quality_units);
    case Quantity::entropy:
        return all(entropy_units);
    case Quantity::speed:
        return all(speed_units);
    case Quantity::none:
        break;
    }
    return all(none_units);
}

// The keys of --units beside the quantities' own names: the columns that
// hold each quantity.
struct Key {
    std::string_view name;
    Quantity q;
};
// A key selects a quantity and not a single column: cp=kJ/kgK also changes s and cv, because the
// three share Quantity::entropy.
constexpr Key unit_keys[] = {
    {"tc", Quantity::temperature},
    {"tsat", Quantity::temperature},
    {"p", Quantity::pressure},
    {"psat", Quantity::pressure},
    {"wtpct", Quantity::salinity},
    {"h", Quantity::enthalpy},
    {"h_l", Quantity::enthalpy},
    {"h_v", Quantity::enthalpy},
    {"h_lv", Quantity::enthalpy},
    {"rho", Quantity::density},
    {"rho_l", Quantity::density},
    {"rho_v", Quantity::density},
    {"mu", Quantity::viscosity},
    {"mu_l", Quantity::viscosity},
    {"mu_v", Quantity::viscosity},
    {"nu", Quantity::kinematic_viscosity},
    {"sigma", Quantity::surface_tension},
    {"x", Quantity::quality},
    {"s", Quantity::entropy},
    {"cp", Quantity::entropy},
    {"cv", Quantity::entropy},
    {"w", Quantity::speed},
};

// --units engineering: bar, degC, kg/m3, kJ/kg, mPa s, mm2/s, mN/m, kJ/(kg K).
struct Preset {
    Quantity q;
    std::string_view unit;
};
// Each unit must be spelt as in its quantity's table, because parse_units stores the result of
// find_unit unchecked and a misspelling would leave a null pointer. Quantities not listed, such as
// salinity and speed, keep the library's unit.
constexpr Preset engineering[] = {
    {Quantity::pressure, "bar"},         {Quantity::temperature, "\u00b0C"},
    {Quantity::density, "kg/m3"},        {Quantity::enthalpy, "kJ/kg"},
    {Quantity::viscosity, "mPa.s"},      {Quantity::kinematic_viscosity, "mm2/s"},
    {Quantity::surface_tension, "mN/m"}, {Quantity::entropy, "kJ/kgK"},
};

// Takes off spaces and tabs only, so a line break at either end stays. The result is a view into
// the caller's text.
std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

std::string quoted(std::string_view s) {
    return quote(s);
}

// Changes A to Z only, whatever the locale, so the bytes of signs such as ° and µ are compared as
// they are.
char lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool same_letters(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (lower(a[i]) != lower(b[i]))
            return false;
    return true;
}

// A number and the unit text after it, not yet converted.
struct Lexed {
    double number = 0.0;
    // A view into the text that was parsed, so that text must outlive it.
    std::string_view unit;
};

// Writes out only on success. For " +5 bar " it trims the ends, drops the plus, reads 5 and leaves
// "bar"; a number with nothing after it gives an empty unit.
std::string lex(std::string_view text, Lexed& out) {
    const std::string_view s = trim(text);
    if (s.empty())
        return "empty value";
    std::string_view digits = s;
    // from_chars takes a leading minus but not a plus.
    if (digits.front() == '+')
        digits.remove_prefix(1);
    const char* first = digits.data();
    const char* last = digits.data() + digits.size();
    double number = 0.0;
    // Reads as much as forms a number and leaves ptr at the first character after it, where the
    // unit begins. The decimal sign is a point in any locale.
    const auto [ptr, ec] = std::from_chars(first, last, number);
    if (ec == std::errc::invalid_argument || ptr == first)
        return quoted(s) + " is not a number";
    if (ec == std::errc::result_out_of_range) {
        // Too large, or so small that it underflows: strtod (in the C locale
        // the program keeps) tells which by its result, 0 or a subnormal on
        // underflow. Both are refused, a tiny value not taken as 0: it is
        // more often a mistyped exponent than a wish for zero.
        const double rounded = std::strtod(std::string(first, ptr).c_str(), nullptr);
        // 1e400 comes back from strtod as infinity and falls through to the message below, while
        // 1e-400 comes back as 0 and is reported here.
        if (std::fabs(rounded) < 1.0)
            return quoted(s) + " underflows: its magnitude is below the smallest double, 4.9e-324 "
                               "(write 0 for zero)";
        return quoted(s) + " is not a finite number";
    }
    // from_chars also accepts the words inf and nan, which must not pass as values.
    if (!std::isfinite(number))
        return quoted(s) + " is not a finite number";
    // The sizes differ only when a plus was dropped. Without this test the minus after it would be
    // accepted and "+-1" read as -1.
    if (digits.size() != s.size() && *first == '-')
        return quoted(s) + " is not a number"; // "+-1"
    out.number = number;
    out.unit = trim(std::string_view(ptr, static_cast<std::size_t>(last - ptr)));
    return {};
}

} // namespace

std::string unknown_unit(Quantity q, std::string_view unit, std::string_view text) {
    // Gauge units get their own message, since no fixed scale can turn them into absolute pressure
    // without the ambient value.
    if (q == Quantity::pressure && (same_letters(unit, "barg") || same_letters(unit, "psig")))
        return quoted(unit) + " in " + quoted(trim(text)) +
               " is a gauge pressure: hydrix takes absolute pressures (bara, bar, psi, ...); add "
               "the ambient pressure, about 1.01325 bar or 14.696 psi, to a gauge reading";
    return "unknown " + std::string(quantity_name(q)) + " unit " + quoted(unit) + " in " +
           quoted(trim(text)) + " (use " + unit_names(q) + ")";
}

namespace {

std::string convert(const Lexed& lexed, const Unit& u, std::string_view text, bool difference,
                    double& value) {
    // A difference leaves the offset out: 50 °F as a temperature is (50 - 32) * 5/9 = 10 °C, but a
    // step of 18 °F is 18 * 5/9 = 10 K.
    const double v = difference ? lexed.number * u.scale : (lexed.number - u.offset) * u.scale;
    // A finite number can overflow when scaled, as 1e308 GPa does, so the result is tested again.
    if (!std::isfinite(v))
        return quoted(trim(text)) + " is not a finite number";
    value = v;
    return {};
}

std::string split_range(std::string_view item, std::string_view (&parts)[3]) {
    std::size_t n = 0;
    std::size_t begin = 0;
    for (;;) {
        const std::size_t colon = item.find(':', begin);
        const std::string_view part = item.substr(
            begin, colon == std::string_view::npos ? std::string_view::npos : colon - begin);
        // Tested before the store, so that a fourth part, as in 1:2:3:4, cannot be written past
        // the end of the array.
        if (n == 3)
            return "range " + quoted(item) + " has more than start:stop:step";
        parts[n++] = part;
        if (colon == std::string_view::npos)
            break;
        begin = colon + 1;
    }
    if (n != 3)
        return "range " + quoted(item) + " needs start:stop:step";
    for (const std::string_view part : parts)
        if (trim(part).empty())
            return "empty part in range " + quoted(item);
    return {};
}

// Turns start:stop:step into values appended to the list. The caller must make sure the list is
// not already longer than max_values, because the room left is an unsigned difference that would
// wrap round.
std::string expand_range(std::string_view item, Quantity q, std::size_t max_values,
                         std::vector<Typed>& values) {
    std::string_view parts[3];
    if (std::string err = split_range(item, parts); !err.empty())
        return err;
    Lexed lexed[3];
    for (int i = 0; i < 3; ++i)
        if (std::string err = lex(parts[i], lexed[i]); !err.empty())
            return err;
    // The first unit found, from left to right, serves the parts that have none: 1:10:1 bar is in
    // bar throughout, and in 1 bar:2 MPa:1 the step is 1 bar. If no part has a unit the name stays
    // empty, which selects the library's unit.
    std::string_view shared;
    for (const Lexed& l : lexed)
        if (!l.unit.empty()) {
            shared = l.unit;
            break;
        }
    double v[3];
    const Unit* units[3];
    for (int i = 0; i < 3; ++i) {
        const std::string_view name = lexed[i].unit.empty() ? shared : lexed[i].unit;
        units[i] = find_unit(q, name);
        if (units[i] == nullptr)
            return unknown_unit(q, name, parts[i]);
        // The third part is a step and converts as a difference, without the offset.
        if (std::string err = convert(lexed[i], *units[i], parts[i], i == 2, v[i]); !err.empty())
            return err;
    }
    // The values as typed, where the three parts share one unit (aliases count).
    const Unit* typed = units[0]->shown == units[1]->shown && units[0]->shown == units[2]->shown
                            ? units[0]
                            : nullptr;
    const double start = v[0], stop = v[1], step = v[2];
    if (step == 0.0)
        return "zero step in range " + quoted(item);
    // Start and step of opposite directions give a negative count: 10:1:1 gives -9 and is refused,
    // while 10:1:-1 gives 9. Equal start and stop give 0, which yields a single value.
    const double steps = (stop - start) / step;
    if (steps < 0.0)
        return "reversed range " + quoted(item) + ": the step leads away from the stop";
    // Steps that land on the stop to rounding count as landing on it.
    constexpr double landing = 1e-9;
    const std::size_t room = max_values - values.size();
    // n steps make n + 1 values, so the count of steps must stay below the room: with room for 3,
    // two steps fit and three do not. The negated comparison also stops an infinite count before
    // the cast to size_t below, which could not represent it.
    if (!(steps + landing < static_cast<double>(room)))
        return "range " + quoted(item) + " gives more than " + std::to_string(max_values) +
               " values (the most one list holds; --input FILE takes any number of rows)";
    // For 0:0.3:0.1 the division gives 2.9999999999999996, and floor alone would lose the last
    // value. With the allowance it gives 3 steps and four values.
    const auto n = static_cast<std::size_t>(std::floor(steps + landing));
    for (std::size_t i = 0; i <= n; ++i) {
        // Multiplied out from the start each time, so rounding errors do not add up along a long
        // range.
        double x = start + static_cast<double>(i) * step;
        double t = lexed[0].number + static_cast<double>(i) * lexed[2].number;
        // A last value that lands on the stop is set to it exactly: 3 * 0.1 is 0.30000000000000004
        // and becomes 0.3. For 0:100:30 the last value is 90, ten short of the stop, and is left
        // alone.
        if (i == n && std::fabs(x - stop) <= landing * std::fabs(step)) {
            x = stop;
            t = lexed[1].number;
        }
        values.push_back(Typed{x, t, typed});
    }
    return {};
}

} // namespace

// These names are also accepted as keys by parse_units, so changing one changes what --units
// understands as well as the messages.
const char* quantity_name(Quantity q) noexcept {
    switch (q) {
    case Quantity::temperature:
        return "temperature";
    case Quantity::pressure:
        return "pressure";
    case Quantity::salinity:
        return "salinity";
    case Quantity::enthalpy:
        return "enthalpy";
    case Quantity::density:
        return "density";
    case Quantity::viscosity:
        return "viscosity";
    case Quantity::kinematic_viscosity:
        return "kinematic_viscosity";
    case Quantity::surface_tension:
        return "surface_tension";
    case Quantity::quality:
        return "quality";
    case Quantity::entropy:
        return "entropy";
    case Quantity::speed:
        return "speed";
    case Quantity::none:
        break;
    }
    return "number";
}

// Returns null for an unknown or ambiguous name. An exact match wins over one that differs in
// case, and an empty name finds the library's unit.
const Unit* find_unit(Quantity q, std::string_view name) noexcept {
    const Units units = units_of(q);
    for (const Unit* u = units.begin; u != units.end; ++u)
        if (u->name == name)
            return u;
    // Without regard to case (BAR, kj/kg, degc) where that names one unit
    // alone: mPa and MPa differ, but no quantity here has both.
    const Unit* found = nullptr;
    for (const Unit* u = units.begin; u != units.end; ++u)
        if (same_letters(u->name, name)) {
            // Two entries that match without regard to case are a conflict only if they are shown
            // differently; spellings of the same unit are not.
            if (found != nullptr && found->shown != u->shown)
                return nullptr;
            found = u;
        }
    return found;
}

const Unit& library_unit(Quantity q) noexcept {
    return *units_of(q).begin;
}

// The list offered in error messages, with the other spellings included. The first byte test drops
// an entry that starts with a lone 0xB0 but keeps "°C", whose first byte in UTF-8 is 0xC2.
std::string unit_names(Quantity q) {
    const Units units = units_of(q);
    std::string names;
    for (const Unit* u = units.begin; u != units.end; ++u) {
        // Not the library's unit for a bare number, nor a Latin-1 spelling.
        if (u->name.empty() || (static_cast<unsigned char>(u->name[0]) & 0xC0U) == 0x80U)
            continue;
        names += (names.empty() ? "" : ", ") + std::string(u->name);
    }
    return names;
}

UnitChoice::UnitChoice() {
    // Relies on the quantities being numbered from 0 without gaps. After this no pointer is null,
    // so units can be used before anything is chosen.
    for (std::size_t i = 0; i < n_quantities; ++i)
        unit[i] = &library_unit(static_cast<Quantity>(i));
}

// Items apply from left to right, so engineering,p=MPa ends with pressure in MPa, but
// p=MPa,engineering ends with bar. An error stops at its item and leaves the earlier ones applied.
std::string parse_units(std::string_view text, UnitChoice& choice) {
    std::size_t begin = 0;
    for (;;) {
        const std::size_t comma = text.find(',', begin);
        const std::string_view item = trim(text.substr(
            begin, comma == std::string_view::npos ? std::string_view::npos : comma - begin));
        if (item == "engineering" || item == "si" || item == "SI") {
            // A preset resets every quantity first, so nothing from earlier items survives it.
            // Engineering marks them all as chosen, also those it leaves in the library's unit; si
            // clears the marks.
            for (std::size_t i = 0; i < n_quantities; ++i) {
                choice.unit[i] = &library_unit(static_cast<Quantity>(i));
                choice.chosen[i] = item == "engineering";
            }
            if (item == "engineering")
                for (const Preset& p : engineering)
                    choice.unit[static_cast<std::size_t>(p.q)] = find_unit(p.q, p.unit);
        } else {
            const std::size_t eq = item.find('=');
            // An empty item, as after a trailing comma, also ends here.
            if (eq == std::string_view::npos)
                return "--units: " + quoted(item) +
                       " is neither engineering, si nor KEY=UNIT (h=kJ/kg)";
            const std::string_view key = trim(item.substr(0, eq));
            const std::string_view name = trim(item.substr(eq + 1));
            const Quantity* q = nullptr;
            for (const Key& k : unit_keys)
                if (k.name == key)
                    q = &k.q;
            // Declared outside the loop because q may point to it and is used after the loop ends.
            Quantity named = Quantity::none;
            // Quantity names are tried only when no column key matched. Quantity::none is left
            // out, so "number" is not a key.
            for (std::size_t i = 0; i < n_quantities && q == nullptr; ++i)
                if (key == quantity_name(static_cast<Quantity>(i)) &&
                    static_cast<Quantity>(i) != Quantity::none) {
                    named = static_cast<Quantity>(i);
                    q = &named;
                }
            if (q == nullptr) {
                std::vector<std::string> keys;
                for (const Key& k : unit_keys)
                    keys.emplace_back(k.name);
                return "--units: unknown quantity " + quoted(key) + nearest_suffix(key, keys);
            }
            // An empty name is refused before the lookup, since find_unit would accept it as the
            // library's unit and p= would pass without a word.
            const Unit* u = name.empty() ? nullptr : find_unit(*q, name);
            if (u == nullptr)
                return "--units: unknown " + std::string(quantity_name(*q)) + " unit " +
                       quoted(name) + " for " + std::string(key) + " (use " + unit_names(*q) + ")";
            choice.unit[static_cast<std::size_t>(*q)] = u;
            choice.chosen[static_cast<std::size_t>(*q)] = true;
        }
        if (comma == std::string_view::npos)
            return {};
        begin = comma + 1;
    }
}

// The inverse of convert for a value: 100 °C becomes 100 / (5/9) + 32 = 212 °F. It is not for
// differences, as it adds the offset.
double to_unit(double value, const Unit& u) noexcept {
    return value / u.scale + u.offset;
}

// Offsets cancel in a slope, so only the scales count: 1800 Pa per K is 1800 * (5/9) / 1000 = 1
// kPa per °F.
double slope_to_units(double value, const Unit& num, const Unit& den) noexcept {
    return value * den.scale / num.scale;
}

std::string slope_unit_text(std::string_view num, std::string_view den) {
    const std::string times = "\u00b7";
    const std::string n(num), d(den);
    const std::size_t slash = n.find('/');
    // A denominator with its own slash is put in brackets, and so is such a numerator: kg/m³ per
    // kJ/kg reads (kg/m³)/(kJ/kg).
    if (d.find('/') != std::string::npos)
        return (slash == std::string::npos ? n : "(" + n + ")") + "/(" + d + ")";
    if (n == "1")
        return "1/" + d;
    // Joins the second unit to the existing denominator, so kJ/kg per K reads kJ/(kg·K) and not
    // kJ/kg/K, which is harder to read.
    if (slash != std::string::npos)
        return n.substr(0, slash) + "/(" + n.substr(slash + 1) + times + d + ")";
    return n + "/" + d;
}

std::string parse_quantity(std::string_view text, Quantity q, bool difference, double& value) {
    Lexed lexed;
    if (std::string err = lex(text, lexed); !err.empty())
        return err;
    const Unit* u = find_unit(q, lexed.unit);
    if (u == nullptr)
        return unknown_unit(q, lexed.unit, text);
    return convert(lexed, *u, text, difference, value);
}

// Keeps the number and unit as typed beside the converted value. If the conversion fails, number
// and unit are already set but value is not.
std::string parse_typed(std::string_view text, Quantity q, const Unit* fallback, Typed& out) {
    Lexed lexed;
    if (std::string err = lex(text, lexed); !err.empty())
        return err;
    // The fallback serves only a bare number; a unit in the text takes precedence over it. With no
    // fallback a bare number is in the library's unit.
    const Unit* u = lexed.unit.empty() && fallback != nullptr ? fallback : find_unit(q, lexed.unit);
    if (u == nullptr)
        return unknown_unit(q, lexed.unit, text);
    out.number = lexed.number;
    out.unit = u;
    return convert(lexed, *u, text, false, out.value);
}

// Adds to what values already holds, and the limit counts both. Each item is read by itself, so a
// unit does not carry over a comma: 1,2 bar for a pressure is 1 Pa and 2 bar. On an error the
// items before it stay in the list.
std::string parse_list(std::string_view text, Quantity q, std::size_t max_values,
                       std::vector<Typed>& values) {
    if (trim(text).empty())
        return "empty value";
    std::size_t begin = 0;
    for (;;) {
        const std::size_t comma = text.find(',', begin);
        const std::string_view item = trim(text.substr(
            begin, comma == std::string_view::npos ? std::string_view::npos : comma - begin));
        if (item.empty())
            return "empty value in list " + quoted(text);
        // Also keeps the subtraction in expand_range from wrapping round.
        if (values.size() >= max_values)
            return "more than " + std::to_string(max_values) +
                   " values (the most one list holds; --input FILE takes any number of rows)";
        if (item.find(':') != std::string_view::npos) {
            if (std::string err = expand_range(item, q, max_values, values); !err.empty())
                return err;
        } else {
            Typed v;
            if (std::string err = parse_typed(item, q, nullptr, v); !err.empty())
                return err;
            values.push_back(v);
        }
        if (comma == std::string_view::npos)
            return {};
        begin = comma + 1;
    }
}

std::string parse_list(std::string_view text, Quantity q, std::size_t max_values,
                       std::vector<double>& values) {
    std::vector<Typed> typed;
    // Values already present are carried over so that they count towards the limit and keep their
    // place at the front. Their unit is null, and only their value is read back.
    for (const double v : values)
        typed.push_back(Typed{v, v, nullptr});
    std::string err = parse_list(text, q, max_values, typed);
    values.clear();
    for (const Typed& t : typed)
        values.push_back(t.value);
    return err;
}

} // namespace hydrix::cli
