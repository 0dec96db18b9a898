// Whole states and arrays of them: hydrix_liquid_state and hydrix_steam_state
// with and without slopes on the liquid and steam state sets, the same sets
// in one array call each (figures per state), and for comparison the three
// procedures a simulator cell calls at one liquid state.
#include "harness.h"
#include "hydrix_ext.h"

namespace hydrix::bench {
namespace {

template <int Slopes> std::int32_t run_liquid_state(int cycles) {
    hydrix_properties out;
    std::int32_t status = 0;
    sweep(liquid_states(), cycles,
          [&](const State& s) { status |= hydrix_liquid_state(s.p, s.tc, Slopes, &out); });
    keep(out);
    return status;
}

template <int Slopes> std::int32_t run_steam_state(int cycles) {
    hydrix_properties out;
    std::int32_t status = 0;
    sweep(steam_states(), cycles,
          [&](const State& s) { status |= hydrix_steam_state(s.p, s.tc, Slopes, &out); });
    keep(out);
    return status;
}

// The pressures and temperatures of a state set as the two input arrays of
// an array call.
struct Columns {
    double p[states_per_set];
    double tc[states_per_set];
    explicit Columns(const StateSet& set) {
        for (std::size_t i = 0; i < states_per_set; ++i) {
            p[i] = set[i].p;
            tc[i] = set[i].tc;
        }
    }
};

using ArrayCall = size_t (*)(size_t, const double*, const double*, int32_t, hydrix_properties*,
                             int32_t*);

template <int Slopes> std::int32_t run_array(ArrayCall call, const Columns& in, int cycles) {
    static hydrix_properties out[states_per_set];
    static std::int32_t status[states_per_set];
    std::size_t refused = 0;
    for (int c = 0; c < cycles; ++c) {
        refused += call(states_per_set, in.p, in.tc, Slopes, out, status);
        keep(out);
    }
    return refused != 0 ? 2 : 0;
}

template <int Slopes> std::int32_t run_liquid_array(int cycles) {
    static const Columns in(liquid_states());
    return run_array<Slopes>(hydrix_liquid_state_array, in, cycles);
}

template <int Slopes> std::int32_t run_steam_array(int cycles) {
    static const Columns in(steam_states());
    return run_array<Slopes>(hydrix_steam_state_array, in, cycles);
}

// Density, enthalpy and viscosity at one liquid state by three procedure calls.
std::int32_t run_liquid_cell(int cycles) {
    double rho = 0.0, h = 0.0, mu = 0.0, unused = 0.0;
    std::int32_t ierr = 0;
    sweep(liquid_states(), cycles, [&](const State& s) {
        dylqh2o(&rho, &unused, &unused, 0, &s.p, &s.tc, &ierr);
        enlqh2o(&h, &unused, &unused, 0, &s.p, &s.tc, &ierr);
        vdilqh2o(&mu, &unused, &unused, 0, &s.p, &s.tc);
    });
    keep(rho);
    keep(h);
    keep(mu);
    return ierr;
}

// The array budgets are a third of the scalar whole state's.
const Register registered{
    {"hydrix_liquid_state", 0, "", 11.0, run_liquid_state<0>},
    {"hydrix_liquid_state", 1, "", 16.0, run_liquid_state<1>},
    {"hydrix_steam_state", 0, "", 9.0, run_steam_state<0>},
    {"hydrix_steam_state", 1, "", 14.0, run_steam_state<1>},
    {"hydrix_liquid_state_array", 0, "", 11.0 / 3.0, run_liquid_array<0>},
    {"hydrix_liquid_state_array", 1, "", 16.0 / 3.0, run_liquid_array<1>},
    {"hydrix_steam_state_array", 0, "", 9.0 / 3.0, run_steam_array<0>},
    {"hydrix_steam_state_array", 1, "", 14.0 / 3.0, run_steam_array<1>},
    {"dylqh2o+enlqh2o+vdilqh2o", -1, "", 0.0, run_liquid_cell},
};

} // namespace
} // namespace hydrix::bench
