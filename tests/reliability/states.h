// States inside the validity of each formulation, as grids, and a few finite
// states each procedure with a status must refuse. The real inputs of a state
// are in the slot order of the procedure (see exports.h): p before tc, wtpct
// first for the brine.
#ifndef HYDRIX_RELIABILITY_STATES_H
#define HYDRIX_RELIABILITY_STATES_H

#include <algorithm>
#include <cmath>
#include <vector>

#include "exports.h"

namespace hydrix::reliability {

struct State {
    double in[3];
};

// Ranges of the formulations (°C, Pa, mol/kg).
constexpr double kTriple = 0.01;          // triple point, °C
constexpr double kCritical = 374.15;      // IFC-67 critical temperature, °C
constexpr double kCriticalP = 22120000.0; // IFC-67 critical pressure, Pa
constexpr double kLiquidMax = 350.0;      // sub-region 1 upper temperature, °C
constexpr double kSteamMax = 800.0;       // sub-region 2 upper temperature, °C
constexpr double kPmax = 100000000.0;     // upper pressure of both sub-regions, Pa
constexpr double kSteamPmin = 10.0;       // lowest steam pressure of the grids, Pa
constexpr double kSatPmin = 50000.0;      // lowest pressure sateh2o accepts, Pa
constexpr double kBrineTmin = 75.0;       // brine density, °C
constexpr double kBrineTmax = 325.0;      // brine density, °C
constexpr double kBrineMmax = 7.3;        // brine density, mol/kg
constexpr double kNaCl = 0.05844;         // molar mass of NaCl, kg/mol

// Weight percent of a brine of molality m (mol/kg of water).
inline double wtpct_of(double m) {
    return 100.0 * m * kNaCl / (1.0 + m * kNaCl);
}

// IFC-67 boundary between sub-regions 2 and 3, p = pc L(theta), Pa.
inline double steam_boundary(double tc) {
    const double t = (tc + 273.15) / 647.3;
    return kCriticalP * (15.74373327 + t * (-34.17061978 + t * 19.31380707));
}

inline double lin(double a, double b, int i, int n) {
    return n <= 1 ? a : a + (b - a) * static_cast<double>(i) / static_cast<double>(n - 1);
}
inline double logspace(double a, double b, int i, int n) {
    return n <= 1 ? a : a * std::pow(b / a, static_cast<double>(i) / static_cast<double>(n - 1));
}

// Highest steam pressure at tc: the saturation line up to 350 °C, the
// boundary to sub-region 3 above, never more than 100 MPa.
template <class Psat> double steam_pmax(double tc, Psat psat) {
    return tc <= kLiquidMax ? psat(tc) : std::min(steam_boundary(tc), kPmax);
}

// An nt x np grid over the validity of domain d; psat(tc) is the saturation
// pressure in Pa. Temperatures run over the whole range, pressures
// logarithmically between the bounds of each temperature.
template <class Psat> std::vector<State> grid(Domain d, int nt, int np, Psat psat) {
    std::vector<State> v;
    switch (d) {
    case Domain::saturation_line:
        for (int i = 0; i < nt; ++i) {
            v.push_back({{lin(kTriple, kCritical, i, nt), 0.0, 0.0}});
        }
        break;
    case Domain::saturation_temperature: {
        // Start values: the built-in estimate (0), a host's guess near and far
        // from the result, and 1 °C, from which Newton's method wanders off.
        const double tguess[] = {0.0, 1.0, 50.0, 100.0, 200.0, 300.0, kCritical, 450.0};
        for (int i = 0; i < np; ++i) {
            for (double g : tguess) {
                v.push_back({{logspace(kSatPmin, kPmax, i, np), g, 0.0}});
            }
        }
        break;
    }
    case Domain::liquid:
        for (int i = 0; i < nt; ++i) {
            const double t = lin(0.0, kLiquidMax, i, nt);
            const double lo = std::max(psat(t), psat(kTriple));
            for (int j = 0; j < np; ++j) {
                v.push_back({{logspace(lo, kPmax, j, np), t, 0.0}});
            }
        }
        break;
    case Domain::steam:
        for (int i = 0; i < nt; ++i) {
            const double t = lin(kTriple, kSteamMax, i, nt);
            const double hi = steam_pmax(t, psat);
            for (int j = 0; j < np; ++j) {
                v.push_back({{logspace(kSteamPmin, hi, j, np), t, 0.0}});
            }
        }
        break;
    case Domain::brine_vapour:
        for (int i = 0; i < nt; ++i) {
            for (int j = 0; j < np; ++j) {
                v.push_back({{wtpct_of(lin(0.0, kBrineMmax, j, np)),
                              lin(kBrineTmin, kBrineTmax, i, nt), 0.0}});
            }
        }
        break;
    case Domain::brine_density:
        // Molality and pressure share the second axis: np molalities, each at
        // np pressures from the saturation pressure of water (at least
        // 0.1 MPa) up to 100 MPa.
        for (int i = 0; i < nt; ++i) {
            const double t = lin(kBrineTmin, kBrineTmax, i, nt);
            const double lo = std::max(psat(t), 100000.0);
            for (int j = 0; j < np; ++j) {
                for (int k = 0; k < np; ++k) {
                    v.push_back(
                        {{wtpct_of(lin(0.0, kBrineMmax, j, np)), logspace(lo, kPmax, k, np), t}});
                }
            }
        }
        break;
    }
    return v;
}

// Finite states that the procedures with a status refuse, with the status
// they must report: a host's ordinary mistakes, which must come back as a
// status and never as a trap.
struct Refused {
    State state;
    std::int32_t ierr;
};

inline std::vector<Refused> refused(Domain d) {
    switch (d) {
    case Domain::saturation_temperature:
        return {{{{49999.99, 0.0, 0.0}}, 2}, {{{100000000.01, 0.0, 0.0}}, 2},
                {{{0.0, 0.0, 0.0}}, 2},      {{{-101325.0, 0.0, 0.0}}, 2},
                {{{1e300, 0.0, 0.0}}, 2},    {{{101325.0, 1.0, 0.0}}, 3}};
    case Domain::liquid:
        // A vapour state past the radicand test, one past the sign test
        // (above and below the liquid range), and a critical-point state.
        return {{{{100000.0, 350.0, 0.0}}, 2},
                {{{25000000.0, 500.0, 0.0}}, 2},
                {{{100000.0, -92.0, 0.0}}, 2},
                {{{100000.0, kCritical, 0.0}}, 2}};
    case Domain::brine_density:
        return {{{{10.0, 1e6, 74.999}}, 4}, {{{10.0, 1e6, 325.001}}, 4},
                {{{40.0, 1e6, 50.0}}, 4},   {{{29.9039, 1e6, 100.0}}, 5},
                {{{100.0, 1e6, 100.0}}, 5}, {{{10.0, 100000.0, 325.0}}, 2}};
    default:
        return {};
    }
}

} // namespace hydrix::reliability

#endif
