#!/usr/bin/python3
"""Writes ph_start_table.h: start values of the temperature at (p, h) for
the Newton iteration of the (p, h) state, one table for sub-region 1 and one
for sub-region 2, by 20-digit mpmath.

    /usr/bin/python3 src/tables/ph_start_table.py > src/tables/ph_start_table.h

Each table holds T(p_i, h_k) (degC), the root of the region's enthalpy
h(p_i, T) = h_k (tables_reference.py), on a grid even in p from 0 to
100 MPa and in h over the region's enthalpies; a start is the bilinear
interpolation between the four nodes around (p, h). A node whose root lies
outside the equations' reach (the liquid's metastable end at low pressure,
steam below the saturation line) takes the straight continuation of its
row in h from the two nearest nodes with a root, so that the cells on the
region's edge stay smooth. The script checks each table before it prints:
at the centre of every cell, where the state lies
inside the region (liquid: 0 to 350 degC at or above the saturation
pressure; steam: 0 to 800 degC at or below the saturation pressure up to
350 degC and below pc L(theta) above it, 100 MPa at most), the
interpolated start against the root, and prints the worst difference. The
liquid's bound also serves the phase test: a liquid start more than ten
times it below Tsat(p) is a liquid state without h'(p) evaluated.
"""
import os
import sys

from mpmath import mp, mpf, findroot

sys.path.insert(0, os.path.dirname(__file__))
import tables_reference as ref  # noqa: E402

mp.dps = 20
P_MAX = 100e6

# name, enthalpy, pressure steps, h from, h to, h steps
TABLES = [("liquid", ref.liquid_enthalpy, 32, 0.0, 1.7e6, 64),
          ("steam", ref.steam_enthalpy, 64, 2.3e6, 4.3e6, 64)]


def lowest(name, p):
    """The lowest temperature of the region at p (degC), less a margin that
    keeps the cells along its edge inside the reach of the bracket."""
    if name == "liquid" or p < ref.saturation_pressure(mpf(0)):
        return mpf(-20)
    if p <= ref.saturation_pressure(mpf(350)):
        t = findroot(lambda t: ref.saturation_pressure(t) - p, mpf(200))
    else:
        # pc L(theta) = p on the boundary above 350 degC
        th = findroot(lambda th: ref.PC * (ref.L[0] + ref.L[1] * th + ref.L[2] * th * th) - p,
                      mpf(1))
        t = th * ref.TC - ref.T0
    return t - 20


def highest(name, enthalpy, p):
    """The highest temperature (degC, in steps of 5 K) at which the region's
    enthalpy at p is real: the liquid's equation turns complex beyond its
    metastable end at low pressure."""
    t = mpf(380 if name == "liquid" else 900)
    while True:
        try:
            if mp.im(enthalpy(p, t)) == 0:
                return t
        except (ValueError, ZeroDivisionError, TypeError):
            pass
        t -= 5


def root(enthalpy, p, h, lo, hi):
    """The root in [lo, hi] by the Illinois method, or None if h is not
    bracketed there."""
    f = lambda t: enthalpy(p, t) - h  # noqa: E731
    try:
        a, b = f(lo), f(hi)
        if mp.im(a) != 0 or mp.im(b) != 0 or not (a <= 0 <= b):
            return None
        return findroot(f, (lo, hi), solver="illinois", tol=mpf(10) ** -14)
    except (ValueError, ZeroDivisionError, TypeError):
        return None


def node_table(name, enthalpy, n_p, h0, h1, n_h):
    rows = []
    for i in range(n_p + 1):
        # Row 0 at 1 mPa: the steam equation has no value at p = 0 itself,
        # and its enthalpy there is that of the ideal gas to 1e-12.
        p = max(mpf(P_MAX) * i / n_p, mpf("1e-3"))
        lo, hi = lowest(name, p), highest(name, enthalpy, p)
        row = [root(enthalpy, p, mpf(h0) + (mpf(h1) - mpf(h0)) * k / n_h, lo, hi)
               for k in range(n_h + 1)]
        known = [k for k, t in enumerate(row) if t is not None]
        assert len(known) >= 2, (i, row)
        for k in range(n_h + 1):
            if row[k] is None:
                a, b = (known[0], known[1]) if k < known[0] else (known[-2], known[-1])
                row[k] = row[a] + (row[b] - row[a]) * (k - a) / (b - a)
        rows.append(row)
    return rows


def psat(tc):
    return ref.saturation_pressure(tc)


def inside(name, p, t):
    if name == "liquid":
        return 0 <= t <= 350 and p >= psat(t) and p <= P_MAX
    if not (0 <= t <= 800 and p <= P_MAX):
        return False
    if t <= 350:
        return p <= psat(t)
    th = (t + ref.T0) / ref.TC
    return p <= ref.PC * (ref.L[0] + ref.L[1] * th + ref.L[2] * th * th)


def check(name, enthalpy, rows, n_p, h0, h1, n_h):
    worst = mpf(0)
    dp, dh = mpf(P_MAX) / n_p, (mpf(h1) - mpf(h0)) / n_h
    for i in range(n_p):
        for k in range(n_h):
            for u, v in ((0.5, 0.5),):
                p, h = (i + u) * dp, mpf(h0) + (k + v) * dh
                start = ((1 - u) * ((1 - v) * rows[i][k] + v * rows[i][k + 1]) +
                         u * ((1 - v) * rows[i + 1][k] + v * rows[i + 1][k + 1]))
                pp = max(p, mpf("1e-3"))
                t = root(enthalpy, pp, h, lowest(name, pp), highest(name, enthalpy, pp))
                if t is not None and inside(name, p, t):
                    worst = max(worst, abs(start - t))
    return worst


out = []
for name, enthalpy, n_p, h0, h1, n_h in TABLES:
    rows = node_table(name, enthalpy, n_p, h0, h1, n_h)
    worst = check(name, enthalpy, rows, n_p, h0, h1, n_h)
    assert worst < (0.2 if name == "liquid" else 5.0), (name, worst)
    out.append((name, rows, n_p, h0, h1, n_h, worst))

print("""// Generated by ph_start_table.py; do not edit.
// Start values of the temperature (degC) at (p, h) for the Newton iteration
// of the (p, h) state: T(p_i, h_k), the root of the region's enthalpy, on a
// grid even in p (0 to 100 MPa) and in h; a start is the bilinear
// interpolation of the four nodes around (p, h). Nodes beyond the reach of
// the equations continue their row in h straight.
#ifndef HYDRIX_TABLES_PH_START_TABLE_H
#define HYDRIX_TABLES_PH_START_TABLE_H

namespace hydrix {
namespace ph_start {

// clang-format off""")
for name, rows, n_p, h0, h1, n_h, worst in out:
    print("""
// %s: p_i = i %.6g Pa, h_k = %.6g + k %.6g J/kg. Inside the region, the
// start lies within %s K of the root at the cells' centres.
constexpr int %s_p_steps = %d;
constexpr int %s_h_steps = %d;
constexpr double %s_p_per_step = %s;
constexpr double %s_h0 = %s;
constexpr double %s_h_per_step = %s;
constexpr double %s_start_error = %s; // K
constexpr double %s_table[%d][%d] = {""" % (
        name, P_MAX / n_p, h0, (h1 - h0) / n_h, mp.nstr(worst, 2), name, n_p, name, n_h,
        name, (P_MAX / n_p).hex(), name, float(h0).hex(), name, ((h1 - h0) / n_h).hex(),
        name, float(worst).hex(), name, n_p + 1, n_h + 1))
    for row in rows:
        vals = [float(t).hex() for t in row]
        lines = [", ".join(vals[j:j + 4]) for j in range(0, len(vals), 4)]
        print("    {" + ",\n     ".join(lines) + "},")
    print("};")
print("""// clang-format on

} // namespace ph_start
} // namespace hydrix

#endif""")
