// Saturation line: saprh2o with and without its slope, sateh2o from the
// built-in start estimate (at one atmosphere, and swept over 50 kPa to
// 22 MPa), surftenh2o.
#include "harness.h"

namespace hydrix::bench {
namespace {

template <int Deriv> std::int32_t run_saprh2o(int cycles) {
    double psat = 0.0, dpsatdt = 0.0;
    sweep(saturation_temperatures(), cycles,
          [&](const State& s) { saprh2o(&psat, &dpsatdt, Deriv, &s.tc); });
    keep(psat);
    return 0;
}

// tguess 0 selects the built-in estimate 4606/(24.02 - ln p) - 273.15.
std::int32_t sateh2o_over(const StateSet& set, int cycles) {
    const double tguess = 0.0;
    double tsat = 0.0, dtsatdp = 0.0;
    std::int32_t ierr = 0, any = 0;
    sweep(set, cycles, [&](const State& s) {
        sateh2o(&tsat, &dtsatdp, &s.p, &tguess, &ierr);
        any |= ierr;
    });
    keep(tsat);
    return any;
}

std::int32_t run_sateh2o(int cycles) {
    return sateh2o_over(one_atmosphere(), cycles);
}
std::int32_t run_sateh2o_sweep(int cycles) {
    return sateh2o_over(saturation_pressures(), cycles);
}

std::int32_t run_surftenh2o(int cycles) {
    double sigma = 0.0;
    sweep(saturation_temperatures(), cycles, [&](const State& s) { surftenh2o(&sigma, &s.tc); });
    keep(sigma);
    return 0;
}

const Register registered{
    {"saprh2o", 0, "", 2.5, run_saprh2o<0>},     {"saprh2o", 1, "", 3.0, run_saprh2o<1>},
    {"sateh2o", -1, "", 20.0, run_sateh2o},      {"sateh2o", -1, "sweep", 0.0, run_sateh2o_sweep},
    {"surftenh2o", -1, "", 3.0, run_surftenh2o},
};

} // namespace
} // namespace hydrix::bench
