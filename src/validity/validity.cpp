// Ranges of validity of the 1967 IFC Formulation for Industrial Use (IFC-67):
// its saturation line, sub-region 1 (compressed liquid) and sub-region 2
// (superheated steam); and of the Haas brine correlations. A query answers
// inside, or the first bound the state lies beyond (in the order below), the
// value of that bound and the reason in words.
#include "validity/validity.h"

#include "brine/brine.h"
#include "ifc67/constants.h"
#include "saturation/saturation.h"
#include "steam/region2.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <limits>

namespace hydrix {
namespace {

constexpr double nan = std::numeric_limits<double>::quiet_NaN();

// IFC-67 covers 0 to 800 °C and pressures up to 100 MPa.
constexpr double ifc_p_max = 100e6; // Pa, inclusive

// Saturation line (the IFC-67 K-function), from the triple point to the
// critical point of the formulation (647.3 K, 22.12 MPa). Every bound inclusive.
constexpr double sat_tc_min = 0.01;                  // °C, triple point
constexpr double sat_tc_max = ifc67::Tc - ifc67::T0; // °C, critical temperature 647.3 K
constexpr double sat_p_min = 611.2;                  // Pa, triple-point pressure
constexpr double sat_p_max = ifc67::pc;              // Pa, critical pressure

// Sub-region 1: 273.15 K <= T <= 623.15 K, psat(T) <= p <= 100 MPa (inclusive).
constexpr double liquid_tc_min = 0.0;   // °C
constexpr double liquid_tc_max = 350.0; // °C

// Sub-region 2: 273.15 K <= T <= 1073.15 K and 0 < p; up to 623.15 K below the
// saturation line, p <= psat(T); above it below the boundary to sub-region 3,
// p <= pc betaL(theta), and p <= 100 MPa where that boundary lies higher. All
// inclusive except p > 0 (the sub-region 2 equation divides by p).
constexpr double steam_tc_min = 0.0;    // °C
constexpr double steam_tc_max = 800.0;  // °C
constexpr double steam_p_min = 0.0;     // Pa, exclusive
constexpr double steam_tc_line = 350.0; // °C: the saturation line up to here, L above
// The function L of the sub-region 2 equation, betaL = L0 + L1 theta + L2 theta^2,
// theta = T/647.3 K, beta = p/22.12 MPa, with the coefficients of the steam
// equation, which uses L inside its last term.
using region2::L0;
using region2::L1;
using region2::L2;
using region2::pc;
using region2::T0;
using region2::Tc;

// Haas (1970, 1976) brine: 75 to 325 °C and 0 to 7.3 mol/kg, the range that
// dylqbrinehaas1970 enforces (inclusive); a weight percent outside 0 to 100
// is counted as pure water by the salinity conversion.
constexpr double brine_tc_min = brine_range::tc_min;              // °C
constexpr double brine_tc_max = brine_range::tc_max;              // °C
constexpr double brine_molality_max = brine_range::molality_max;  // mol/kg
constexpr double wtpct_min = 0.0;                                 // weight percent
constexpr double wtpct_max = brine_salinity::wtpct_max;           // weight percent
constexpr double nacl_molar_mass = brine_salinity::molar_mass_kg; // kg/mol
// The weight percent of 7.3 mol/kg, 100 m M / (1 + m M) = 29.9039.
constexpr double brine_wtpct_max =
    100.0 * brine_molality_max * nacl_molar_mass / (1.0 + brine_molality_max * nacl_molar_mass);

// A number for the texts: five significant digits and '.' as the decimal
// point whatever the host's locale.
struct Number {
    char s[32];
};

Number number(double v) noexcept {
    Number n{};
    const std::to_chars_result r =
        std::to_chars(n.s, n.s + sizeof n.s - 1, v, std::chars_format::general, 5);
    *r.ptr = '\0';
    return n;
}

// A pressure with its unit: Pa below 1 kPa, kPa below 1 MPa, MPa above.
Number pressure(double p) noexcept {
    const double a = std::fabs(p);
    const char* unit = a < 1e3 ? " Pa" : a < 1e6 ? " kPa" : " MPa";
    Number n = number(a < 1e3 ? p : a < 1e6 ? p / 1e3 : p / 1e6);
    std::strncat(n.s, unit, sizeof n.s - std::strlen(n.s) - 1);
    return n;
}

Number temperature(double tc) noexcept {
    Number n = number(tc);
    std::strncat(n.s, " \u00b0C", sizeof n.s - std::strlen(n.s) - 1);
    return n;
}

// The text and NULs to its end, so that every byte of the result is defined
// (an array of results compares and copies as plain bytes).
void say(hydrix_range_check& out, std::initializer_list<const char*> words) noexcept {
    std::memset(out.text, 0, sizeof out.text);
    for (const char* w : words) {
        std::strncat(out.text, w, sizeof out.text - std::strlen(out.text) - 1);
    }
}

void inside(hydrix_range_check& out) noexcept {
    out.inside = 1;
    out.reason = HYDRIX_INSIDE;
    out.bound = nan;
    say(out, {"inside"});
}

void outside(hydrix_range_check& out, std::int32_t reason, double bound,
             std::initializer_list<const char*> words) noexcept {
    out.inside = 0;
    out.reason = reason;
    out.bound = bound;
    say(out, words);
}

// True (and `out` filled) when the input is NaN or infinite.
bool not_finite(const char* name, double v, hydrix_range_check& out) noexcept {
    if (std::isfinite(v)) {
        return false;
    }
    outside(out, HYDRIX_NOT_A_NUMBER, nan, {name, " is not a finite number"});
    return true;
}

double saturation_pressure_at(double tc) noexcept {
    double psat = nan, unused = nan;
    saturation_pressure(psat, unused, false, tc);
    return psat;
}

// The temperature bounds of a range; true (and `out` filled) when tc lies beyond one.
bool outside_temperatures(double tc, double tc_min, double tc_max,
                          hydrix_range_check& out) noexcept {
    if (tc < tc_min) {
        outside(out, HYDRIX_BELOW_TEMPERATURE, tc_min, {"below ", temperature(tc_min).s});
        return true;
    }
    if (tc > tc_max) {
        outside(out, HYDRIX_ABOVE_TEMPERATURE, tc_max, {"above ", temperature(tc_max).s});
        return true;
    }
    return false;
}

// The salinity of the brine correlations; true (and `out` filled) outside it.
bool outside_salinity(double wtpct, hydrix_range_check& out) noexcept {
    if (wtpct < wtpct_min || wtpct > wtpct_max) {
        const double bound = wtpct < wtpct_min ? wtpct_min : wtpct_max;
        outside(out, HYDRIX_SALINITY_AS_WATER, bound,
                {wtpct < wtpct_min ? "salinity below " : "salinity above ", number(bound).s,
                 " wt%, counted as pure water"});
        return true;
    }
    double molality = nan;
    wtpct_to_molality(wtpct, molality);
    if (molality > brine_molality_max) {
        outside(out, HYDRIX_ABOVE_MOLALITY, brine_wtpct_max,
                {"above ", number(brine_molality_max).s, " mol/kg (", number(brine_wtpct_max).s,
                 " wt% NaCl)"});
        return true;
    }
    return false;
}

} // namespace

void check_saturation(double tc, hydrix_range_check& out) noexcept {
    if (not_finite("tc", tc, out) || outside_temperatures(tc, sat_tc_min, sat_tc_max, out)) {
        return;
    }
    inside(out);
}

void check_saturation_pressure(double p, hydrix_range_check& out) noexcept {
    if (not_finite("p", p, out)) {
        return;
    }
    if (p < sat_p_min) {
        outside(out, HYDRIX_BELOW_PRESSURE, sat_p_min, {"below ", pressure(sat_p_min).s});
    } else if (p > sat_p_max) {
        outside(out, HYDRIX_ABOVE_PRESSURE, sat_p_max, {"above ", pressure(sat_p_max).s});
    } else {
        inside(out);
    }
}

void check_liquid(double p, double tc, hydrix_range_check& out) noexcept {
    if (not_finite("p", p, out) || not_finite("tc", tc, out) ||
        outside_temperatures(tc, liquid_tc_min, liquid_tc_max, out)) {
        return;
    }
    if (p > ifc_p_max) {
        outside(out, HYDRIX_ABOVE_PRESSURE, ifc_p_max, {"above ", pressure(ifc_p_max).s});
        return;
    }
    const double psat = saturation_pressure_at(tc);
    if (p < psat) {
        outside(out, HYDRIX_VAPOUR_SIDE, psat,
                {"vapour side: p below the saturation pressure ", pressure(psat).s, " at ",
                 temperature(tc).s});
        return;
    }
    inside(out);
}

void check_steam(double p, double tc, hydrix_range_check& out) noexcept {
    if (not_finite("p", p, out) || not_finite("tc", tc, out) ||
        outside_temperatures(tc, steam_tc_min, steam_tc_max, out)) {
        return;
    }
    if (p <= steam_p_min) {
        outside(out, HYDRIX_BELOW_PRESSURE, steam_p_min, {"p at or below ", pressure(0.0).s});
        return;
    }
    if (tc <= steam_tc_line) {
        const double psat = saturation_pressure_at(tc);
        if (p > psat) {
            outside(out, HYDRIX_LIQUID_SIDE, psat,
                    {"liquid side: p above the saturation pressure ", pressure(psat).s, " at ",
                     temperature(tc).s});
            return;
        }
    } else {
        const double theta = (tc + T0) / Tc;
        const double pL = pc * (L0 + theta * (L1 + theta * L2));
        if (pL < ifc_p_max && p > pL) {
            outside(out, HYDRIX_ABOVE_BOUNDARY, pL,
                    {"above the boundary to sub-region 3, ", pressure(pL).s, " at ",
                     temperature(tc).s});
            return;
        }
        if (p > ifc_p_max) {
            outside(out, HYDRIX_ABOVE_PRESSURE, ifc_p_max, {"above ", pressure(ifc_p_max).s});
            return;
        }
    }
    inside(out);
}

void check_brine(double wtpct, double p, double tc, hydrix_range_check& out) noexcept {
    if (not_finite("wtpct", wtpct, out) || not_finite("p", p, out) || not_finite("tc", tc, out) ||
        outside_temperatures(tc, brine_tc_min, brine_tc_max, out) || outside_salinity(wtpct, out)) {
        return;
    }
    // The correlation starts from the density of liquid water at (p, tc).
    check_liquid(p, tc, out);
}

void check_brine_vapour_pressure(double wtpct, double tc, hydrix_range_check& out) noexcept {
    if (not_finite("wtpct", wtpct, out) || not_finite("tc", tc, out) ||
        outside_temperatures(tc, brine_tc_min, brine_tc_max, out) || outside_salinity(wtpct, out)) {
        return;
    }
    inside(out);
}

std::int32_t check_range(std::int32_t range, double p, double tc, double wtpct,
                         hydrix_range_check& out) noexcept {
    switch (range) {
    case HYDRIX_RANGE_SATURATION:
        check_saturation(tc, out);
        return HYDRIX_STATUS_SUCCESS;
    case HYDRIX_RANGE_SATURATION_PRESSURE:
        check_saturation_pressure(p, out);
        return HYDRIX_STATUS_SUCCESS;
    case HYDRIX_RANGE_LIQUID:
        check_liquid(p, tc, out);
        return HYDRIX_STATUS_SUCCESS;
    case HYDRIX_RANGE_STEAM:
        check_steam(p, tc, out);
        return HYDRIX_STATUS_SUCCESS;
    case HYDRIX_RANGE_BRINE:
        check_brine(wtpct, p, tc, out);
        return HYDRIX_STATUS_SUCCESS;
    case HYDRIX_RANGE_BRINE_VAPOUR_PRESSURE:
        check_brine_vapour_pressure(wtpct, tc, out);
        return HYDRIX_STATUS_SUCCESS;
    default:
        outside(out, HYDRIX_UNKNOWN_RANGE, nan, {"unknown range"});
        return HYDRIX_STATUS_INVALID_ARGUMENT;
    }
}

std::size_t check_range_array(std::int32_t range, std::size_t n, const double* p, const double* tc,
                              const double* wtpct, hydrix_range_check* out,
                              std::int32_t* status) noexcept {
    std::size_t refused = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const std::int32_t s =
            check_range(range, p != nullptr ? p[i] : nan, tc != nullptr ? tc[i] : nan,
                        wtpct != nullptr ? wtpct[i] : nan, out[i]);
        refused += s != HYDRIX_STATUS_SUCCESS ? 1 : 0;
        if (status != nullptr) {
            status[i] = s;
        }
    }
    return refused;
}

} // namespace hydrix
