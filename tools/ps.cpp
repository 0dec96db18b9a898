// hydrix ps: the state at pressure and entropy: phase, quality, temperature,
// enthalpy, density and their slopes (the outlet of an isentropic expansion).
#include "groups.h"
#include "hydrix_ext.h"

namespace hydrix::cli {
namespace {

using Q = Quantity;

// Solves for the state once, then fills the cells in the order of the outputs in ps_group, and
// last picks the range by the phase found. Changing the outputs means changing the cells here too.
void ps_row(const double* in, Cell* out, Validities& validity) {
    const double p = in[0], s = in[1];
    // Starts zeroed, so the fields read below have a value even if the call leaves them alone.
    hydrix_ps_state r{};
    const std::int32_t status = hydrix_state_at_ps(p, s, 1, &r);
    out[0] = Cell{0.0, status == HYDRIX_STATUS_SUCCESS, status,
                  r.phase == HYDRIX_PHASE_LIQUID      ? "liquid"
                  : r.phase == HYDRIX_PHASE_TWO_PHASE ? "two-phase"
                  : r.phase == HYDRIX_PHASE_STEAM     ? "steam"
                                                      : "-"};
    // The phase is cell 0, so these twelve values fill cells 1 to 12 and must follow the order of
    // the columns.
    fill(out + 1,
         {r.x, r.tc, r.h, r.rho, r.dx_dp, r.dx_ds, r.dtc_dp, r.dtc_ds, r.dh_dp, r.dh_ds, r.drho_dp,
          r.drho_ds},
         status);
    // A failed call is sent to the default branch through 0, which therefore must not be the value
    // of any of the three phases.
    switch (status == HYDRIX_STATUS_SUCCESS ? r.phase : 0) {
    case HYDRIX_PHASE_LIQUID:
        validity[0] = check_range(HYDRIX_RANGE_LIQUID, p, r.tc, 0.0);
        break;
    case HYDRIX_PHASE_STEAM:
        validity[0] = check_range(HYDRIX_RANGE_STEAM, p, r.tc, 0.0);
        break;
    case HYDRIX_PHASE_TWO_PHASE:
        validity[0] = check_range(HYDRIX_RANGE_SATURATION_PRESSURE, p, r.tc, 0.0);
        break;
    default: {
        Validity v;
        // Known and outside, so write_table adds the reason to the text of the status.
        v.known = true;
        v.inside = false;
        v.reason = "no state of sub-regions 1 and 2 at this pressure has this entropy";
        validity[0] = v;
    }
    }
}

} // namespace

const Group& ps_group() {
    // Built at the first call and kept until the program ends, so the returned reference stays
    // valid. The slopes end in false, which leaves them out unless --columns asks for them.
    static const Group g{
        "ps",
        "the state at pressure and entropy",
        {{"p", Q::pressure, "1e4"}, {"s", Q::entropy, "1000:7000:2000"}},
        {
            {"phase", Q::none, Q::none, "liquid, two-phase or steam", true, true},
            {"x", Q::quality, Q::none, "quality: 0 saturated liquid, 1 saturated vapour"},
            {"tc", Q::temperature, Q::none, "temperature"},
            {"h", Q::enthalpy, Q::none, "specific enthalpy"},
            {"rho", Q::density, Q::none, "density (two-phase: of the mixture)"},
            {"dx_dp", Q::none, Q::pressure, "slope of x at constant s", false},
            {"dx_ds", Q::none, Q::entropy, "slope of x at constant p", false},
            {"dtc_dp", Q::temperature, Q::pressure, "slope of tc at constant s", false},
            {"dtc_ds", Q::temperature, Q::entropy, "slope of tc at constant p", false},
            {"dh_dp", Q::enthalpy, Q::pressure, "slope of h at constant s", false},
            {"dh_ds", Q::enthalpy, Q::entropy, "slope of h at constant p", false},
            {"drho_dp", Q::density, Q::pressure, "slope of rho at constant s", false},
            {"drho_ds", Q::density, Q::entropy, "slope of rho at constant p", false},
        },
        ps_row};
    return g;
}

} // namespace hydrix::cli
