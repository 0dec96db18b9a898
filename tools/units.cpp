#include "units.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace hydrix::cli {
namespace {

// value in the library's unit = (number - offset) * scale; a difference
// takes the scale alone.
struct Unit {
    std::string_view name;
    double scale;
    double offset;
};

// Kelvin and Fahrenheit to degC: T/degC = T/K - 273.15 = (T/degF - 32) * 5/9.
constexpr Unit temperature_units[] = {
    {"", 1.0, 0.0},
    {"C", 1.0, 0.0},
    {"degC", 1.0, 0.0},
    {"\u00b0C", 1.0, 0.0},
    {"K", 1.0, 273.15},
    {"F", 5.0 / 9.0, 32.0},
    {"degF", 5.0 / 9.0, 32.0},
    {"\u00b0F", 5.0 / 9.0, 32.0},
};
// 1 atm = 101325 Pa; 1 psi = 0.45359237 kg * 9.80665 m/s2 / (0.0254 m)^2.
constexpr Unit pressure_units[] = {
    {"", 1.0, 0.0},         {"Pa", 1.0, 0.0},
    {"hPa", 1e2, 0.0},      {"kPa", 1e3, 0.0},
    {"MPa", 1e6, 0.0},      {"GPa", 1e9, 0.0},
    {"mbar", 1e2, 0.0},     {"bar", 1e5, 0.0},
    {"atm", 101325.0, 0.0}, {"psi", 6894.757293168361, 0.0},
};
constexpr Unit salinity_units[] = {{"", 1.0, 0.0}, {"%", 1.0, 0.0}, {"wt%", 1.0, 0.0}};

template <std::size_t N> const Unit* find(const Unit (&units)[N], std::string_view name) {
    for (const Unit& u : units)
        if (u.name == name)
            return &u;
    return nullptr;
}

const Unit* find_unit(Quantity q, std::string_view name) {
    switch (q) {
    case Quantity::temperature:
        return find(temperature_units, name);
    case Quantity::pressure:
        return find(pressure_units, name);
    case Quantity::salinity:
        return find(salinity_units, name);
    }
    return nullptr;
}

std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

std::string quoted(std::string_view s) {
    return "'" + std::string(s) + "'";
}

// A number and the unit text after it, not yet converted.
struct Lexed {
    double number = 0.0;
    std::string_view unit;
};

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
    const auto [ptr, ec] = std::from_chars(first, last, number);
    if (ec == std::errc::invalid_argument || ptr == first)
        return quoted(s) + " is not a number";
    if (ec == std::errc::result_out_of_range || !std::isfinite(number))
        return quoted(s) + " is not a finite number";
    if (digits.size() != s.size() && *first == '-')
        return quoted(s) + " is not a number"; // "+-1"
    out.number = number;
    out.unit = trim(std::string_view(ptr, static_cast<std::size_t>(last - ptr)));
    return {};
}

std::string convert(const Lexed& lexed, std::string_view unit, std::string_view text, Quantity q,
                    bool difference, double& value) {
    const Unit* u = find_unit(q, unit);
    if (u == nullptr)
        return "unknown " + std::string(quantity_name(q)) + " unit " + quoted(unit) + " in " +
               quoted(trim(text)) + " (use " + unit_names(q) + ")";
    const double v = difference ? lexed.number * u->scale : (lexed.number - u->offset) * u->scale;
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

std::string expand_range(std::string_view item, Quantity q, std::size_t max_values,
                         std::vector<double>& values) {
    std::string_view parts[3];
    if (std::string err = split_range(item, parts); !err.empty())
        return err;
    Lexed lexed[3];
    for (int i = 0; i < 3; ++i)
        if (std::string err = lex(parts[i], lexed[i]); !err.empty())
            return err;
    std::string_view shared;
    for (const Lexed& l : lexed)
        if (!l.unit.empty()) {
            shared = l.unit;
            break;
        }
    double v[3];
    for (int i = 0; i < 3; ++i) {
        const std::string_view unit = lexed[i].unit.empty() ? shared : lexed[i].unit;
        if (std::string err = convert(lexed[i], unit, parts[i], q, i == 2, v[i]); !err.empty())
            return err;
    }
    const double start = v[0], stop = v[1], step = v[2];
    if (step == 0.0)
        return "zero step in range " + quoted(item);
    const double steps = (stop - start) / step;
    if (steps < 0.0)
        return "reversed range " + quoted(item) + ": the step leads away from the stop";
    // Steps that land on the stop to rounding count as landing on it.
    constexpr double landing = 1e-9;
    const std::size_t room = max_values - values.size();
    if (!(steps + landing < static_cast<double>(room)))
        return "range " + quoted(item) + " gives more than " + std::to_string(max_values) + " rows";
    const auto n = static_cast<std::size_t>(std::floor(steps + landing));
    for (std::size_t i = 0; i <= n; ++i) {
        double x = start + static_cast<double>(i) * step;
        if (i == n && std::fabs(x - stop) <= landing * std::fabs(step))
            x = stop;
        values.push_back(x);
    }
    return {};
}

} // namespace

const char* quantity_name(Quantity q) noexcept {
    switch (q) {
    case Quantity::temperature:
        return "temperature";
    case Quantity::pressure:
        return "pressure";
    case Quantity::salinity:
        return "salinity";
    }
    return "";
}

const char* unit_names(Quantity q) noexcept {
    switch (q) {
    case Quantity::temperature:
        return "C, degC, \u00b0C, K, F, degF or \u00b0F";
    case Quantity::pressure:
        return "Pa, hPa, kPa, MPa, GPa, mbar, bar, atm or psi";
    case Quantity::salinity:
        return "% or wt%";
    }
    return "";
}

std::string parse_quantity(std::string_view text, Quantity q, bool difference, double& value) {
    Lexed lexed;
    if (std::string err = lex(text, lexed); !err.empty())
        return err;
    return convert(lexed, lexed.unit, text, q, difference, value);
}

std::string parse_list(std::string_view text, Quantity q, std::size_t max_values,
                       std::vector<double>& values) {
    if (trim(text).empty())
        return "empty value";
    std::size_t begin = 0;
    for (;;) {
        const std::size_t comma = text.find(',', begin);
        const std::string_view item = trim(text.substr(
            begin, comma == std::string_view::npos ? std::string_view::npos : comma - begin));
        if (item.empty())
            return "empty value in list " + quoted(text);
        if (values.size() >= max_values)
            return "more than " + std::to_string(max_values) + " rows";
        if (item.find(':') != std::string_view::npos) {
            if (std::string err = expand_range(item, q, max_values, values); !err.empty())
                return err;
        } else {
            double v = 0.0;
            if (std::string err = parse_quantity(item, q, false, v); !err.empty())
                return err;
            values.push_back(v);
        }
        if (comma == std::string_view::npos)
            return {};
        begin = comma + 1;
    }
}

} // namespace hydrix::cli
