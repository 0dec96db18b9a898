// Shared pieces of the benchmark suite and the instruction-count check: the
// state sets a simulator would sweep, and the table of cases, one per export
// and derivative request. Each module's *_bench.cpp registers its cases here;
// bench_main.cpp times them against std::exp, icount/icount_driver.cpp runs
// them under callgrind. Nothing here depends on the timing library.
#ifndef HYDRIX_BENCH_HARNESS_H
#define HYDRIX_BENCH_HARNESS_H

#include "hydrix.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace hydrix::bench {

// One state of a sweep: pressure (Pa), temperature (°C), salt (weight percent).
struct State {
    double p = 0.0;
    double tc = 0.0;
    double wtpct = 0.0;
};
using StateSet = std::vector<State>;

constexpr std::size_t states_per_set = 64;
// One pass of a chunk is this many sweeps over a set: 1024 calls, long
// enough for the two clock reads to vanish, short enough that export and
// std::exp see the same clock speed.
constexpr int cycles_per_chunk = 16;

// splitmix64: a fixed, library-independent random sequence, so every build
// and the committed instruction counts see the same states in the same order.
class Random {
  public:
    explicit Random(std::uint64_t seed) : s_(seed) {}
    std::uint64_t next() {
        std::uint64_t z = (s_ += 0x9e3779b97f4a7c15ULL);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
        return z ^ (z >> 31);
    }
    // Uniform on [0, 1).
    double uniform() { return static_cast<double>(next() >> 11) * 0x1.0p-53; }
    double uniform(double lo, double hi) { return lo + (hi - lo) * uniform(); }
    // Log-uniform on [lo, hi), lo > 0.
    double log_uniform(double lo, double hi) {
        return lo * std::exp(std::log(hi / lo) * uniform());
    }
    // Fisher-Yates with this generator.
    template <class T> void shuffle(std::vector<T>& v) {
        for (std::size_t i = v.size(); i > 1; --i) {
            const std::size_t j = static_cast<std::size_t>(next() % i);
            std::swap(v[i - 1], v[j]);
        }
    }

  private:
    std::uint64_t s_;
};

// Temperatures stratified over [lo, hi] (one per 1/64 of the span, so the
// whole range is covered), then shuffled.
template <class Fill> StateSet make_set(std::uint64_t seed, double tc_lo, double tc_hi, Fill fill) {
    Random rng(seed);
    StateSet set(states_per_set);
    for (std::size_t i = 0; i < set.size(); ++i) {
        const double u = (static_cast<double>(i) + rng.uniform()) / static_cast<double>(set.size());
        set[i].tc = tc_lo + (tc_hi - tc_lo) * u;
        fill(set[i], rng);
    }
    rng.shuffle(set);
    return set;
}

inline double psat_pa(double tc) {
    double psat = 0.0, unused = 0.0;
    saprh2o(&psat, &unused, 0, &tc);
    return psat;
}

// Saturation line: 0.01 to 370 °C.
inline const StateSet& saturation_temperatures() {
    static const StateSet set = make_set(1, 0.01, 370.0, [](State&, Random&) {});
    return set;
}

// Saturation line by pressure: 50 kPa to 22 MPa, log-uniform.
inline const StateSet& saturation_pressures() {
    static const StateSet set =
        make_set(2, 0.0, 0.0, [](State& s, Random& r) { s.p = r.log_uniform(5.0e4, 2.2e7); });
    return set;
}

// One standard atmosphere, every state alike.
inline const StateSet& one_atmosphere() {
    static const StateSet set(states_per_set, State{101325.0, 0.0, 0.0});
    return set;
}

// Compressed liquid: 5 to 340 °C, pressure log-uniform from 5 % above the
// saturation pressure (at least 0.1 MPa) to 50 MPa.
inline const StateSet& liquid_states() {
    static const StateSet set = make_set(3, 5.0, 340.0, [](State& s, Random& r) {
        s.p = r.log_uniform(std::max(1.05 * psat_pa(s.tc), 1.0e5), 5.0e7);
    });
    return set;
}

// Superheated steam: 100 to 800 °C, pressure log-uniform over a decade (or
// from 10 kPa) up to 95 % of the vapour-side limit: the saturation pressure to
// 350 °C, above it the IFC-67 boundary beta_L(theta) with sub-region 3, capped
// at 25 MPa.
inline const StateSet& steam_states() {
    static const StateSet set = make_set(4, 100.0, 800.0, [](State& s, Random& r) {
        const double theta = (s.tc + 273.15) / 647.3;
        const double beta_L = 15.74373327 + theta * (-34.17061978 + theta * 19.31380707);
        const double limit = s.tc <= 350.0 ? psat_pa(s.tc) : 22120000.0 * beta_L;
        const double pmax = 0.95 * std::min(limit, 2.5e7);
        s.p = r.log_uniform(std::min(1.0e4, 0.1 * pmax), pmax);
    });
    return set;
}

// Brine: 75 to 325 °C, 0 to 25 weight percent NaCl, pressure as for the liquid.
inline const StateSet& brine_states() {
    static const StateSet set = make_set(5, 75.0, 325.0, [](State& s, Random& r) {
        s.wtpct = r.uniform(0.0, 25.0);
        s.p = r.log_uniform(std::max(1.05 * psat_pa(s.tc), 1.0e5), 5.0e7);
    });
    return set;
}

// Arguments of the reference std::exp calls: as many as a state set, spread
// over the range the saturation line and sub-region 2 hand to exp.
inline const std::vector<double>& exp_arguments() {
    static const std::vector<double> args = [] {
        Random rng(6);
        std::vector<double> a(states_per_set);
        for (double& x : a) {
            x = rng.uniform(-12.0, 1.0);
        }
        return a;
    }();
    return args;
}

// Keeps a value the optimiser would otherwise discard: the asm may read it.
template <class T> inline void keep(const T& value) {
    asm volatile("" : : "r,m"(value) : "memory");
}

// One timed case: an export, its derivative request (-1: it has none) and its
// budget in exp-units (0: none, shown for information). `run` makes `cycles`
// sweeps over the case's state set, each call independent of the last, and
// returns the OR of the statuses the calls left (0 when every state passed).
struct Case {
    std::string exported;
    int flag = -1;
    std::string variant; // a second state set for the same export, e.g. "sweep"
    double budget = 0.0;
    std::int32_t (*run)(int cycles) = nullptr;
    std::size_t states = states_per_set;
    // Counted by the instruction-count check. Not a case that calls one export
    // from inside another: callgrind's collection toggles off in the inner one.
    bool counted = true;

    // "dylqh2o/deriv:1", "sateh2o/sweep": the name in both tools' output and
    // in the committed count table.
    std::string id() const {
        std::string s = exported;
        if (flag >= 0) {
            s += "/deriv:" + std::to_string(flag);
        }
        if (!variant.empty()) {
            s += "/" + variant;
        }
        return s;
    }
};

inline std::vector<Case>& cases() {
    static std::vector<Case> all;
    return all;
}

// Lines printed under the table (what a module found out about this machine,
// e.g. which path the array calls take).
inline std::vector<std::string>& notes() {
    static std::vector<std::string> all;
    return all;
}

// The exports in the order of the budget table, then the whole-state and
// array calls.
inline int export_rank(const std::string& name) {
    static const char* const order[] = {"saprh2o",
                                        "sateh2o",
                                        "surftenh2o",
                                        "dylqh2o",
                                        "enlqh2o",
                                        "complqh2o",
                                        "vdilqh2o",
                                        "vkilqh2o",
                                        "dyvph2o",
                                        "envph2o",
                                        "compvph2o",
                                        "vdivph2o",
                                        "vkivph2o",
                                        "saprbrinehaas1976",
                                        "dylqbrinehaas1970",
                                        "hydrix_liquid_state",
                                        "hydrix_liquid_state_array",
                                        "dylqh2o+enlqh2o+vdilqh2o",
                                        "hydrix_steam_state",
                                        "hydrix_steam_state_array",
                                        "hydrix_saturation_temperature",
                                        "hydrix_saturated_at_pressure",
                                        "hydrix_state_at_ph"};
    for (int i = 0; i < static_cast<int>(sizeof order / sizeof order[0]); ++i) {
        if (name == order[i]) {
            return i;
        }
    }
    return 99;
}

// Cases sorted as the budget table lists them.
inline std::vector<Case> sorted_cases() {
    std::vector<Case> v = cases();
    std::stable_sort(v.begin(), v.end(), [](const Case& a, const Case& b) {
        const int ra = export_rank(a.exported), rb = export_rank(b.exported);
        if (ra != rb) {
            return ra < rb;
        }
        if (a.variant != b.variant) {
            return a.variant < b.variant;
        }
        return a.flag < b.flag;
    });
    return v;
}

// A module file registers its cases at start-up: static Register r{{...}}.
struct Register {
    explicit Register(std::initializer_list<Case> list) {
        for (const Case& c : list) {
            cases().push_back(c);
        }
    }
};

// `cycles` sweeps over `set`, one call of f per state.
template <class F> inline void sweep(const StateSet& set, int cycles, F f) {
    for (int c = 0; c < cycles; ++c) {
        for (const State& s : set) {
            f(s);
        }
    }
}

} // namespace hydrix::bench

#endif
