// Superheated steam, IFC-67 sub-region 2: density and enthalpy with and
// without slopes, compressibility, the two viscosities; 100 to 800 °C on the
// vapour side (both branches of the viscosity correlation).
#include "harness.h"

namespace hydrix::bench {
namespace {

// Deriv is a template argument so that each flag value yields a separate function taking just the
// cycle count, the form the table below stores. The slope addresses are passed even when Deriv is
// 0.
template <int Deriv> std::int32_t run_dyvph2o(int cycles) {
    double rho = 0.0, drhodp = 0.0, drhodt = 0.0;
    sweep(steam_states(), cycles,
          [&](const State& s) { dyvph2o(&rho, &drhodp, &drhodt, Deriv, &s.p, &s.tc); });
    keep(rho);
    // The call has no error argument, unlike dylqh2o in the liquid, so there is no status to
    // gather and 0 says nothing about the states.
    return 0;
}

template <int Deriv> std::int32_t run_envph2o(int cycles) {
    double h = 0.0, dhdp = 0.0, dhdt = 0.0;
    sweep(steam_states(), cycles,
          [&](const State& s) { envph2o(&h, &dhdp, &dhdt, Deriv, &s.p, &s.tc); });
    keep(h);
    return 0;
}

// Takes no derivative flag, hence a plain function and -1 in its row.
std::int32_t run_compvph2o(int cycles) {
    double kappa = 0.0;
    sweep(steam_states(), cycles, [&](const State& s) { compvph2o(&kappa, &s.p, &s.tc); });
    keep(kappa);
    return 0;
}

template <int Deriv> std::int32_t run_vdivph2o(int cycles) {
    double mu = 0.0, dmudp = 0.0, dmudt = 0.0;
    sweep(steam_states(), cycles,
          [&](const State& s) { vdivph2o(&mu, &dmudp, &dmudt, Deriv, &s.p, &s.tc); });
    keep(mu);
    return 0;
}

std::int32_t run_vkivph2o(int cycles) {
    double nu = 0.0;
    sweep(steam_states(), cycles, [&](const State& s) { vkivph2o(&nu, &s.p, &s.tc); });
    keep(nu);
    return 0;
}

// The second column must agree by hand with the template argument: 0 pairs with <0>, 1 with <1>.
// The fourth is the budget, here 4 higher with slopes, as 6 against 10 for dyvph2o.
const Register registered{
    {"dyvph2o", 0, "", 6.0, run_dyvph2o<0>},    {"dyvph2o", 1, "", 10.0, run_dyvph2o<1>},
    {"envph2o", 0, "", 6.0, run_envph2o<0>},    {"envph2o", 1, "", 10.0, run_envph2o<1>},
    {"compvph2o", -1, "", 10.0, run_compvph2o}, {"vdivph2o", 0, "", 7.0, run_vdivph2o<0>},
    {"vdivph2o", 1, "", 11.0, run_vdivph2o<1>}, {"vkivph2o", -1, "", 13.0, run_vkivph2o},
};

} // namespace
} // namespace hydrix::bench
