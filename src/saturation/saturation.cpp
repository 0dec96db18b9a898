// Saturation line of pure water after the 1967 IFC Formulation for Industrial
// Use (IFC-67): the saturation-line equation (K-function) for psat(T), its
// inversion by Newton's method, and the surface tension.
#include "saturation/saturation.h"

#include "numeric/fixed_power.h"
#include "numeric/log.h"
#include "saturation/saturation_line.h"
#include "saturation/surface_tension.h"

#include <cmath>
#include <limits>

namespace hydrix {
namespace {

using namespace saturation_line;

using surface_tension_line::sigma_exp;
using surface_tension_line::sigma_lin;
using surface_tension_line::tcrit;

// The value alone and the value with its slope, each compiled on its own:
// expanded side by side in one function, the part they share would be formed
// once with everything the slope needs kept for it, which the value alone
// would pay for.
[[gnu::noinline]] void pressure_value(double& psat, double tc) noexcept {
    double unused = 0.0;
    saturation_line::pressure<false>(psat, unused, tc);
}

[[gnu::noinline]] void pressure_and_slope(double& psat, double& dpsatdt, double tc) noexcept {
    saturation_line::pressure<true>(psat, dpsatdt, tc);
}

} // namespace

void saturation_pressure(double& psat, double& dpsatdt, bool deriv, double tc) noexcept {
    if (deriv) {
        pressure_and_slope(psat, dpsatdt, tc);
    } else {
        pressure_value(psat, tc);
    }
}

void saturation_temperature_counted(double& tsat, double& dtsatdp, double p, double tguess,
                                    std::int32_t& ierr, int& evaluations) noexcept {
    ierr = 0;
    evaluations = 0;
    // Accepted: pmin <= p <= pmax; a NaN pressure is outside the range too.
    if (!(p >= pmin && p <= pmax)) {
        ierr = 2;
        return;
    }
    double t = tguess < tguess_min ? est_num / (est_const - hydrix::log(p)) - T0 : tguess;

    // Newton's method on psat(t) = p. The stopping test judges the residual of
    // the temperature just evaluated, so the result is one step beyond it and
    // dtsatdp belongs to that evaluated temperature. The status and the count
    // live in locals (the outputs could alias nothing the loop reads, but the
    // compiler cannot know it) and the saturation line is expanded in place,
    // so nothing of a step goes through memory.
    std::int32_t status = 0;
    int n = 0;
    double err = 1.0;
    double ps = 0.0;
    double dps = 0.0;
    NewtonSlope<double> slope;
    while (err > tol && status == 0) {
        if (!(t > iterate_min && t < iterate_max)) {
            status = 3; // also a NaN iterate
            break;
        }
        saturation_line::pressure<true>(ps, dps, t);
        ++n;
        t = slope.step(t, (p - ps) / dps, dps);
        // Inside the window psat lies between 3e-3 and 3e132 Pa and its slope
        // is positive, so the residual and the next iterate are finite.
        err = std::fabs((p - ps) / p);
        if (n >= max_evaluations) {
            status = 3;
        }
    }
    tsat = t;
    if (status == 0) {
        dtsatdp = 1.0 / slope.at_exact_iterate();
    }
    ierr = status;
    evaluations = n;
}

void saturation_temperature(double& tsat, double& dtsatdp, double p, double tguess,
                            std::int32_t& ierr) noexcept {
    int evaluations = 0;
    saturation_temperature_counted(tsat, dtsatdp, p, tguess, ierr, evaluations);
}

void surface_tension(double& sigma, double tc) noexcept {
    sigma = surface_tension_line::surface_tension(tc);
}

double surface_tension_slope(double sigma, double tc) noexcept {
    // d sigma/dT = -(sigma/Tc) (sigma_exp/tau - sigma_lin/(1 - sigma_lin tau)).
    const double tau = (tcrit - tc) / Tc;
    return -sigma / Tc * (sigma_exp / tau - sigma_lin / (1.0 - sigma_lin * tau));
}

} // namespace hydrix
