// Steam tables: the saturation temperature at a pressure (log-uniform over
// psat(0 °C) to psat(350 °C)), the saturated phases there, and the (p, h)
// state of the liquid, steam and two-phase state sets (h from the enthalpy
// procedures at the liquid and steam states, the mixtures at qualities
// spread over 0 to 1).
#include "harness.h"
#include "hydrix_ext.h"

#if HYDRIX_BATCH_AVX2
#include "batch/batch.h"
#endif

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

// The (p, h) state sets as the two input arrays of one array call, figures
// per state.
struct PhColumns {
    double p[states_per_set];
    double h[states_per_set];
    explicit PhColumns(const StateSet& set) {
        for (std::size_t i = 0; i < states_per_set; ++i) {
            p[i] = set[i].p;
            h[i] = set[i].tc;
        }
    }
};

using PhArray = std::size_t (*)(std::size_t, const double*, const double*, bool, hydrix_ph_state*,
                                std::int32_t*);

template <int Slopes>
std::int32_t run_ph_array_with(PhArray call, const PhColumns& in, int cycles) {
    static hydrix_ph_state out[states_per_set];
    static std::int32_t status[states_per_set];
    std::size_t refused = 0;
    for (int c = 0; c < cycles; ++c) {
        refused += call(states_per_set, in.p, in.h, Slopes != 0, out, status);
        keep(out);
    }
    return refused != 0 ? 2 : 0;
}

std::size_t ph_export(std::size_t n, const double* p, const double* h, bool slopes,
                      hydrix_ph_state* out, std::int32_t* status) {
    return hydrix_state_at_ph_array(n, p, h, slopes ? 1 : 0, out, status);
}

enum class PhSet { liquid, steam, two_phase };

const PhColumns& ph_columns(PhSet set) {
    static const PhColumns liquid(liquid_ph()), steam(steam_ph()), two_phase(two_phase_ph());
    return set == PhSet::liquid ? liquid : set == PhSet::steam ? steam : two_phase;
}

template <int Slopes, PhSet Set> std::int32_t run_ph_array(int cycles) {
    return run_ph_array_with<Slopes>(ph_export, ph_columns(Set), cycles);
}

// The array's budget: 15 exp-units per state.
constexpr double ph_array_budget = 15.0;

const Register registered_arrays{
    {"hydrix_state_at_ph_array", 0, "liquid", ph_array_budget, run_ph_array<0, PhSet::liquid>,
     states_per_set, false},
    {"hydrix_state_at_ph_array", 1, "liquid", ph_array_budget, run_ph_array<1, PhSet::liquid>,
     states_per_set, false},
    {"hydrix_state_at_ph_array", 0, "steam", ph_array_budget, run_ph_array<0, PhSet::steam>,
     states_per_set, false},
    {"hydrix_state_at_ph_array", 1, "steam", ph_array_budget, run_ph_array<1, PhSet::steam>,
     states_per_set, false},
    {"hydrix_state_at_ph_array", 0, "two-phase", ph_array_budget, run_ph_array<0, PhSet::two_phase>,
     states_per_set, false},
    {"hydrix_state_at_ph_array", 1, "two-phase", ph_array_budget, run_ph_array<1, PhSet::two_phase>,
     states_per_set, false},
};

#if HYDRIX_BATCH_AVX2
// Each way of computing the array called directly (a static copy of the
// array code linked into the benchmark), so that AVX-512, AVX2 and the
// scalar loop are compared in one run; only the ways this processor can run.
template <int Slopes, PhArray way, PhSet Set> std::int32_t run_ph_way(int cycles) {
    return run_ph_array_with<Slopes>(way, ph_columns(Set), cycles);
}

template <PhArray way> void add_ph_way(const std::string& name) {
    const std::pair<const char*, int> sets[] = {{"liquid", 0}, {"steam", 1}, {"two-phase", 2}};
    std::int32_t (*runs[3][2])(int) = {
        {run_ph_way<0, way, PhSet::liquid>, run_ph_way<1, way, PhSet::liquid>},
        {run_ph_way<0, way, PhSet::steam>, run_ph_way<1, way, PhSet::steam>},
        {run_ph_way<0, way, PhSet::two_phase>, run_ph_way<1, way, PhSet::two_phase>}};
    for (const auto& [set, k] : sets) {
        for (int slopes = 0; slopes < 2; ++slopes) {
            cases().push_back({"hydrix_state_at_ph_array", slopes, std::string(set) + "-" + name,
                               ph_array_budget, runs[k][slopes], states_per_set, false});
        }
    }
}

std::size_t ph_avx512(std::size_t n, const double* p, const double* h, bool slopes,
                      hydrix_ph_state* out, std::int32_t* status) {
    return hydrix::state_at_ph_array_avx512(n, p, h, slopes, out, status);
}
std::size_t ph_avx2(std::size_t n, const double* p, const double* h, bool slopes,
                    hydrix_ph_state* out, std::int32_t* status) {
    return hydrix::state_at_ph_array_avx2(n, p, h, slopes, out, status);
}
std::size_t ph_scalar(std::size_t n, const double* p, const double* h, bool slopes,
                      hydrix_ph_state* out, std::int32_t* status) {
    return hydrix::state_at_ph_array_scalar(n, p, h, slopes, out, status);
}

const bool ph_ways_registered = [] {
    if (hydrix::avx512_available()) {
        add_ph_way<ph_avx512>("avx512");
    }
    if (hydrix::avx2_available()) {
        add_ph_way<ph_avx2>("avx2");
    }
    add_ph_way<ph_scalar>("scalar");
    return true;
}();
#endif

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
