// Whole states and arrays of them: hydrix_liquid_state and hydrix_steam_state
// with and without slopes on the liquid and steam state sets, the same sets
// in one array call each (figures per state), and for comparison the three
// procedures a simulator cell calls at one liquid state.
#include "harness.h"
#include "hydrix_ext.h"

#if HYDRIX_BATCH_AVX2
#include "batch/batch.h"
#endif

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

#if HYDRIX_BATCH_AVX2
// Each way of computing the state arrays called directly (from a static copy
// of the array code linked into the benchmark), beside the dispatching export
// above, so that AVX-512, AVX2 and the scalar loop are compared in one run.
// Only the ways this processor can run are registered.
using Way = std::size_t (*)(std::size_t, const double*, const double*, bool, hydrix_properties*,
                            std::int32_t*) noexcept;

template <int Slopes, Way way, bool Liquid> std::int32_t run_way(int cycles) {
    static const Columns in(Liquid ? liquid_states() : steam_states());
    static hydrix_properties out[states_per_set];
    static std::int32_t status[states_per_set];
    std::size_t refused = 0;
    for (int c = 0; c < cycles; ++c) {
        refused += way(states_per_set, in.p, in.tc, Slopes != 0, out, status);
        keep(out);
    }
    return refused != 0 ? 2 : 0;
}

template <Way liquid, Way steam> void add_way(std::vector<Case>& list, const char* name) {
    list.push_back({"hydrix_liquid_state_array", 0, name, 0.0, run_way<0, liquid, true>,
                    states_per_set, false});
    list.push_back({"hydrix_liquid_state_array", 1, name, 0.0, run_way<1, liquid, true>,
                    states_per_set, false});
    list.push_back({"hydrix_steam_state_array", 0, name, 0.0, run_way<0, steam, false>,
                    states_per_set, false});
    list.push_back({"hydrix_steam_state_array", 1, name, 0.0, run_way<1, steam, false>,
                    states_per_set, false});
}

// The export takes the first of them that is registered; the table's notes
// say which.
const bool ways_registered = [] {
    std::vector<Case> list;
    const char* path = "the scalar loop";
    if (hydrix::avx512_available()) {
        add_way<hydrix::liquid_state_array_avx512, hydrix::steam_state_array_avx512>(list,
                                                                                     "avx512");
        path = "the AVX-512 blocks (rows avx512)";
    }
    if (hydrix::avx2_available()) {
        add_way<hydrix::liquid_state_array_avx2, hydrix::steam_state_array_avx2>(list, "avx2");
        if (!hydrix::avx512_available()) {
            path = "the AVX2 blocks (rows avx2)";
        }
    }
    add_way<hydrix::liquid_state_array_scalar, hydrix::steam_state_array_scalar>(list, "scalar");
    notes().push_back(std::string("hydrix_liquid_state_array and hydrix_steam_state_array run ") +
                      path + " on this processor.");
    for (const Case& c : list) {
        cases().push_back(c);
    }
    return true;
}();
#endif

// hydrix_procedure_array over a whole state set in one call: the saturation
// line, the surface tension and the brine, figures per element.
template <int Procedure, int Inputs, int Outputs, int Layout = Inputs - 1>
std::int32_t run_procedure(const StateSet& set, int deriv, int cycles) {
    static double in[3][states_per_set];
    static double out[3][states_per_set];
    static std::int32_t status[states_per_set];
    for (std::size_t i = 0; i < states_per_set; ++i) {
        const State& s = set[i];
        // Inputs in the procedure's order: (tc), (p, tguess), (wtpct, p, tc),
        // (wtpct, tc).
        const double row[5][3] = {
            {s.tc, 0, 0}, {s.p, 0.0, 0}, {s.wtpct, s.p, s.tc}, {s.wtpct, s.tc, 0}, {s.p, s.tc, 0}};
        for (int k = 0; k < Inputs; ++k) {
            in[k][i] = row[Layout][k];
        }
    }
    const double* inputs[3] = {in[0], in[1], in[2]};
    double* outputs[3] = {out[0], out[1], out[2]};
    std::size_t refused = 0;
    for (int c = 0; c < cycles; ++c) {
        refused +=
            hydrix_procedure_array(Procedure, states_per_set, deriv, inputs, outputs, status);
        keep(out);
    }
    static_assert(Outputs <= 3, "three output arrays");
    return refused != 0 ? 2 : 0;
}

template <int Deriv> std::int32_t run_saprh2o_array(int cycles) {
    return run_procedure<HYDRIX_SAPRH2O, 1, 2>(saturation_temperatures(), Deriv, cycles);
}
std::int32_t run_sateh2o_array(int cycles) {
    return run_procedure<HYDRIX_SATEH2O, 2, 2>(one_atmosphere(), 0, cycles);
}
std::int32_t run_sateh2o_array_sweep(int cycles) {
    return run_procedure<HYDRIX_SATEH2O, 2, 2>(saturation_pressures(), 0, cycles);
}
template <int Procedure, int Deriv> std::int32_t run_liquid_procedure_array(int cycles) {
    return run_procedure<Procedure, 2, 3, 4>(liquid_states(), Deriv, cycles);
}
template <int Procedure, int Deriv> std::int32_t run_steam_procedure_array(int cycles) {
    return run_procedure<Procedure, 2, 3, 4>(steam_states(), Deriv, cycles);
}
std::int32_t run_brine_vapour_array(int cycles) {
    return run_procedure<HYDRIX_SAPRBRINEHAAS1976, 2, 1, 3>(brine_states(), 0, cycles);
}
std::int32_t run_brine_array(int cycles) {
    return run_procedure<HYDRIX_DYLQBRINEHAAS1970, 3, 1>(brine_states(), 0, cycles);
}

// The cell of a simulator over a whole state set by three procedure arrays,
// each over every state (density, enthalpy, viscosity: dylqh2o, enlqh2o,
// vdilqh2o in the liquid, dyvph2o, envph2o, vdivph2o in steam), figures per
// state: against the whole-state array of the same set.
template <int Deriv>
std::int32_t run_cell_arrays(const StateSet& set, const std::int32_t (&procedures)[3], int cycles) {
    static double p[states_per_set], tc[states_per_set];
    static double out[3][3][states_per_set];
    static std::int32_t status[states_per_set];
    for (std::size_t i = 0; i < states_per_set; ++i) {
        p[i] = set[i].p;
        tc[i] = set[i].tc;
    }
    const double* inputs[2] = {p, tc};
    std::size_t refused = 0;
    for (int c = 0; c < cycles; ++c) {
        for (int k = 0; k < 3; ++k) {
            double* outputs[3] = {out[k][0], out[k][1], out[k][2]};
            refused += hydrix_procedure_array(procedures[k], states_per_set, Deriv, inputs, outputs,
                                              status);
        }
        keep(out);
    }
    return refused != 0 ? 2 : 0;
}

template <int Deriv> std::int32_t run_liquid_cell_arrays(int cycles) {
    static const std::int32_t cell[3] = {HYDRIX_DYLQH2O, HYDRIX_ENLQH2O, HYDRIX_VDILQH2O};
    return run_cell_arrays<Deriv>(liquid_states(), cell, cycles);
}
template <int Deriv> std::int32_t run_steam_cell_arrays(int cycles) {
    static const std::int32_t cell[3] = {HYDRIX_DYVPH2O, HYDRIX_ENVPH2O, HYDRIX_VDIVPH2O};
    return run_cell_arrays<Deriv>(steam_states(), cell, cycles);
}
std::int32_t run_surftenh2o_array(int cycles) {
    return run_procedure<HYDRIX_SURFTENH2O, 1, 1>(saturation_temperatures(), 0, cycles);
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

// The whole-state budgets are those of the second speed round; the array
// budgets are the third round's goals per state on a processor with AVX-512
// (with AVX2 alone the arrays take about 1.6 times as long).
const Register registered{
    {"hydrix_liquid_state", 0, "", 13.0, run_liquid_state<0>},
    {"hydrix_liquid_state", 1, "", 18.0, run_liquid_state<1>},
    {"hydrix_steam_state", 0, "", 10.0, run_steam_state<0>},
    {"hydrix_steam_state", 1, "", 15.0, run_steam_state<1>},
    {"hydrix_liquid_state_array", 0, "", 2.5, run_liquid_array<0>},
    {"hydrix_liquid_state_array", 1, "", 4.0, run_liquid_array<1>},
    {"hydrix_steam_state_array", 0, "", 2.2, run_steam_array<0>},
    {"hydrix_steam_state_array", 1, "", 3.5, run_steam_array<1>},
    {"dylqh2o+enlqh2o+vdilqh2o", -1, "", 0.0, run_liquid_cell},
    {"hydrix_procedure_array", 0, "saprh2o", 0.0, run_saprh2o_array<0>},
    {"hydrix_procedure_array", 1, "saprh2o", 0.0, run_saprh2o_array<1>},
    {"hydrix_procedure_array", -1, "sateh2o-1atm", 0.0, run_sateh2o_array},
    {"hydrix_procedure_array", -1, "sateh2o-sweep", 0.0, run_sateh2o_array_sweep},
    {"hydrix_procedure_array", -1, "dylqbrinehaas1970", 0.0, run_brine_array, states_per_set,
     false},
    {"hydrix_procedure_array", 0, "liquid-cell", 0.0, run_liquid_cell_arrays<0>},
    {"hydrix_procedure_array", 1, "liquid-cell", 0.0, run_liquid_cell_arrays<1>},
    {"hydrix_procedure_array", 0, "steam-cell", 0.0, run_steam_cell_arrays<0>},
    {"hydrix_procedure_array", 1, "steam-cell", 0.0, run_steam_cell_arrays<1>},
    {"hydrix_procedure_array", -1, "surftenh2o", 0.0, run_surftenh2o_array},
    {"hydrix_procedure_array", 0, "dylqh2o", 0.0, run_liquid_procedure_array<HYDRIX_DYLQH2O, 0>},
    {"hydrix_procedure_array", 0, "enlqh2o", 0.0, run_liquid_procedure_array<HYDRIX_ENLQH2O, 0>},
    {"hydrix_procedure_array", 0, "vdilqh2o", 0.0, run_liquid_procedure_array<HYDRIX_VDILQH2O, 0>},
    {"hydrix_procedure_array", 1, "dylqh2o", 0.0, run_liquid_procedure_array<HYDRIX_DYLQH2O, 1>},
    {"hydrix_procedure_array", 1, "enlqh2o", 0.0, run_liquid_procedure_array<HYDRIX_ENLQH2O, 1>},
    {"hydrix_procedure_array", 1, "vdilqh2o", 0.0, run_liquid_procedure_array<HYDRIX_VDILQH2O, 1>},
    {"hydrix_procedure_array", 0, "dyvph2o", 0.0, run_steam_procedure_array<HYDRIX_DYVPH2O, 0>},
    {"hydrix_procedure_array", 0, "envph2o", 0.0, run_steam_procedure_array<HYDRIX_ENVPH2O, 0>},
    {"hydrix_procedure_array", 0, "vdivph2o", 0.0, run_steam_procedure_array<HYDRIX_VDIVPH2O, 0>},
    {"hydrix_procedure_array", 1, "dyvph2o", 0.0, run_steam_procedure_array<HYDRIX_DYVPH2O, 1>},
    {"hydrix_procedure_array", 1, "envph2o", 0.0, run_steam_procedure_array<HYDRIX_ENVPH2O, 1>},
    {"hydrix_procedure_array", 1, "vdivph2o", 0.0, run_steam_procedure_array<HYDRIX_VDIVPH2O, 1>},
    {"hydrix_procedure_array", -1, "saprbrinehaas1976", 0.0, run_brine_vapour_array, states_per_set,
     false},
};

} // namespace
} // namespace hydrix::bench
