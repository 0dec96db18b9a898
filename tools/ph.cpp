// hydrix ph: the state at pressure and enthalpy: phase, quality, temperature,
// density and their slopes.
#include <cmath>
#include <cstdio>

#include "groups.h"
#include "hydrix.hpp"
#include "hydrix_ext.h"

namespace hydrix::cli {
namespace {

using Q = Quantity;

const char* phase_word(std::int32_t phase) {
    switch (phase) {
    case HYDRIX_PHASE_LIQUID:
        return "liquid";
    case HYDRIX_PHASE_TWO_PHASE:
        return "two-phase";
    case HYDRIX_PHASE_STEAM:
        return "steam";
    default:
        return "-";
    }
}

std::string kj(double h) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "%.6g kJ/kg", h / 1e3);
    return buf;
}

// Why the (p, h) state was refused, from the bounds the state lies beyond:
// the pressure range, the enthalpy at 0 degC (the lowest of both phases)
// and at 800 degC (the highest of steam), and above the pressure of the line
// at 350 degC the gap between the two sub-regions.
std::string ph_reason(double p, double h, std::int32_t status) {
    if (std::isnan(p) || std::isnan(h))
        return "p or h is not a number";
    if (!(p > 0.0 && p <= 100e6))
        return "p outside 0 to 100 MPa";
    if (status == HYDRIX_STATUS_NOT_CONVERGED)
        return "the temperature iteration did not settle";
    hydrix_properties low{}, high{};
    const ValueSlope psat0 = hydrix::saprh2o(0.0), psat350 = hydrix::saprh2o(350.0);
    if (p < psat0.value)
        hydrix_steam_state(p, 0.0, 0, &low);
    else
        hydrix_liquid_state(p, 0.0, 0, &low);
    if (h < low.h)
        return "h below " + kj(low.h) + ", the enthalpy at 0 \u00b0C";
    hydrix_steam_state(p, 800.0, 0, &high);
    if (h > high.h)
        return "h above " + kj(high.h) + ", the enthalpy of steam at 800 \u00b0C";
    if (p > psat350.value)
        return "near-critical region, outside sub-regions 1 and 2 (above 350 \u00b0C and above "
               "the sub-region 2 boundary)";
    return "the formulation gives no state here";
}

void ph_row(const double* in, Cell* out, Validities& validity) {
    const double p = in[0], h = in[1];
    hydrix_ph_state s{};
    const std::int32_t status = hydrix_state_at_ph(p, h, 1, &s);
    out[0] = Cell{0.0, status == HYDRIX_STATUS_SUCCESS, status, phase_word(s.phase)};
    fill(out + 1, {s.x, s.tc, s.rho, s.dx_dp, s.dx_dh, s.dtc_dp, s.dtc_dh, s.drho_dp, s.drho_dh},
         status);
    // The range of the phase found; a refused state has none to check.
    switch (status == HYDRIX_STATUS_SUCCESS ? s.phase : 0) {
    case HYDRIX_PHASE_LIQUID:
        validity[0] = check_range(HYDRIX_RANGE_LIQUID, p, s.tc, 0.0);
        break;
    case HYDRIX_PHASE_STEAM:
        validity[0] = check_range(HYDRIX_RANGE_STEAM, p, s.tc, 0.0);
        break;
    case HYDRIX_PHASE_TWO_PHASE:
        validity[0] = check_range(HYDRIX_RANGE_SATURATION_PRESSURE, p, s.tc, 0.0);
        break;
    default:
        validity[0] = Validity{true, false, ph_reason(p, h, status)};
    }
}

} // namespace

const Group& ph_group() {
    static const Group g{
        "ph",
        "the state at pressure and enthalpy",
        {{"p", Q::pressure, "1e6"}, {"h", Q::enthalpy, "2e5:3.4e6:4e5"}},
        {
            {"phase", Q::none, Q::none, "liquid, two-phase or steam", true, true},
            {"x", Q::quality, Q::none, "quality: 0 saturated liquid, 1 saturated vapour"},
            {"tc", Q::temperature, Q::none, "temperature"},
            {"rho", Q::density, Q::none, "density (two-phase: of the mixture)"},
            {"dx_dp", Q::none, Q::pressure, "slope of x at constant h", false},
            {"dx_dh", Q::none, Q::enthalpy, "slope of x at constant p", false},
            {"dtc_dp", Q::temperature, Q::pressure, "slope of tc at constant h", false},
            {"dtc_dh", Q::temperature, Q::enthalpy, "slope of tc at constant p", false},
            {"drho_dp", Q::density, Q::pressure, "slope of rho at constant h", false},
            {"drho_dh", Q::density, Q::enthalpy, "slope of rho at constant p", false},
        },
        ph_row};
    return g;
}

} // namespace hydrix::cli
