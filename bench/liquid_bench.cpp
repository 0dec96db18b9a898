// Compressed liquid, IFC-67 sub-region 1: density and enthalpy with and
// without slopes, compressibility, the two viscosities; 5 to 340 °C up to
// 50 MPa, every state above the saturation pressure.
#include "harness.h"

namespace hydrix::bench {
namespace {

// The liquid exports write only 2 to ierr: preset once, test after the sweep.
template <int Deriv> std::int32_t run_dylqh2o(int cycles) {
    double rho = 0.0, drhodp = 0.0, drhodt = 0.0;
    std::int32_t ierr = 0;
    sweep(liquid_states(), cycles,
          [&](const State& s) { dylqh2o(&rho, &drhodp, &drhodt, Deriv, &s.p, &s.tc, &ierr); });
    keep(rho);
    return ierr;
}

template <int Deriv> std::int32_t run_enlqh2o(int cycles) {
    double h = 0.0, dhdp = 0.0, dhdt = 0.0;
    std::int32_t ierr = 0;
    sweep(liquid_states(), cycles,
          [&](const State& s) { enlqh2o(&h, &dhdp, &dhdt, Deriv, &s.p, &s.tc, &ierr); });
    keep(h);
    return ierr;
}

std::int32_t run_complqh2o(int cycles) {
    double kappa = 0.0;
    std::int32_t ierr = 0;
    sweep(liquid_states(), cycles, [&](const State& s) { complqh2o(&kappa, &s.p, &s.tc, &ierr); });
    keep(kappa);
    return ierr;
}

template <int Deriv> std::int32_t run_vdilqh2o(int cycles) {
    double mu = 0.0, dmudp = 0.0, dmudt = 0.0;
    sweep(liquid_states(), cycles,
          [&](const State& s) { vdilqh2o(&mu, &dmudp, &dmudt, Deriv, &s.p, &s.tc); });
    keep(mu);
    return 0;
}

std::int32_t run_vkilqh2o(int cycles) {
    double nu = 0.0;
    std::int32_t ierr = 0;
    sweep(liquid_states(), cycles, [&](const State& s) { vkilqh2o(&nu, &s.p, &s.tc, &ierr); });
    keep(nu);
    return ierr;
}

const Register registered{
    {"dylqh2o", 0, "", 7.0, run_dylqh2o<0>},   {"dylqh2o", 1, "", 10.0, run_dylqh2o<1>},
    {"enlqh2o", 0, "", 7.0, run_enlqh2o<0>},   {"enlqh2o", 1, "", 10.0, run_enlqh2o<1>},
    {"complqh2o", -1, "", 9.0, run_complqh2o}, {"vdilqh2o", 0, "", 5.0, run_vdilqh2o<0>},
    {"vdilqh2o", 1, "", 6.0, run_vdilqh2o<1>}, {"vkilqh2o", -1, "", 11.0, run_vkilqh2o},
};

} // namespace
} // namespace hydrix::bench
