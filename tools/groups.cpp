// What the groups share: the range query, the status in words, the columns
// of a phase.
#include "groups.h"

#include <cmath>

#include "hydrix.hpp"
#include "hydrix_ext.h"

namespace hydrix::cli {

Validity check_range(std::int32_t range, double p, double tc, double wtpct) {
    hydrix_range_check r{};
    Validity v;
    if (hydrix_check_range(range, p, tc, wtpct, &r) != HYDRIX_STATUS_SUCCESS)
        return v; // the library cannot say: neither inside nor outside
    v.known = true;
    v.inside = r.inside != 0;
    if (!v.inside)
        v.reason = r.text;
    return v;
}

std::string column_unit(const Output& out, const UnitChoice& units) {
    if (out.word)
        return {};
    const Unit& num = units.of(out.quantity);
    if (out.per == Quantity::none)
        return std::string(num.shown);
    return slope_unit_text(out.quantity == Quantity::none ? std::string_view("1") : num.step,
                           units.of(out.per).step);
}

double column_value(const Output& out, const UnitChoice& units, double value) {
    if (out.per == Quantity::none)
        return to_unit(value, units.of(out.quantity));
    return slope_to_units(value, units.of(out.quantity), units.of(out.per));
}

std::string meaning(std::int32_t status) {
    // The C++ interface says degrees with the degree sign; the C one knows every code.
    const std::string m = hydrix::status_meaning(status);
    return m == "unknown status" ? hydrix_status_meaning(status) : m;
}

void fill(Cell* out, std::initializer_list<double> values, std::int32_t status) {
    for (const double v : values)
        *out++ = Cell{v, status == HYDRIX_STATUS_SUCCESS, status, nullptr};
}

void fill_state(Cell* out, const hydrix_properties& s, std::int32_t status, const Validity& range,
                Validity& validity) {
    validity = range;
    const char* cause = nullptr;
    if (status == HYDRIX_STATUS_SUCCESS) {
        const double all[] = {s.rho, s.drho_dp, s.drho_dt, s.kappa, s.h,  s.dh_dp,
                              s.dh_dt, s.mu,    s.dmu_dp, s.dmu_dt, s.nu};
        for (const double v : all)
            if (!std::isfinite(v))
                cause = "no finite value";
        if (cause == nullptr) {
            if (!(s.rho > 0.0))
                cause = "a negative density";
            else if (!(s.mu > 0.0) || !(s.nu > 0.0))
                cause = "a negative viscosity";
            else if (!(s.kappa > 0.0))
                cause = "a negative compressibility";
        }
        if (cause != nullptr)
            status = HYDRIX_STATUS_OUTSIDE_VALIDITY;
    } else {
        cause = "no value";
    }
    fill(out,
         {s.rho, s.drho_dp, s.drho_dt, s.kappa, s.h, s.dh_dp, s.dh_dt, s.mu, s.dmu_dp, s.dmu_dt,
          s.nu},
         status);
    if (cause == nullptr)
        return;
    // A refusal inside the range, or a value no water has: the cause joins the reason.
    validity.known = true;
    validity.inside = false;
    const std::string where = std::string("the formulation gives ") + cause;
    if (!range.known || range.inside)
        validity.reason = where + " here";
    else if (std::string(cause) != "no value")
        validity.reason = range.reason + ", where " + where;
}

const std::vector<Output>& phase_outputs() {
    using Q = Quantity;
    static const std::vector<Output> outputs = {
        {"rho", Q::density, Q::none, "density"},
        {"drhodp", Q::density, Q::pressure, "slope of the density at constant temperature", false},
        {"drhodt", Q::density, Q::temperature, "slope of the density at constant pressure", false},
        {"kappa", Q::none, Q::pressure, "isothermal compressibility", false},
        {"h", Q::enthalpy, Q::none, "specific enthalpy"},
        {"dhdp", Q::enthalpy, Q::pressure, "slope of the enthalpy at constant temperature", false},
        {"dhdt", Q::enthalpy, Q::temperature, "slope of the enthalpy at constant pressure", false},
        {"mu", Q::viscosity, Q::none, "dynamic viscosity"},
        {"dmudp", Q::viscosity, Q::pressure, "slope of the viscosity at constant temperature",
         false},
        {"dmudt", Q::viscosity, Q::temperature, "slope of the viscosity at constant pressure",
         false},
        {"nu", Q::kinematic_viscosity, Q::none, "kinematic viscosity"},
    };
    return outputs;
}

} // namespace hydrix::cli
