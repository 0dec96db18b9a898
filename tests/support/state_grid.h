// Dense grids of (p, tc) states for the whole-state and array tests: the
// range of each sub-region and far beyond it, the edges where a sub-region 1
// test flips (a few ulps either side of S = 0), the branch of the steam
// viscosity, and the inputs no formula takes (NaN, infinities, zero and
// negative pressures).
#ifndef HYDRIX_TESTS_STATE_GRID_H
#define HYDRIX_TESTS_STATE_GRID_H

#include <cmath>
#include <limits>
#include <utility>
#include <vector>

namespace hydrix::test {

using StateList = std::vector<std::pair<double, double>>; // (p in Pa, tc in °C)

inline void add_odd_inputs(std::vector<double>& ps, std::vector<double>& ts) {
    constexpr double inf = std::numeric_limits<double>::infinity();
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    for (double p : {0.0, -0.0, -1.0e5, nan, inf, -inf, 1.0e300, 4.9e-324}) {
        ps.push_back(p);
    }
    for (double t : {nan, inf, -inf, -273.15, -1.0e300, 1.0e300}) {
        ts.push_back(t);
    }
}

// Pressures at which the sub-region 1 radicand S changes sign at tc, a few
// ulps either side of its root in beta (S is linear in beta).
inline void add_radicand_edge(StateList& states, double tc) {
    constexpr double a1 = 0.8438375405, a2 = 0.0005362162162, a3 = 1.72;
    constexpr double a4 = 0.07342278489, a5 = 0.0497585887;
    const double t = (tc + 273.15) / 647.3;
    const double Y = 1.0 - a1 * t * t - a2 / (t * t * t * t * t * t);
    double p = (2.0 * a4 * t - a3 * Y * Y) / (2.0 * a5) * 22120000.0;
    if (!(p > 0.0)) {
        return;
    }
    for (int k = 0; k < 24; ++k) {
        p = std::nextafter(p, 0.0);
    }
    for (int k = 0; k < 48; ++k, p = std::nextafter(p, 1.0e300)) {
        states.emplace_back(p, tc);
    }
}

// Sub-region 1 and around it: -120 to 700 °C and 1 kPa to 300 MPa, so that
// both tests refuse part of the grid.
inline StateList liquid_grid(int nt = 411, int np = 161) {
    std::vector<double> ps, ts;
    for (int i = 0; i < nt; ++i) {
        ts.push_back(-120.0 + 820.0 * i / (nt - 1) + 0.0137);
    }
    for (int j = 0; j < np; ++j) {
        ps.push_back(1.0e3 * std::pow(3.0e5, static_cast<double>(j) / (np - 1)));
    }
    add_odd_inputs(ps, ts);
    StateList states;
    for (double p : ps) {
        for (double t : ts) {
            states.emplace_back(p, t);
        }
    }
    for (double t : {300.0, 330.0, 340.0, 345.5, 350.0, 355.0, 360.0, 370.0}) {
        add_radicand_edge(states, t);
    }
    return states;
}

// Sub-region 2 and beyond: -50 to 1000 °C and 1 mPa to 1 GPa, with both
// sides of the viscosity branch at 350 °C.
inline StateList steam_grid(int nt = 351, int np = 161) {
    std::vector<double> ps, ts;
    for (int i = 0; i < nt; ++i) {
        ts.push_back(-50.0 + 1050.0 * i / (nt - 1) + 0.0213);
    }
    for (double t : {350.0, std::nextafter(350.0, 400.0), std::nextafter(350.0, 0.0)}) {
        ts.push_back(t);
    }
    for (int j = 0; j < np; ++j) {
        ps.push_back(1.0e-3 * std::pow(1.0e12, static_cast<double>(j) / (np - 1)));
    }
    add_odd_inputs(ps, ts);
    StateList states;
    for (double p : ps) {
        for (double t : ts) {
            states.emplace_back(p, t);
        }
    }
    return states;
}

} // namespace hydrix::test

#endif
