// The state at (p, tc) with its phase, entropy and the derived properties
// (hydrix_state_at_pt) on the liquid and steam state sets, against the whole
// states it extends; and the (p, s) state at the entropies of those sets.
#include "harness.h"
#include "hydrix_ext.h"

#include <vector>

namespace hydrix::bench {
namespace {

template <int Slopes> std::int32_t run_pt(const StateSet& set, int cycles) {
    hydrix_pt_state out;
    std::int32_t status = 0;
    sweep(set, cycles,
          [&](const State& s) { status |= hydrix_state_at_pt(s.p, s.tc, Slopes, &out); });
    keep(out);
    return status;
}
template <int Slopes> std::int32_t run_pt_liquid(int cycles) {
    return run_pt<Slopes>(liquid_states(), cycles);
}
template <int Slopes> std::int32_t run_pt_steam(int cycles) {
    return run_pt<Slopes>(steam_states(), cycles);
}

// The entropies of a set's states, for (p, s) states at its pressures.
std::vector<double> entropies(const StateSet& set) {
    std::vector<double> s(set.size());
    for (std::size_t i = 0; i < set.size(); ++i) {
        hydrix_pt_state t;
        hydrix_state_at_pt(set[i].p, set[i].tc, 0, &t);
        s[i] = t.thermo.s;
    }
    return s;
}

template <int Slopes>
std::int32_t run_ps(const StateSet& set, const std::vector<double>& s, int cycles) {
    hydrix_ps_state out;
    std::int32_t status = 0;
    for (int c = 0; c < cycles; ++c) {
        for (std::size_t i = 0; i < set.size(); ++i) {
            status |= hydrix_state_at_ps(set[i].p, s[i], Slopes, &out);
        }
        keep(out);
    }
    return status;
}
template <int Slopes> std::int32_t run_ps_liquid(int cycles) {
    static const std::vector<double> s = entropies(liquid_states());
    return run_ps<Slopes>(liquid_states(), s, cycles);
}
template <int Slopes> std::int32_t run_ps_steam(int cycles) {
    static const std::vector<double> s = entropies(steam_states());
    return run_ps<Slopes>(steam_states(), s, cycles);
}

// Timed only: not in the committed instruction counts.
const Register registered{
    {"hydrix_state_at_pt", 0, "liquid", 0.0, run_pt_liquid<0>, states_per_set, false},
    {"hydrix_state_at_pt", 1, "liquid", 0.0, run_pt_liquid<1>, states_per_set, false},
    {"hydrix_state_at_pt", 0, "steam", 0.0, run_pt_steam<0>, states_per_set, false},
    {"hydrix_state_at_pt", 1, "steam", 0.0, run_pt_steam<1>, states_per_set, false},
    {"hydrix_state_at_ps", 1, "liquid", 0.0, run_ps_liquid<1>, states_per_set, false},
    {"hydrix_state_at_ps", 1, "steam", 0.0, run_ps_steam<1>, states_per_set, false},
};

} // namespace
} // namespace hydrix::bench
