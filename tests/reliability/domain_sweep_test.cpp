// Dense grids over the range of every formulation: sub-region 1 from 0 to
// 350 °C up to 100 MPa (where the equations accept the state), sub-region 2
// on the vapour side up to 800 °C, the saturation line from the triple point
// to the critical point, brine from 75 to 325 °C and 0 to 7.3 mol/kg. Every
// output of an accepted state must be finite, and every slope must agree with
// a Richardson-extrapolated central difference of the value it belongs to.
// The composites must equal what their parts give.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "fd.h"
#include "native.h"
#include "states.h"

namespace {

using namespace hydrix::reliability;
using hydrix::test::central_diff;

// Agreement of an analytic slope with a central difference: a relative
// tolerance, plus the rounding noise of the difference quotient itself: the
// measured noise of the value, and at least kNoiseUlps rounding errors of it,
// over the step.
constexpr double kSlopeRel = 1e-7;
constexpr double kNoiseUlps = 64.0;
constexpr double kNoiseGain = 4.0; // (4 d(h/2) - d(h))/3 from values with noise n: about 3 n/h
// Saturation temperature: the slope belongs to the last evaluated iterate,
// which lies within the Newton tolerance (1e-5 in relative pressure) of the
// returned temperature, so the slope is good to about that relative amount.
constexpr double kSatSlopeRel = 2e-5;
// A composite against its parts, computed in the same rounding steps.
constexpr double kCompositeRel = 4.0 * DBL_EPSILON;

struct Out {
    double v[3];
    std::int32_t ierr;
    bool finite(int n) const {
        for (int i = 0; i < n; ++i) {
            if (!std::isfinite(v[i]))
                return false;
        }
        return true;
    }
};

// One call with the inputs in slot order; ierr preset 0.
Out eval(const Bound& b, const double* x, std::int32_t deriv = 1) {
    Out r{{from_bits(kUntouchedBits), from_bits(kUntouchedBits), from_bits(kUntouchedBits)}, 0};
    double* out[] = {&r.v[0], &r.v[1], &r.v[2]};
    const double* in[] = {&x[0], &x[1], &x[2]};
    b.call(out, in, deriv, &r.ierr);
    return r;
}

std::string where(const Bound& b, const double* x) {
    std::string s = std::string(b.row->name) + " at (";
    for (int i = 0; i < inputs(*b.row); ++i) {
        char v[32];
        std::snprintf(v, sizeof v, "%s%.10g", i ? ", " : "", x[i]);
        s += v;
    }
    return s + ")";
}

// Counts and the largest disagreements of one sweep, for the failure message
// and the summary line.
struct Tally {
    long states = 0;
    long accepted = 0;
    long slopes = 0;
    long refined = 0;   // slopes whose difference needed a smaller step than the first
    double worst = 0.0; // largest |analytic - difference| / allowed
    std::string worst_at;
    int failures = 0;

    void fail(const std::string& msg) {
        if (failures++ < 10)
            ADD_FAILURE() << msg;
    }
    void print(const char* name) const {
        std::printf("%-18s %7ld states, %7ld accepted, %7ld slopes (%ld on a finer step), "
                    "worst %.3g of the tolerance%s%s\n",
                    name, states, accepted, slopes, refined, worst, worst_at.empty() ? "" : " at ",
                    worst_at.c_str());
    }
};

// Central difference of output 0 of b in input `var` at x with step h; ok is
// false when a point of the difference is refused or not finite.
struct Difference {
    double value;
    double scale; // largest |value| among the points, for the rounding noise
    bool ok;
};

Difference difference(const Bound& b, const double* x, int var, double h) {
    Difference d{0.0, 0.0, true};
    auto f = [&](double xv) {
        double y[3] = {x[0], x[1], x[2]};
        y[var] = xv;
        const Out r = eval(b, y, 0);
        d.ok = d.ok && r.ierr == 0 && std::isfinite(r.v[0]);
        d.scale = std::max(d.scale, std::fabs(r.v[0]));
        return r.v[0];
    };
    d.value = central_diff(f, x[var], h);
    return d;
}

// Rounding noise of output 0 of b around x in input `var`: the largest second
// difference of seven values spaced a billionth of x apart, where the value
// itself is linear far below its rounding. Equations that form a value from
// terms much larger than itself (the last term of sub-region 2 near 100 MPa,
// the liquid enthalpy at 0 °C) carry many more rounding errors than one ulp
// of the value.
double rounding_noise(const Bound& b, const double* x, int var) {
    const double delta = 1e-9 * std::max(std::fabs(x[var]), 1.0);
    double v[7];
    bool ok[7];
    for (int j = 0; j < 7; ++j) {
        double y[3] = {x[0], x[1], x[2]};
        y[var] += (j - 3) * delta;
        const Out r = eval(b, y, 0);
        v[j] = r.v[0];
        ok[j] = r.ierr == 0 && std::isfinite(r.v[0]);
    }
    double n = 0.0;
    for (int j = 1; j < 6; ++j) {
        if (ok[j - 1] && ok[j] && ok[j + 1]) {
            n = std::max(n, std::fabs(v[j + 1] - 2.0 * v[j] + v[j - 1]));
        }
    }
    return n;
}

// Checks output k (a slope) of b at x against a central difference of output
// 0 in input `var`. The step starts at h and is quartered until two
// successive differences agree to half the tolerance: near the edge of the
// states sub-region 1 accepts, the radicand S goes to zero and the
// properties curve on ever shorter scales. The tolerance is the relative
// one plus the rounding noise of the difference quotient (the measured noise
// of the value, times the gain of the Richardson combination, over the
// step). `branch` is a temperature at which the correlation changes formula:
// the difference stays on one side of it.
void check_slope(Tally& t, const Bound& b, const double* x, const Out& at, int k, int var, double h,
                 double rel = kSlopeRel, double branch = NAN) {
    if (std::isfinite(branch)) {
        const double gap = std::fabs(x[var] - branch);
        if (gap == 0.0)
            return; // the slope of the formula that ends here
        h = std::min(h, 0.5 * gap);
    }
    const double noise = rounding_noise(b, x, var);
    auto tolerance = [&](const Difference& d, double step) {
        return rel * std::fabs(at.v[k]) +
               (kNoiseGain * noise + kNoiseUlps * DBL_EPSILON * d.scale) / step;
    };
    // The estimate kept is the one of the larger step of the agreeing pair:
    // the one with less rounding noise.
    constexpr int kRefinements = 6;
    Difference d{}, previous{NAN, 0.0, false};
    double allowed = 0.0, previous_allowed = 0.0;
    bool settled = false;
    int step = 0;
    for (; step < kRefinements && !settled; ++step, h *= 0.25) {
        d = difference(b, x, var, h);
        if (!d.ok) {
            previous.ok = false;
            continue;
        }
        allowed = tolerance(d, h);
        settled = previous.ok && std::fabs(d.value - previous.value) <= 0.5 * previous_allowed;
        if (settled) {
            d = previous;
            allowed = previous_allowed;
        } else {
            previous = d;
            previous_allowed = allowed;
        }
    }
    if (!d.ok)
        return; // no step small enough keeps every point accepted
    ++t.slopes;
    t.refined += step > 2;
    const double ratio = std::fabs(at.v[k] - d.value) / allowed;
    if (ratio > t.worst) {
        t.worst = ratio;
        t.worst_at = where(b, x);
    }
    if (!(ratio <= 1.0)) {
        char msg[240];
        std::snprintf(msg, sizeof msg,
                      ": slope %d is %.12g, central difference %.12g (%.3g of the tolerance%s)", k,
                      at.v[k], d.value, ratio, settled ? "" : "; the difference did not settle");
        t.fail(where(b, x) + msg);
    }
}

// First steps of the differences: small against the scale on which the
// properties curve, large against rounding.
constexpr double kPressureStep = 1e-2;   // relative
constexpr double kTemperatureStep = 0.2; // K
// The steam viscosity changes formula at 350 °C.
constexpr double kSteamViscosityBranch = 350.0;

// Value and slopes of a value-and-slope procedure (p, tc) over a grid.
void sweep_pt(const char* name, const std::vector<State>& states, double branch = NAN) {
    const Bound b = bind(name);
    ASSERT_NE(b.fn, nullptr) << name;
    Tally t;
    for (const State& s : states) {
        ++t.states;
        const Out r = eval(b, s.in);
        if (r.ierr != 0)
            continue;
        ++t.accepted;
        if (!r.finite(3)) {
            t.fail(where(b, s.in) + ": an output is not finite");
            continue;
        }
        check_slope(t, b, s.in, r, 1, 0, kPressureStep * s.in[0]);
        check_slope(t, b, s.in, r, 2, 1, kTemperatureStep, kSlopeRel, branch);
    }
    t.print(name);
}

std::vector<State> liquid_grid(int nt, int np) {
    // Every pressure from the triple-point pressure up, at every temperature:
    // the sweep keeps the states the equations accept.
    std::vector<State> v;
    for (int i = 0; i < nt; ++i) {
        for (int j = 0; j < np; ++j) {
            v.push_back({{logspace(611.2, kPmax, j, np), lin(0.0, kLiquidMax, i, nt), 0.0}});
        }
    }
    return v;
}

TEST(Sweep, SaturationLine) {
    const Bound sp = bind("saprh2o");
    const Bound st = bind("surftenh2o");
    Tally t;
    for (const State& s : grid(Domain::saturation_line, 4000, 0, [](double) { return 0.0; })) {
        ++t.states;
        const Out r = eval(sp, s.in);
        ++t.accepted;
        if (!r.finite(2) || !(r.v[0] > 0.0)) {
            t.fail(where(sp, s.in) + ": psat or its slope is not finite and positive");
            continue;
        }
        check_slope(t, sp, s.in, r, 1, 0, kTemperatureStep);
        const Out sg = eval(st, s.in);
        if (!sg.finite(1) || sg.v[0] < 0.0)
            t.fail(where(st, s.in) + ": sigma");
    }
    t.print("saprh2o");
}

TEST(Sweep, SaturationTemperature) {
    const Bound b = bind("sateh2o");
    Tally t;
    const int n = 3000;
    for (int i = 0; i < n; ++i) {
        const double x[3] = {logspace(kSatPmin, kPmax, i, n), 0.0, 0.0};
        ++t.states;
        const Out r = eval(b, x);
        if (r.ierr != 0) {
            t.fail(where(b, x) + ": status " + std::to_string(r.ierr));
            continue;
        }
        ++t.accepted;
        if (!r.finite(2)) {
            t.fail(where(b, x) + ": tsat or its slope is not finite");
            continue;
        }
        // The returned temperature lies on the saturation line.
        const double back = psat_of(r.v[0]);
        if (!(std::fabs(back - x[0]) <= 1e-5 * x[0])) {
            t.fail(where(b, x) + ": psat(tsat) = " + std::to_string(back));
        }
        check_slope(t, b, x, r, 1, 0, kPressureStep * x[0], kSatSlopeRel);
    }
    t.print("sateh2o");
}

TEST(Sweep, CompressedLiquid) {
    const std::vector<State> states = liquid_grid(351, 160);
    sweep_pt("dylqh2o", states);
    sweep_pt("enlqh2o", states);
    sweep_pt("vdilqh2o", states);
}

// complqh2o and vkilqh2o accept what the density accepts and equal
// (1/rho) drhodp and mu/rho.
TEST(Sweep, CompressedLiquidComposites) {
    const Bound dy = bind("dylqh2o"), comp = bind("complqh2o"), vdi = bind("vdilqh2o"),
                vki = bind("vkilqh2o");
    ASSERT_TRUE(dy.fn && comp.fn && vdi.fn && vki.fn);
    Tally t;
    for (const State& s : liquid_grid(176, 80)) {
        ++t.states;
        const Out d = eval(dy, s.in), k = eval(comp, s.in), v = eval(vki, s.in),
                  m = eval(vdi, s.in);
        if (k.ierr != d.ierr || v.ierr != d.ierr) {
            t.fail(where(comp, s.in) + ": status differs from the density's");
            continue;
        }
        if (d.ierr != 0)
            continue;
        ++t.accepted;
        const double kappa = d.v[1] / d.v[0], nu = m.v[0] / d.v[0];
        if (!k.finite(1) || std::fabs(k.v[0] - kappa) > kCompositeRel * std::fabs(kappa)) {
            t.fail(where(comp, s.in) + ": kappa " + std::to_string(k.v[0]));
        }
        if (!v.finite(1) || std::fabs(v.v[0] - nu) > kCompositeRel * std::fabs(nu)) {
            t.fail(where(vki, s.in) + ": nu " + std::to_string(v.v[0]));
        }
    }
    t.print("complq/vkilq");
}

TEST(Sweep, SuperheatedSteam) {
    const std::vector<State> states = grid(Domain::steam, 321, 100, psat_of);
    sweep_pt("dyvph2o", states);
    sweep_pt("envph2o", states);
    sweep_pt("vdivph2o", states, kSteamViscosityBranch);
}

TEST(Sweep, SuperheatedSteamComposites) {
    const Bound dy = bind("dyvph2o"), comp = bind("compvph2o"), vdi = bind("vdivph2o"),
                vki = bind("vkivph2o");
    ASSERT_TRUE(dy.fn && comp.fn && vdi.fn && vki.fn);
    Tally t;
    for (const State& s : grid(Domain::steam, 161, 50, psat_of)) {
        ++t.states;
        ++t.accepted;
        const Out d = eval(dy, s.in), k = eval(comp, s.in), v = eval(vki, s.in),
                  m = eval(vdi, s.in, 0);
        const double kappa = d.v[1] / d.v[0], nu = m.v[0] / d.v[0];
        if (!k.finite(1) || std::fabs(k.v[0] - kappa) > kCompositeRel * std::fabs(kappa)) {
            t.fail(where(comp, s.in) + ": kappa " + std::to_string(k.v[0]));
        }
        if (!v.finite(1) || std::fabs(v.v[0] - nu) > kCompositeRel * std::fabs(nu)) {
            t.fail(where(vki, s.in) + ": nu " + std::to_string(v.v[0]));
        }
    }
    t.print("compvp/vkivp");
}

TEST(Sweep, Brine) {
    const Bound vp = bind("saprbrinehaas1976"), dy = bind("dylqbrinehaas1970");
    ASSERT_TRUE(vp.fn && dy.fn);
    Tally t;
    for (const State& s : grid(Domain::brine_vapour, 251, 74, [](double) { return 0.0; })) {
        ++t.states;
        ++t.accepted;
        const Out r = eval(vp, s.in);
        // Salt lowers the vapour pressure below that of pure water.
        if (!r.finite(1) || !(r.v[0] > 0.0) || r.v[0] > psat_of(s.in[1])) {
            t.fail(where(vp, s.in) + ": psat " + std::to_string(r.v[0]));
        }
    }
    t.print("saprbrinehaas1976");
    Tally d;
    for (const State& s : grid(Domain::brine_density, 126, 30, psat_of)) {
        ++d.states;
        const Out r = eval(dy, s.in);
        if (r.ierr != 0) {
            d.fail(where(dy, s.in) + ": status " + std::to_string(r.ierr));
            continue;
        }
        ++d.accepted;
        if (!r.finite(1) || !(r.v[0] > 0.0))
            d.fail(where(dy, s.in) + ": rho");
    }
    d.print("dylqbrinehaas1970");
}

} // namespace
