// hydrix state: the state at (p, tc) in the phase the formulation gives it,
// liquid or steam, with entropy, cp, cv and the speed of sound.
#include "groups.h"
#include "hydrix_ext.h"

namespace hydrix::cli {
namespace {

using Q = Quantity;

// Why a state was refused, in words: the range that would have held it says
// so, but for the part above 350 °C that neither sub-region reaches.
Validity refusal(const hydrix_pt_state& s, double p, double tc) {
    // This verdict is written by hand because the range checks below each look at one phase, and
    // this state belongs to neither. Setting known to true with inside false makes the reason a
    // definite answer.
    if (s.reason == HYDRIX_ABOVE_BOUNDARY) {
        Validity v;
        v.known = true;
        v.inside = false;
        v.reason = "near-critical region, outside sub-regions 1 and 2";
        return v;
    }
    if (s.reason == HYDRIX_INSIDE) {
        return Validity{}; // in range, but a value is not physical: the status says it
    }
    const Validity liquid = check_range(HYDRIX_RANGE_LIQUID, p, tc, 0.0);
    // The liquid's verdict is used up to and including 350 °C, unless its reason places the state
    // on the vapour side; at 400 °C the steam range is asked instead. The test reads the wording
    // of the reason, so changing the phrase "vapour side" would change the choice made here.
    if (tc <= 350.0 && liquid.known && liquid.reason.find("vapour side") == std::string::npos)
        return liquid;
    return check_range(HYDRIX_RANGE_STEAM, p, tc, 0.0);
}

void state_row(const double* in, Cell* out, Validities& validity) {
    const double p = in[0], tc = in[1];
    // Zeroed first because the fields are read below even after a failed call: the phase for the
    // word, the reason in refusal, and the values handed to fill with the status.
    hydrix_pt_state s{};
    const std::int32_t status = hydrix_state_at_pt(p, tc, 1, &s);
    out[0] = Cell{0.0, status == HYDRIX_STATUS_SUCCESS, status,
                  s.phase == HYDRIX_PHASE_LIQUID  ? "liquid"
                  : s.phase == HYDRIX_PHASE_STEAM ? "steam"
                                                  : "-"};
    const hydrix_properties& w = s.props;
    const hydrix_thermo& t = s.thermo;
    // Eighteen values follow the phase cell, drawn from both structs. Only position ties a cell to
    // its column, so a value added or moved here needs the same change in the output list of
    // state_group.
    fill(out + 1,
         {w.rho, w.h, t.s, t.cp, t.cv, t.w, w.mu, w.nu, t.alpha, t.kappa_t, w.drho_dp, w.drho_dt,
          w.dh_dp, w.dh_dt, t.ds_dp, t.ds_dt, w.dmu_dp, w.dmu_dt},
         status);
    // After a success the phase found selects the range to check. After a failure the phase is no
    // guide, so refusal works from the reason and the inputs.
    validity[0] =
        status == HYDRIX_STATUS_SUCCESS
            ? check_range(s.phase == HYDRIX_PHASE_LIQUID ? HYDRIX_RANGE_LIQUID : HYDRIX_RANGE_STEAM,
                          p, tc, 0.0)
            : refusal(s, p, tc);
}

} // namespace

const Group& state_group() {
    // Built on the first call and shared by later ones, so the returned reference stays valid
    // while the program runs.
    static const Group g{
        "state",
        "the state at pressure and temperature, liquid or steam as the formulation gives it",
        {{"p", Q::pressure, "1e6,1e7"}, {"tc", Q::temperature, "50:550:100"}},
        {
            {"phase", Q::none, Q::none, "liquid or steam (at p = psat: liquid)", true, true},
            {"rho", Q::density, Q::none, "density"},
            {"h", Q::enthalpy, Q::none, "specific enthalpy"},
            {"s", Q::entropy, Q::none, "specific entropy (0 for the liquid at the triple point)"},
            {"cp", Q::entropy, Q::none, "isobaric heat capacity"},
            {"cv", Q::entropy, Q::none, "isochoric heat capacity"},
            {"w", Q::speed, Q::none, "speed of sound"},
            {"mu", Q::viscosity, Q::none, "dynamic viscosity"},
            {"nu", Q::kinematic_viscosity, Q::none, "kinematic viscosity", false},
            {"alpha", Q::none, Q::temperature, "isobaric expansion coefficient", false},
            {"kappa", Q::none, Q::pressure, "isothermal compressibility", false},
            {"drhodp", Q::density, Q::pressure, "slope of the density at constant temperature",
             false},
            {"drhodt", Q::density, Q::temperature, "slope of the density at constant pressure",
             false},
            {"dhdp", Q::enthalpy, Q::pressure, "slope of the enthalpy at constant temperature",
             false},
            {"dhdt", Q::enthalpy, Q::temperature, "slope of the enthalpy at constant pressure",
             false},
            {"dsdp", Q::entropy, Q::pressure, "slope of the entropy at constant temperature",
             false},
            {"dsdt", Q::entropy, Q::temperature, "slope of the entropy at constant pressure",
             false},
            {"dmudp", Q::viscosity, Q::pressure, "slope of the viscosity at constant temperature",
             false},
            {"dmudt", Q::viscosity, Q::temperature, "slope of the viscosity at constant pressure",
             false},
        },
        state_row};
    return g;
}

} // namespace hydrix::cli
