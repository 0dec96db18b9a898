#!/usr/bin/python3
"""Writes temperature_table.h: the saturation temperature of the IFC-67
saturation line, the exact root of the K-function, from psat(0 degC) to
psat(350 degC) as Taylor polynomials, by 40-digit mpmath.

    /usr/bin/python3 src/saturation/temperature_table.py > src/saturation/temperature_table.h

The rows are spaced evenly in log2 p as the bits of the double p give it
(exponent and leading mantissa bits, sixteen rows an octave): row j serves
the doubles whose bit patterns lie in [B + j 2^48, B + (j + 1) 2^48), B =
bits(p_0) - 2^47, p_0 the double psat(0 degC); its row is
(bits(p) - B) >> 48, with no logarithm and no rounding. Row 0 is centred at
p_0 itself, so that the temperature next to 0 degC keeps a relative error of
its own; every other row at the double nearest the middle of its interval.
The polynomials are in the relative offset z = (p - p_j)/p_j from the centre
p_j (|z| <= 1/32): p - p_j is exact and z has the rounding of one product
only, where ln p rounded to a double would carry up to 2 ulps of the
temperature by itself (at 100 degC half an ulp of ln p moves tc by
2.5e-14 K, where an ulp of tc is 1.4e-14 K). The row holds p_j, 1/p_j as a
double and the double of its remainder, the Taylor coefficients a_0..a_10
of tc (degC) in z, a_0 and a_1 each in two parts as 1/p_j, and those of the
slope dtc/dp = (dtc/dz)/p_j, b_k = (k + 1) a_(k+1)/p_j for k = 0..12, b_0
in two parts. The tabulated pressures psat(0 degC) and psat(350 degC) are
the doubles the library's saturation pressure gives there (the doubles
nearest the exact values, which pressure_table.h holds as its first part at
the rows' centres). The K-function is src/tables/tables_reference.py's.

The coefficients come from the Taylor series of psat about the exact root
t_j at p_j, reverted. The script checks each row before it prints: at 65
points of its interval, both ends included, the polynomials with the exact
coefficients (the truncation) and with the rounded ones (the table), both
summed exactly, against the root found by mpmath and the slope
1/(dpsat/dT) there.
"""
import os
import sys

import struct

from mpmath import mp, mpf, taylor, findroot

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "tables"))
import tables_reference as ref  # noqa: E402

mp.dps = 40
SHIFT = 48  # sixteen rows an octave
DEGREE = 10
SLOPE_DEGREE = 12
COLUMNS = 30  # p_j, 1/p_j (two parts), a0, a1 (two parts each), a2..a10, b0 (two parts), b1..b12

psat = ref.saturation_pressure
P_MIN = float(psat(mpf(0)))
P_MAX = float(psat(mpf(350)))


def bits(x):
    return struct.unpack("<Q", struct.pack("<d", x))[0]


def double(b):
    return struct.unpack("<d", struct.pack("<Q", b))[0]


BASE = bits(P_MIN) - (1 << (SHIFT - 1))
ROWS = ((bits(P_MAX) - BASE) >> SHIFT) + 1


def dpsat(t):
    return mp.diff(psat, t)


def revert(f, n):
    """The series b with f(b(z)) = z to order n, for f[0] = 0, f[1] != 0."""
    b = [mpf(0), 1 / f[1]] + [mpf(0)] * (n - 1)
    for m in range(2, n + 1):
        c = [mpf(0)] * (n + 1)
        power = [mpf(1)] + [mpf(0)] * n
        for k in range(1, n + 1):
            power = [sum(power[i] * b[j - i] for i in range(j + 1)) for j in range(n + 1)]
            for j in range(n + 1):
                c[j] += f[k] * power[j]
        b[m] = -c[m] / f[1]
    return b


def poly(coefficients, u):
    r = mpf(0)
    for a in reversed(coefficients):
        r = r * u + a
    return r


def split(x):
    hi = float(x)
    return hi, float(x - mpf(hi))


def root(p, start):
    return findroot(lambda t: psat(t) - p, start, tol=mpf(10) ** -36)


# Errors of the temperature relative to itself in kelvin, of the slope relative to itself.
worst = {"value truncation": 0, "slope truncation": 0, "value table": 0, "slope table": 0}
rows = []
t_start = mpf(0)
for j in range(ROWS):
    lo = mpf(double(BASE + (j << SHIFT)))
    hi = mpf(double(BASE + ((j + 1) << SHIFT) - 1))  # the last double of the row
    pj = mpf(P_MIN) if j == 0 else mpf(float((lo + hi) / 2))
    tj = root(pj, t_start)
    t_start = tj
    f = [mpf(0)] + [x / pj for x in taylor(psat, tj, SLOPE_DEGREE + 1)[1:]]
    a = [tj] + revert(f, SLOPE_DEGREE + 1)[1:]
    b = [(k + 1) * a[k + 1] / pj for k in range(SLOPE_DEGREE + 1)]
    a = a[:DEGREE + 1]
    a0, a1, b0, r = split(a[0]), split(a[1]), split(b[0]), split(1 / pj)
    row = ([float(pj), r[0], r[1], a0[0], a0[1], a1[0], a1[1]] +
           [float(x) for x in a[2:]] + [b0[0], b0[1]] + [float(x) for x in b[1:]])
    assert len(row) == COLUMNS and mpf(row[0]) == pj
    ta = [mpf(a0[0]) + mpf(a0[1]), mpf(a1[0]) + mpf(a1[1])] + [mpf(x) for x in row[7:16]]
    tb = [mpf(b0[0]) + mpf(b0[1])] + [mpf(x) for x in row[18:30]]
    for i in range(65):
        z = (lo + (hi - lo) * i / 64) / pj - 1
        t = root(pj * (1 + z), tj)
        dt = 1 / dpsat(t)
        kelvin = t + ref.T0
        for key, approx, exact, scale in (
                ("value truncation", poly(a, z), t, kelvin),
                ("slope truncation", poly(b, z), dt, dt),
                ("value table", poly(ta, z), t, kelvin),
                ("slope table", poly(tb, z), dt, dt)):
            worst[key] = max(worst[key], abs(approx - exact) / abs(scale))
    rows.append(row)

# The temperature relative to itself in kelvin (an ulp of it is 1.1e-16 to
# 2.2e-16 of itself), the slope relative to itself: the truncation far below
# an ulp, the rounded coefficients within a fifth of one.
assert worst["value truncation"] < 1e-18 and worst["slope truncation"] < 1e-17, worst
assert worst["value table"] < 2.2e-17 and worst["slope table"] < 2.2e-17, worst

print("""// Generated by temperature_table.py; do not edit.
// The IFC-67 saturation temperature (the root of the K-function) from
// psat(0 °C) to psat(350 °C) as Taylor polynomials in the relative pressure
// offset z = (p - p_j)/p_j: row j serves the doubles p whose bits lie in
// [base + j 2^48, base + (j + 1) 2^48), sixteen rows an octave.
// Columns: p_j (Pa), 1/p_j (a double and its remainder); tc's coefficients
// a_0 and a_1 (two parts each), a_2..a_10 (degC); the slope dtc/dp's
// coefficients b_0 (two parts), b_1..b_12 (K/Pa), b_k = (k + 1) a_(k+1)/p_j.
// Relative to the temperature in kelvin (the slope: to itself) over each
// interval: truncation below %s (value) and %s (slope); with the
// coefficients as rounded here, and summed exactly, within %s and %s.
#ifndef HYDRIX_SATURATION_TEMPERATURE_TABLE_H
#define HYDRIX_SATURATION_TEMPERATURE_TABLE_H

namespace hydrix {
namespace saturation_line {

// clang-format off
constexpr int temperature_rows = %d;
constexpr int temperature_columns = %d;
constexpr double temperature_p_min = %s; // psat(0 °C), Pa: row 0's centre
constexpr double temperature_p_max = %s; // psat(350 °C), Pa
constexpr unsigned long long temperature_base = 0x%xull; // bits(p_0) - 2^47
constexpr int temperature_shift = %d;

alignas(64) constexpr double temperature_table[temperature_rows][temperature_columns] = {""" % (
    mp.nstr(worst["value truncation"], 2), mp.nstr(worst["slope truncation"], 2),
    mp.nstr(worst["value table"], 2), mp.nstr(worst["slope table"], 2), ROWS, COLUMNS,
    P_MIN.hex(), P_MAX.hex(), BASE, SHIFT))
for row in rows:
    print("    {" + ", ".join(v.hex() for v in row[:4]) + ",")
    for i in range(4, COLUMNS, 4):
        end = "}," if i + 4 >= COLUMNS else ","
        print("     " + ", ".join(v.hex() for v in row[i:i + 4]) + end)
print("""};
// clang-format on

} // namespace saturation_line
} // namespace hydrix

#endif""")
