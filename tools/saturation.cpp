// hydrix saturation: the saturation line by temperature or by pressure, with
// the saturated liquid and vapour beside it.
#include "groups.h"
#include "hydrix.hpp"
#include "hydrix_ext.h"

namespace hydrix::cli {
namespace {

using Q = Quantity;

// The saturated phases, each value with its slope along the line (per K).
const std::vector<Output> phases = {
    {"rho_l", Q::density, Q::none, "saturated liquid density"},
    {"rho_v", Q::density, Q::none, "saturated vapour density"},
    {"h_l", Q::enthalpy, Q::none, "saturated liquid enthalpy"},
    {"h_v", Q::enthalpy, Q::none, "saturated vapour enthalpy", false},
    {"h_lv", Q::enthalpy, Q::none, "latent heat, h_v - h_l"},
    {"mu_l", Q::viscosity, Q::none, "saturated liquid dynamic viscosity", false},
    {"mu_v", Q::viscosity, Q::none, "saturated vapour dynamic viscosity", false},
    {"sigma", Q::surface_tension, Q::none, "surface tension", false},
    {"drho_l_dt", Q::density, Q::temperature, "slope of rho_l along the line", false},
    {"drho_v_dt", Q::density, Q::temperature, "slope of rho_v along the line", false},
    {"dh_l_dt", Q::enthalpy, Q::temperature, "slope of h_l along the line", false},
    {"dh_v_dt", Q::enthalpy, Q::temperature, "slope of h_v along the line", false},
    {"dh_lv_dt", Q::enthalpy, Q::temperature, "slope of h_lv along the line", false},
    {"dmu_l_dt", Q::viscosity, Q::temperature, "slope of mu_l along the line", false},
    {"dmu_v_dt", Q::viscosity, Q::temperature, "slope of mu_v along the line", false},
    {"dsigma_dt", Q::surface_tension, Q::temperature, "slope of sigma along the line", false},
};

std::vector<Output> with_phases(std::vector<Output> line) {
    line.insert(line.end(), phases.begin(), phases.end());
    return line;
}

// The cells of `phases`; sigma comes from the surface tension procedure
// (status `sigma_status`), the rest from the saturated-phase call. Where
// that call refuses the state, the liquid's range at the saturation
// pressure says why (above 350 degC sub-region 1 does not reach the line).
void fill_phases(Cell* out, const hydrix_saturated& s, std::int32_t status, double sigma,
                 std::int32_t sigma_status, double p, double tc, Validities& validity) {
    fill(out, {s.rho_l, s.rho_v, s.h_l, s.h_v, s.h_lv, s.mu_l, s.mu_v}, status);
    fill(out + 7, {sigma}, sigma_status);
    fill(out + 8,
         {s.drho_l_dt, s.drho_v_dt, s.dh_l_dt, s.dh_v_dt, s.dh_lv_dt, s.dmu_l_dt, s.dmu_v_dt,
          s.dsigma_dt},
         status);
    for (int i = 0; i < 16; ++i)
        if (i != 7) // sigma: the saturation line's own
            out[i].range = 1;
    validity[1] = status == HYDRIX_STATUS_SUCCESS ? validity[0]
                                                  : check_range(HYDRIX_RANGE_LIQUID, p, tc, 0.0);
}

void by_temperature_row(const double* in, Cell* out, Validities& validity) {
    const double tc = in[0];
    const ValueSlope psat = hydrix::saprh2o(tc);
    const Value sigma = hydrix::surftenh2o(tc);
    hydrix_saturated s{};
    const std::int32_t status = hydrix_saturated_at_temperature(tc, 1, &s);
    fill(out, {psat.value, psat.slope}, status_success);
    validity[0] = check_range(HYDRIX_RANGE_SATURATION, 0.0, tc, 0.0);
    fill_phases(out + 2, s, status, sigma.value, status_success, psat.value, tc, validity);
}

void by_pressure_row(const double* in, Cell* out, Validities& validity) {
    const double p = in[0];
    // The temperature of the steam tables' line, which holds from the triple
    // point to 350 degC; the saturation procedure's own iteration (sateh2o)
    // does not reach below about 50 kPa. Above 350 degC, where the tables
    // stop, sateh2o gives the line up to the critical point.
    hydrix_saturated s{};
    const std::int32_t status = hydrix_saturated_at_pressure(p, 1, &s);
    ValueSlope tsat{s.tc, 1.0 / s.dp_dt, status};
    if (status != HYDRIX_STATUS_SUCCESS)
        tsat = hydrix::sateh2o(p);
    const Value sigma = hydrix::surftenh2o(tsat.value);
    fill(out, {tsat.value, tsat.slope}, tsat.status);
    validity[0] = check_range(HYDRIX_RANGE_SATURATION_PRESSURE, p, 0.0, 0.0);
    if (tsat.status != HYDRIX_STATUS_SUCCESS && (!validity[0].known || validity[0].inside))
        validity[0] = Validity{true, false, "the saturation temperature iteration did not settle"};
    fill_phases(out + 2, s, status, sigma.value, tsat.status, p, tsat.value, validity);
}

} // namespace

const Group& saturation_by_temperature() {
    static const Group g{
        "saturation",
        "saturation line by temperature",
        {{"tc", Q::temperature, "0.01,25:350:25"}},
        with_phases({{"psat", Q::pressure, Q::none, "saturation pressure"},
                     {"dpsatdt", Q::pressure, Q::temperature, "slope of psat", false}}),
        by_temperature_row};
    return g;
}

const Group& saturation_by_pressure() {
    static const Group g{
        "saturation",
        "saturation line by pressure",
        {{"p", Q::pressure, nullptr}},
        with_phases({{"tsat", Q::temperature, Q::none, "saturation temperature"},
                     {"dtsatdp", Q::temperature, Q::pressure, "slope of tsat", false}}),
        by_pressure_row};
    return g;
}

} // namespace hydrix::cli
