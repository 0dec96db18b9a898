// Sodium-chloride brine: Haas (1976) vapour pressure and Haas (1970) density,
// 75 to 325 °C and 0 to 25 weight percent.
#include "harness.h"

namespace hydrix::bench {
namespace {

std::int32_t run_saprbrinehaas1976(int cycles) {
    double psat = 0.0;
    sweep(brine_states(), cycles,
          [&](const State& s) { saprbrinehaas1976(&s.wtpct, &psat, &s.tc); });
    keep(psat);
    return 0;
}

// dylqbrinehaas1970 writes its status on every call.
std::int32_t run_dylqbrinehaas1970(int cycles) {
    double rho = 0.0;
    std::int32_t ierr = 0, any = 0;
    sweep(brine_states(), cycles, [&](const State& s) {
        dylqbrinehaas1970(&s.wtpct, &rho, &s.p, &s.tc, &ierr);
        any |= ierr;
    });
    keep(rho);
    return any;
}

const Register registered{
    {"saprbrinehaas1976", -1, "", 5.0, run_saprbrinehaas1976},
    {"dylqbrinehaas1970", -1, "", 8.0, run_dylqbrinehaas1970},
};

} // namespace
} // namespace hydrix::bench
