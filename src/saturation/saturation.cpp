// Saturation line of pure water after the 1967 IFC Formulation for Industrial
// Use (IFC-67): the saturation-line equation (K-function) for psat(T), its
// inversion by Newton's method, and the surface tension.
#include "saturation/saturation.h"

#include <cmath>
#include <limits>

namespace hydrix {
namespace {

constexpr double T0 = 273.15;     // K at 0 °C
constexpr double Tc = 647.3;      // IFC-67 critical temperature, K
constexpr double pc = 22120000.0; // IFC-67 critical pressure, Pa

// IFC-67 saturation-line coefficients k1..k9 (K-function).
constexpr double k1 = -7.691234564;
constexpr double k2 = -26.08023696;
constexpr double k3 = -168.1706546;
constexpr double k4 = 64.23285504;
constexpr double k5 = -118.9646225;
constexpr double k6 = 4.16711732;
constexpr double k7 = 20.9750676;
constexpr double k8 = 1000000000.0;
constexpr double k9 = 6.0;

// Newton inversion of the saturation line.
constexpr double pmin = 50000.0;     // lowest accepted pressure, Pa (inclusive)
constexpr double pmax = 100000000.0; // highest accepted pressure, Pa (inclusive)
constexpr double est_num = 4606.0;   // start estimate T = est_num/(est_const - ln p), K
constexpr double est_const = 24.02;
constexpr double tguess_min = 1.0;  // a tguess below this selects the estimate, °C
constexpr double tol = 1e-05;       // tolerance on |p - psat|/p
constexpr int max_evaluations = 21; // the 21st evaluation ends the iteration unconverged
// Window for the Newton iterate, °C. Past about 1500 °C the iteration cannot
// come back to the saturation line within the evaluation cap, and past some
// 7500 °C the exponential of the saturation line overflows (a trap in a host
// that unmasks overflow); below -100 °C it nears theta = 0, where it divides
// by zero. An iterate outside the window is not evaluated: not converged.
constexpr double iterate_min = -100.0;
constexpr double iterate_max = 5000.0;

// Surface tension sigma = sigma0 tau^sigma_exp (1 - sigma_lin tau), tau = 1 - T/Tc.
constexpr double tcrit = 374.15;  // critical temperature, °C
constexpr double sigma0 = 0.2358; // N/m
constexpr double sigma_exp = 1.256;
constexpr double sigma_lin = 0.625;

} // namespace

void saturation_pressure(double& psat, double& dpsatdt, bool deriv, double tc) noexcept {
    // psat = pc exp(N/(theta D) - y/E), y = 1 - theta, with
    // N = k1 y + ... + k5 y^5, D = 1 + k6 y + k7 y^2, E = k8 y^2 + k9.
    const double theta = (tc + T0) / Tc;
    const double y = 1.0 - theta;
    const double N = y * (k1 + y * (k2 + y * (k3 + y * (k4 + y * k5))));
    const double D = 1.0 + y * (k6 + y * k7);
    const double thetaD = theta * D;
    const double A = N / thetaD;
    const double E = k8 * y * y + k9;
    const double B = y / E;
    const double ps = pc * std::exp(A - B);
    psat = ps;
    if (!deriv) {
        return;
    }
    // d/dtheta of the exponent: P = dN/dtheta, Q = d(theta D)/dtheta,
    // R = dB/dtheta.
    const double P = -(k1 + y * (2.0 * k2 + y * (3.0 * k3 + y * (4.0 * k4 + y * 5.0 * k5))));
    const double Q = D - theta * (k6 + 2.0 * k7 * y);
    const double R = (2.0 * k8 * y * B - 1.0) / E;
    const double dAdtheta = (P - A * Q) / thetaD;
    dpsatdt = ps * (dAdtheta - R) / Tc;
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
    double t = tguess < tguess_min ? est_num / (est_const - std::log(p)) - T0 : tguess;

    // Newton's method on psat(t) = p. The stopping test judges the residual of
    // the temperature just evaluated, so the result is one step beyond it and
    // dtsatdp belongs to that evaluated temperature.
    double err = 1.0;
    double ps = 0.0;
    double dps = 0.0;
    while (err > tol && ierr == 0) {
        if (!(t > iterate_min && t < iterate_max)) {
            ierr = 3; // also a NaN iterate
            break;
        }
        saturation_pressure(ps, dps, true, t);
        ++evaluations;
        t = t + (p - ps) / dps;
        // Inside the window psat lies between 3e-3 and 3e132 Pa and its slope
        // is positive, so the residual and the next iterate are finite.
        err = std::fabs((p - ps) / p);
        if (evaluations >= max_evaluations) {
            ierr = 3;
        }
    }
    tsat = t;
    if (ierr == 0) {
        dtsatdp = 1.0 / dps;
    }
}

void saturation_temperature(double& tsat, double& dtsatdp, double p, double tguess,
                            std::int32_t& ierr) noexcept {
    int evaluations = 0;
    saturation_temperature_counted(tsat, dtsatdp, p, tguess, ierr, evaluations);
}

void surface_tension(double& sigma, double tc) noexcept {
    if (tc < tcrit) {
        const double tau = (tcrit - tc) / Tc;
        sigma = sigma0 * std::pow(tau, sigma_exp) * (1.0 - sigma_lin * tau);
    } else if (std::isnan(tc)) {
        sigma = std::numeric_limits<double>::quiet_NaN(); // not a temperature
    } else {
        sigma = 0.0; // at and above the critical temperature
    }
}

} // namespace hydrix
