// What the groups share: the list of them, the range query, the status in
// words, the columns of a phase.
#include "groups.h"

#include <cmath>

#include "hydrix.hpp"
#include "hydrix_ext.h"

namespace hydrix::cli {

// Maps the library's answer to three outcomes. If the query itself fails, the default Validity
// comes back with known false and inside true, so a caller must look at known before relying on
// inside. The reason is filled in only for a state outside the range.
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
    // The lookup comes before the test for a missing numerator, so units.of must have an entry for
    // Quantity::none as well; kappa needs it.
    const Unit& num = units.of(out.quantity);
    if (out.per == Quantity::none)
        return std::string(num.shown);
    // Slopes are named from the step texts of both units, not from the shown text of a plain
    // value. kappa has quantity none per pressure, so its numerator is "1" and the result reads
    // 1/Pa in SI.
    return slope_unit_text(out.quantity == Quantity::none ? std::string_view("1") : num.step,
                           units.of(out.per).step);
}

// Branches on per exactly as column_unit does. The two have to change together, or a number would
// stand under a unit it was not converted to.
double column_value(const Output& out, const UnitChoice& units, double value) {
    if (out.per == Quantity::none)
        return to_unit(value, units.of(out.quantity));
    return slope_to_units(value, units.of(out.quantity), units.of(out.per));
}

std::string meaning(std::int32_t status) {
    // The C++ interface says degrees with the degree sign; the C one knows every code.
    const std::string m = hydrix::status_meaning(status);
    // The fallback hangs on the exact text "unknown status". Code 1, for example, gets that text
    // from the C++ function and so takes its words from the C one.
    return m == "unknown status" ? hydrix_status_meaning(status) : m;
}

// The caller must provide at least as many cells as there are values, since nothing here checks
// the room. The number is stored even when the status hides it.
void fill(Cell* out, std::initializer_list<double> values, std::int32_t status) {
    for (const double v : values)
        *out++ = Cell{v, status == HYDRIX_STATUS_SUCCESS, status, nullptr};
}

// Writes eleven cells, so out needs room for all of them. range and validity must be two different
// objects, because range is read again after validity has been changed.
void fill_state(Cell* out, const hydrix_properties& s, std::int32_t status, const Validity& range,
                Validity& validity) {
    validity = range;
    const char* cause = nullptr;
    if (status == HYDRIX_STATUS_SUCCESS) {
        const double all[] = {s.rho,   s.drho_dp, s.drho_dt, s.kappa,  s.h, s.dh_dp,
                              s.dh_dt, s.mu,      s.dmu_dp,  s.dmu_dt, s.nu};
        for (const double v : all)
            if (!std::isfinite(v))
                cause = "no finite value";
        if (cause == nullptr) {
            // Written as "not greater than zero", so a zero is refused along with the negatives.
            // The first failing test names the cause: a bad density hides a bad viscosity.
            if (!(s.rho > 0.0))
                cause = "a negative density";
            else if (!(s.mu > 0.0) || !(s.nu > 0.0))
                cause = "a negative viscosity";
            else if (!(s.kappa > 0.0))
                cause = "a negative compressibility";
        }
        // Overriding the status of a call that succeeded makes fill hide all eleven cells, not
        // just the implausible one.
        if (cause != nullptr)
            status = HYDRIX_STATUS_OUTSIDE_VALIDITY;
    } else {
        cause = "no value";
    }
    // The order must match phase_outputs, because cells and columns are paired by position alone.
    fill(out,
         {s.rho, s.drho_dp, s.drho_dt, s.kappa, s.h, s.dh_dp, s.dh_dt, s.mu, s.dmu_dp, s.dmu_dt,
          s.nu},
         status);
    // Without a cause, validity stays a copy of range. A plausible state outside the range
    // therefore keeps its values and is only marked as outside.
    if (cause == nullptr)
        return;
    // A refusal inside the range, or a value no water has: the cause joins the reason.
    validity.known = true;
    validity.inside = false;
    // With a negative density inside the range, the reason becomes "the formulation gives a
    // negative density here". Outside it, the same words follow the range's own reason after ",
    // where". A plain refusal outside the range adds nothing, as the range's reason already
    // explains it.
    const std::string where = std::string("the formulation gives ") + cause;
    if (!range.known || range.inside)
        validity.reason = where + " here";
    else if (std::string(cause) != "no value")
        validity.reason = range.reason + ", where " + where;
}

const std::vector<GroupEntry>& groups() {
    // Built once, on the first call. The entries keep the addresses of the tables, so those must
    // live as long as the program. The number of tables carries meaning for the help: two mark the
    // saturation line, temperature first, and none marks call.
    static const std::vector<GroupEntry> all = {
        {"saturation",
         {&saturation_by_temperature(), &saturation_by_pressure()},
         "saturation line by temperature (--tc, the default) or by pressure (--p), with the "
         "saturated liquid and vapour",
         "the saturation line from 0.01 to 374.15 \u00b0C (611.2 Pa to 22.12 MPa); the saturated "
         "liquid and vapour up to 350 \u00b0C, where sub-region 1 ends: above it their columns are "
         "refused",
         "hydrix saturation --tc 100:200:50 --units engineering"},
        {"liquid",
         {&liquid_group()},
         "compressed liquid water, IFC-67 sub-region 1",
         "0 to 350 \u00b0C, from the saturation pressure up to 100 MPa; beyond it a state whose "
         "density, viscosity or compressibility comes out negative is refused",
         "hydrix liquid --p 10bar --tc 20,150 --columns rho,h,mu --units engineering"},
        {"steam",
         {&steam_group()},
         "superheated steam, IFC-67 sub-region 2",
         "0 to 800 \u00b0C on the vapour side of the saturation line; above 350 \u00b0C up to the "
         "boundary to sub-region 3, and never above 100 MPa; beyond it a state whose density, "
         "viscosity or compressibility comes out negative is refused",
         "hydrix steam --p 10bar --tc 300 --units h=kJ/kg"},
        {"brine",
         {&brine_group()},
         "NaCl brine: Haas (1976) vapour pressure, Haas (1970) liquid density",
         "75 to 325 \u00b0C, 0 to 7.3 mol/kg NaCl (about 29.9 wt%), liquid water at the state; a "
         "weight percent outside 0 to 100 counts as pure water",
         "hydrix brine --wtpct 10 --p 20MPa --tc 100,300"},
        {"ph",
         {&ph_group()},
         "the state at pressure and enthalpy: phase, quality, temperature, density",
         "the liquid and steam ranges, and the two-phase region up to 350 \u00b0C; other states "
         "are refused",
         "hydrix ph --p 10bar --h 500kJ/kg,2000kJ/kg,3000kJ/kg"},
        {"state",
         {&state_group()},
         "the state at (p, tc) in its phase: liquid or steam, with entropy, cp, cv, speed of sound",
         "liquid from 0 to 350 \u00b0C where p >= psat(tc) (p = psat: the saturated liquid), steam "
         "below psat(tc) and above 350 \u00b0C up to the boundary to sub-region 3; the "
         "near-critical region between them and every other state are refused",
         "hydrix state --p 10bar,150bar --tc 100:600:100 --units engineering"},
        {"ps",
         {&ps_group()},
         "the state at pressure and entropy: phase, quality, temperature, enthalpy, density",
         "as for ph: the liquid and steam ranges, and the two-phase region up to 350 \u00b0C",
         "hydrix ps --p 0.1bar --s 6.6kJ/kgK --units engineering"},
        {"call",
         {},
         "one of the fifteen procedures by its own name; without NAME, the list",
         "that of the formulation the procedure evaluates (see the other groups)",
         "hydrix call dylqh2o 1bar 20"},
    };
    return all;
}

// The name must match exactly, including case; an unknown one gives null. The pointer stays valid
// because the list is static and constant.
const GroupEntry* find_group(std::string_view name) {
    for (const GroupEntry& g : groups())
        if (name == g.name)
            return &g;
    return nullptr;
}

const std::vector<Output>& phase_outputs() {
    using Q = Quantity;
    // The trailing false takes a column out of the default view, which leaves rho, h, mu and nu. A
    // change of order here needs the same change in fill_state.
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
