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

constexpr Verdict inside_range{HYDRIX_INSIDE, nan};
constexpr Verdict not_a_number{HYDRIX_NOT_A_NUMBER, nan};

bool finite(double v) noexcept {
    return std::isfinite(v);
}

double saturation_pressure_at(double tc) noexcept {
    double psat = nan, unused = nan;
    saturation_pressure(psat, unused, false, tc);
    return psat;
}

// The temperature bounds of a range: the one tc lies beyond, or inside.
Verdict temperatures(double tc, double tc_min, double tc_max) noexcept {
    if (tc < tc_min) {
        return {HYDRIX_BELOW_TEMPERATURE, tc_min};
    }
    if (tc > tc_max) {
        return {HYDRIX_ABOVE_TEMPERATURE, tc_max};
    }
    return inside_range;
}

// The salinity of the brine correlations.
Verdict salinity(double wtpct) noexcept {
    if (wtpct < wtpct_min || wtpct > wtpct_max) {
        return {HYDRIX_SALINITY_AS_WATER, wtpct < wtpct_min ? wtpct_min : wtpct_max};
    }
    double molality = nan;
    wtpct_to_molality(wtpct, molality);
    if (molality > brine_molality_max) {
        return {HYDRIX_ABOVE_MOLALITY, brine_wtpct_max};
    }
    return inside_range;
}

bool outside(Verdict v) noexcept {
    return v.reason != HYDRIX_INSIDE;
}

// The first input that is not finite, in the order the range's query tests
// them: its name for the text.
const char* first_not_finite(std::int32_t range, double p, double wtpct) noexcept {
    const bool brine = range == HYDRIX_RANGE_BRINE || range == HYDRIX_RANGE_BRINE_VAPOUR_PRESSURE;
    if (brine && !finite(wtpct)) {
        return "wtpct";
    }
    const bool uses_p =
        range != HYDRIX_RANGE_SATURATION && range != HYDRIX_RANGE_BRINE_VAPOUR_PRESSURE;
    if (uses_p && !finite(p)) {
        return "p";
    }
    return "tc";
}

} // namespace

Verdict judge_saturation(double tc) noexcept {
    if (!finite(tc)) {
        return not_a_number;
    }
    return temperatures(tc, sat_tc_min, sat_tc_max);
}

Verdict judge_saturation_pressure(double p) noexcept {
    if (!finite(p)) {
        return not_a_number;
    }
    if (p < sat_p_min) {
        return {HYDRIX_BELOW_PRESSURE, sat_p_min};
    }
    if (p > sat_p_max) {
        return {HYDRIX_ABOVE_PRESSURE, sat_p_max};
    }
    return inside_range;
}

Verdict judge_liquid(double p, double tc) noexcept {
    if (!finite(p) || !finite(tc)) {
        return not_a_number;
    }
    const Verdict t = temperatures(tc, liquid_tc_min, liquid_tc_max);
    if (outside(t)) {
        return t;
    }
    if (p > ifc_p_max) {
        return {HYDRIX_ABOVE_PRESSURE, ifc_p_max};
    }
    const double psat = saturation_pressure_at(tc);
    if (p < psat) {
        return {HYDRIX_VAPOUR_SIDE, psat};
    }
    return inside_range;
}

Verdict judge_steam(double p, double tc) noexcept {
    if (!finite(p) || !finite(tc)) {
        return not_a_number;
    }
    const Verdict t = temperatures(tc, steam_tc_min, steam_tc_max);
    if (outside(t)) {
        return t;
    }
    if (p <= steam_p_min) {
        return {HYDRIX_BELOW_PRESSURE, steam_p_min};
    }
    if (tc <= steam_tc_line) {
        const double psat = saturation_pressure_at(tc);
        if (p > psat) {
            return {HYDRIX_LIQUID_SIDE, psat};
        }
        return inside_range;
    }
    const double theta = (tc + T0) / Tc;
    const double pL = pc * (L0 + theta * (L1 + theta * L2));
    if (pL < ifc_p_max && p > pL) {
        return {HYDRIX_ABOVE_BOUNDARY, pL};
    }
    if (p > ifc_p_max) {
        return {HYDRIX_ABOVE_PRESSURE, ifc_p_max};
    }
    return inside_range;
}

Verdict judge_brine(double wtpct, double p, double tc) noexcept {
    if (!finite(wtpct) || !finite(p) || !finite(tc)) {
        return not_a_number;
    }
    Verdict v = temperatures(tc, brine_tc_min, brine_tc_max);
    if (!outside(v)) {
        v = salinity(wtpct);
    }
    // The correlation starts from the density of liquid water at (p, tc).
    return outside(v) ? v : judge_liquid(p, tc);
}

Verdict judge_brine_vapour_pressure(double wtpct, double tc) noexcept {
    if (!finite(wtpct) || !finite(tc)) {
        return not_a_number;
    }
    const Verdict v = temperatures(tc, brine_tc_min, brine_tc_max);
    return outside(v) ? v : salinity(wtpct);
}

Verdict judge(std::int32_t range, double p, double tc, double wtpct) noexcept {
    switch (range) {
    case HYDRIX_RANGE_SATURATION:
        return judge_saturation(tc);
    case HYDRIX_RANGE_SATURATION_PRESSURE:
        return judge_saturation_pressure(p);
    case HYDRIX_RANGE_LIQUID:
        return judge_liquid(p, tc);
    case HYDRIX_RANGE_STEAM:
        return judge_steam(p, tc);
    case HYDRIX_RANGE_BRINE:
        return judge_brine(wtpct, p, tc);
    case HYDRIX_RANGE_BRINE_VAPOUR_PRESSURE:
        return judge_brine_vapour_pressure(wtpct, tc);
    default:
        return {HYDRIX_UNKNOWN_RANGE, nan};
    }
}

void describe(std::int32_t range, Verdict v, double p, double tc, double wtpct,
              hydrix_range_check& out) noexcept {
    out.inside = v.reason == HYDRIX_INSIDE ? 1 : 0;
    out.reason = v.reason;
    out.bound = v.bound;
    switch (v.reason) {
    case HYDRIX_INSIDE:
        say(out, {"inside"});
        return;
    case HYDRIX_NOT_A_NUMBER:
        say(out, {first_not_finite(range, p, wtpct), " is not a finite number"});
        return;
    case HYDRIX_BELOW_TEMPERATURE:
        say(out, {"below ", temperature(v.bound).s});
        return;
    case HYDRIX_ABOVE_TEMPERATURE:
        say(out, {"above ", temperature(v.bound).s});
        return;
    case HYDRIX_BELOW_PRESSURE:
        // Sub-region 2 excludes p = 0 itself; the saturation line starts at its lowest pressure.
        if (range == HYDRIX_RANGE_STEAM) {
            say(out, {"p at or below ", pressure(v.bound).s});
        } else {
            say(out, {"below ", pressure(v.bound).s});
        }
        return;
    case HYDRIX_ABOVE_PRESSURE:
        say(out, {"above ", pressure(v.bound).s});
        return;
    case HYDRIX_VAPOUR_SIDE:
        say(out, {"vapour side: p below the saturation pressure ", pressure(v.bound).s, " at ",
                  temperature(tc).s});
        return;
    case HYDRIX_LIQUID_SIDE:
        say(out, {"liquid side: p above the saturation pressure ", pressure(v.bound).s, " at ",
                  temperature(tc).s});
        return;
    case HYDRIX_ABOVE_BOUNDARY:
        say(out, {"above the boundary to sub-region 3, ", pressure(v.bound).s, " at ",
                  temperature(tc).s});
        return;
    case HYDRIX_SALINITY_AS_WATER:
        say(out, {v.bound == wtpct_min ? "salinity below " : "salinity above ", number(v.bound).s,
                  " wt%, counted as pure water"});
        return;
    case HYDRIX_ABOVE_MOLALITY:
        say(out,
            {"above ", number(brine_molality_max).s, " mol/kg (", number(v.bound).s, " wt% NaCl)"});
        return;
    default:
        say(out, {"unknown range"});
        return;
    }
}

void check_saturation(double tc, hydrix_range_check& out) noexcept {
    describe(HYDRIX_RANGE_SATURATION, judge_saturation(tc), nan, tc, nan, out);
}
void check_saturation_pressure(double p, hydrix_range_check& out) noexcept {
    describe(HYDRIX_RANGE_SATURATION_PRESSURE, judge_saturation_pressure(p), p, nan, nan, out);
}
void check_liquid(double p, double tc, hydrix_range_check& out) noexcept {
    describe(HYDRIX_RANGE_LIQUID, judge_liquid(p, tc), p, tc, nan, out);
}
void check_steam(double p, double tc, hydrix_range_check& out) noexcept {
    describe(HYDRIX_RANGE_STEAM, judge_steam(p, tc), p, tc, nan, out);
}
void check_brine(double wtpct, double p, double tc, hydrix_range_check& out) noexcept {
    describe(HYDRIX_RANGE_BRINE, judge_brine(wtpct, p, tc), p, tc, wtpct, out);
}
void check_brine_vapour_pressure(double wtpct, double tc, hydrix_range_check& out) noexcept {
    describe(HYDRIX_RANGE_BRINE_VAPOUR_PRESSURE, judge_brine_vapour_pressure(wtpct, tc), nan, tc,
             wtpct, out);
}

std::int32_t check_range(std::int32_t range, double p, double tc, double wtpct,
                         hydrix_range_check& out) noexcept {
    const Verdict v = judge(range, p, tc, wtpct);
    describe(range, v, p, tc, wtpct, out);
    return v.reason == HYDRIX_UNKNOWN_RANGE ? HYDRIX_STATUS_INVALID_ARGUMENT
                                            : HYDRIX_STATUS_SUCCESS;
}

namespace {
double element(const double* x, std::size_t i) noexcept {
    return x != nullptr ? x[i] : nan;
}
} // namespace

std::size_t check_range_array(std::int32_t range, std::size_t n, const double* p, const double* tc,
                              const double* wtpct, hydrix_range_check* out,
                              std::int32_t* status) noexcept {
    std::size_t refused = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const std::int32_t s =
            check_range(range, element(p, i), element(tc, i), element(wtpct, i), out[i]);
        refused += s != HYDRIX_STATUS_SUCCESS ? 1 : 0;
        if (status != nullptr) {
            status[i] = s;
        }
    }
    return refused;
}

std::size_t range_reason_array(std::int32_t range, std::size_t n, const double* p, const double* tc,
                               const double* wtpct, std::int32_t* reason,
                               std::int32_t* status) noexcept {
    std::size_t refused = 0;
    for (std::size_t i = 0; i < n; ++i) {
        reason[i] = judge(range, element(p, i), element(tc, i), element(wtpct, i)).reason;
        const bool unknown = reason[i] == HYDRIX_UNKNOWN_RANGE;
        refused += unknown ? 1 : 0;
        if (status != nullptr) {
            status[i] = unknown ? HYDRIX_STATUS_INVALID_ARGUMENT : HYDRIX_STATUS_SUCCESS;
        }
    }
    return refused;
}

} // namespace hydrix
