// Steam tables: the saturation temperature at a pressure (log-uniform over
// psat(0 °C) to psat(350 °C)), the saturated phases there, and the (p, h)
// state of the liquid, steam and two-phase state sets (h from the enthalpy
// procedures at the liquid and steam states, the mixtures at qualities
// spread over 0 to 1).
#include "harness.h"
#include "hydrix_ext.h"

namespace hydrix::bench {
namespace {

// Saturation line by pressure over the whole range of the saturated phases.
const StateSet& line_pressures() {
    static const StateSet set = make_set(6, 0.0, 0.0, [](State& s, Random& r) {
        s.p = r.log_uniform(psat_pa(0.0), psat_pa(350.0));
    });
    return set;
}

std::int32_t run_saturation_temperature(int cycles) {
    double tc = 0.0, dtc_dp = 0.0;
    std::int32_t status = 0;
    sweep(line_pressures(), cycles,
          [&](const State& s) { status |= hydrix_saturation_temperature(s.p, &tc, &dtc_dp); });
    keep(tc);
    keep(dtc_dp);
    return status;
}

template <int Slopes> std::int32_t run_saturated_at_pressure(int cycles) {
    hydrix_saturated out;
    std::int32_t status = 0;
    sweep(line_pressures(), cycles,
          [&](const State& s) { status |= hydrix_saturated_at_pressure(s.p, Slopes, &out); });
    keep(out);
    return status;
}

// (p, h) states: p in State::p, h in State::tc's place.
StateSet with_enthalpy(const StateSet& set, bool liquid) {
    StateSet out = set;
    for (State& s : out) {
        double h = 0.0, unused = 0.0;
        std::int32_t ierr = 0;
        if (liquid) {
            enlqh2o(&h, &unused, &unused, 0, &s.p, &s.tc, &ierr);
        } else {
            envph2o(&h, &unused, &unused, 0, &s.p, &s.tc);
        }
        s.tc = h;
    }
    return out;
}

const StateSet& liquid_ph() {
    static const StateSet set = with_enthalpy(liquid_states(), true);
    return set;
}
const StateSet& steam_ph() {
    static const StateSet set = with_enthalpy(steam_states(), false);
    return set;
}
// Mixtures: tc 1 to 349 °C on the line, the quality uniform on 0 to 1 (held
// in wtpct while the set is made).
const StateSet& two_phase_ph() {
    static const StateSet set = [] {
        StateSet out = make_set(7, 1.0, 349.0, [](State& s, Random& r) { s.wtpct = r.uniform(); });
        for (State& s : out) {
            hydrix_saturated sat;
            hydrix_saturated_at_temperature(s.tc, 0, &sat);
            s.p = sat.p;
            s.tc = sat.h_l + s.wtpct * sat.h_lv;
        }
        return out;
    }();
    return set;
}

template <int Slopes> std::int32_t run_ph(const StateSet& set, int cycles) {
    hydrix_ph_state out;
    std::int32_t status = 0;
    sweep(set, cycles,
          [&](const State& s) { status |= hydrix_state_at_ph(s.p, s.tc, Slopes, &out); });
    keep(out);
    return status;
}
template <int Slopes> std::int32_t run_ph_liquid(int cycles) {
    return run_ph<Slopes>(liquid_ph(), cycles);
}
template <int Slopes> std::int32_t run_ph_steam(int cycles) {
    return run_ph<Slopes>(steam_ph(), cycles);
}
template <int Slopes> std::int32_t run_ph_two_phase(int cycles) {
    return run_ph<Slopes>(two_phase_ph(), cycles);
}

const Register registered{
    {"hydrix_saturation_temperature", -1, "", 4.0, run_saturation_temperature},
    {"hydrix_saturated_at_pressure", 0, "", 0.0, run_saturated_at_pressure<0>},
    {"hydrix_saturated_at_pressure", 1, "", 0.0, run_saturated_at_pressure<1>},
    {"hydrix_state_at_ph", 0, "liquid", 40.0, run_ph_liquid<0>},
    {"hydrix_state_at_ph", 1, "liquid", 40.0, run_ph_liquid<1>},
    {"hydrix_state_at_ph", 0, "steam", 40.0, run_ph_steam<0>},
    {"hydrix_state_at_ph", 1, "steam", 40.0, run_ph_steam<1>},
    {"hydrix_state_at_ph", 0, "two-phase", 0.0, run_ph_two_phase<0>},
    {"hydrix_state_at_ph", 1, "two-phase", 0.0, run_ph_two_phase<1>},
};

} // namespace
} // namespace hydrix::bench
