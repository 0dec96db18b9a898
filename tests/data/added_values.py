#!/usr/bin/python3
"""Reference values for the states of added_values.csv, at 50 digits.

Written from the equations of IFC-67 sub-region 2 (reduced volume and
reduced enthalpy with their partial derivatives) and of the steam viscosity
correlation, independently of the library's code, with the coefficients of
src/tables/tables_reference.py. Every input and every coefficient is taken as
the exact double that its decimal literal gives. The equations are written
out here once more, in double-precision order with a running error bound,
because the row tolerances are that bound: the mpmath transcription gives
exact values, not the rounding of the library's order of operations.

Each value carries a first-order running error bound of its evaluation in
double precision in the order the equations are written (one rounding of
half an ulp per operation, exp counted as one rounding; integer powers by
repeated multiplication). The row's rtol is twice that bound relative to the
value, and at least 4 ulp, rounded up to two digits.

    /usr/bin/python3 tests/data/added_values.py > tests/data/added_values.csv
    /usr/bin/python3 tests/data/added_values.py --check tests/data/property_values.csv

The second form evaluates the shared table's steam rows instead and prints
how far this evaluation is from their values (it fails beyond 1e-16), and its
rtol beside theirs. With --visibility it scans sub-region 2 for the largest
change, in units of rtol, that b(8,1) in its last digit makes.
"""

import math
import os
import sys

import mpmath

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "src",
                                "tables"))
import tables_reference as ref  # noqa: E402

mpmath.mp.dps = 50
U = mpmath.mpf(2) ** -53  # unit roundoff of a double


class R:
    """A real value with the running bound of its rounding error."""

    __slots__ = ("v", "e")

    def __init__(self, v, e=0):
        self.v = mpmath.mpf(v)
        self.e = mpmath.mpf(e)

    @staticmethod
    def of(x):
        return x if isinstance(x, R) else R(float(x))

    def _round(self):
        self.e += U * abs(self.v)
        return self

    def __add__(self, o):
        o = R.of(o)
        return R(self.v + o.v, self.e + o.e)._round()

    __radd__ = __add__

    def __sub__(self, o):
        o = R.of(o)
        return R(self.v - o.v, self.e + o.e)._round()

    def __rsub__(self, o):
        return R.of(o) - self

    def __mul__(self, o):
        o = R.of(o)
        return R(self.v * o.v, abs(self.v) * o.e + abs(o.v) * self.e)._round()

    __rmul__ = __mul__

    def __truediv__(self, o):
        o = R.of(o)
        q = self.v / o.v
        return R(q, (self.e + abs(q) * o.e) / abs(o.v))._round()

    def __rtruediv__(self, o):
        return R.of(o) / self

    def __neg__(self):
        return R(-self.v, self.e)


def exp(x):
    v = mpmath.exp(x.v)
    return R(v, abs(v) * x.e)._round()


def power(x, k):
    """x^k, k >= 1, by repeated multiplication."""
    r = x
    for _ in range(k - 1):
        r = r * x
    return r


def total(terms):
    s = terms[0]
    for t in terms[1:]:
        s = s + t
    return s


def rtol_of(x):
    v = abs(x.v)
    ulp = mpmath.mpf(2) ** (mpmath.floor(mpmath.log(v, 2)) - 52)
    r = max(2 * x.e / v, 4 * ulp / v)
    digits = int(mpmath.floor(mpmath.log10(r)))
    m = mpmath.ceil(r / mpmath.mpf(10) ** (digits - 1))
    return float(m * mpmath.mpf(10) ** (digits - 1))


# IFC-67 sub-region 2 and the steam viscosity: the coefficients of the one
# transcription of the formulation (src/tables/tables_reference.py), as the
# doubles of their literals.
T0, Tc, pc, vc, pcvc = (float(x) for x in (ref.T0, ref.TC, ref.PC, ref.VC, ref.HSCALE))
b, I1 = float(ref.b), float(ref.I1)
L0, L1, L2 = (float(x) for x in ref.L)
# B(mu, nu) and z(mu, nu), by group mu.
BZ = {mu: [(float(B), z) for B, z in terms] for mu, terms in ref.BZ.items()}
# b(mu, lambda) and x(mu, lambda) of the denominators of groups 6 to 8.
BX = {mu: [(float(c), x) for c, x in terms] for mu, terms in ref.bx.items()}
B9 = [float(x) for x in ref.B9]
B0, B01, B03, B04, B05 = (float(x) for x in (ref.B0, ref.B01, ref.B03, ref.B04, ref.B05))
# Steam viscosity.
MU0, MUT, MURHO, MURHOT = (float(x) for x in (ref.MU_0, ref.MU_T, ref.MU_RHO, ref.MU_RHOT))
MU_POLY = [float(x) for x in ref.MU_POLY]


def region2(p, tc):
    """Every output of the sub-region 2 procedures at p (Pa), tc (°C)."""
    p, tc = R(p), R(tc)
    th = (tc + T0) / Tc
    be = p / pc
    X = exp(b * (1 - th))
    L = L0 + L1 * th + L2 * power(th, 2)
    dL = L1 + 2 * L2 * th
    ddL = R(2) * L2
    G = power(be / L, 10)
    N, N1, N2 = {}, {}, {}
    for mu, terms in BZ.items():
        xs = [B * power(X, z) for B, z in terms]
        N[mu] = total(xs)
        N1[mu] = total([z * t for (_, z), t in zip(terms, xs)])
        N2[mu] = total([z * z * t for (_, z), t in zip(terms, xs)])
    x9 = [R.of(B9[0])] + [B9[k] * power(X, k) for k in range(1, 7)]
    N9 = total(x9)
    N19 = total([k * x9[k] for k in range(1, 7)])
    N29 = total([k * k * x9[k] for k in range(1, 7)])
    D, Q1, Q2, T = {}, {}, {}, {}
    for mu, terms in BX.items():
        xs = [bb * power(X, x) for bb, x in terms]
        D[mu] = 1 / power(be, mu - 2) + total(xs)
        Q1[mu] = total([x * t for (_, x), t in zip(terms, xs)])
        Q2[mu] = total([x * x * t for (_, x), t in zip(terms, xs)])
        T[mu] = (mu - 2) / power(be, mu - 1) * N[mu] / power(D[mu], 2)

    def bp(k):  # beta^k, k >= 0
        return R(1) if k == 0 else power(be, k)

    chi = total([I1 * th / be] + [-(mu * bp(mu - 1) * N[mu]) for mu in range(1, 6)] +
                [-T[mu] for mu in (6, 7, 8)] + [11 * G * N9])
    rho = 1 / (chi * vc)
    dchidb = total([-(I1 * th / power(be, 2))] +
                   [-(mu * (mu - 1) * bp(mu - 2) * N[mu]) for mu in range(2, 6)] +
                   [-(T[mu] * (2 * (mu - 2) / (power(be, mu - 1) * D[mu]) - (mu - 1) / be))
                    for mu in (6, 7, 8)] + [110 * G * N9 / be])
    dchidt = total([I1 / be, b * total([mu * bp(mu - 1) * N1[mu] for mu in range(1, 6)]),
                    -(b * total([2 * T[mu] * Q1[mu] / D[mu] - (mu - 2) / power(be, mu - 1) *
                                 N1[mu] / power(D[mu], 2) for mu in (6, 7, 8)])),
                    -(11 * G * (b * N19 + 10 * N9 * dL / L))])
    drhodt = -(power(rho, 2) * vc * dchidt / Tc)
    drhodp = -(power(rho, 2) * vc * dchidb / pc)

    bt = b * th
    F = {mu: N[mu] + bt * N1[mu] for mu in range(1, 9)}
    last = N9 * (1 + 10 * th * dL / L) + bt * N19
    eps = total([B0 * th, R.of(B01), -(B03 * power(th, 2)), -(2 * B04 * power(th, 3)),
                 -(3 * B05 * power(th, 4))] +
                [-(bp(mu) * F[mu]) for mu in range(1, 6)] +
                [-((F[mu] - bt * N[mu] * Q1[mu] / D[mu]) / D[mu]) for mu in (6, 7, 8)] +
                [be * G * last])
    depsdb = total([-(mu * bp(mu - 1) * F[mu]) for mu in range(1, 6)] +
                   [-((mu - 2) / power(be, mu - 1) * (F[mu] - 2 * bt * N[mu] * Q1[mu] / D[mu]) /
                      power(D[mu], 2)) for mu in (6, 7, 8)] + [11 * G * last])
    depsdt = total([B0, -(2 * B03 * th), -(6 * B04 * power(th, 2)), -(12 * B05 * power(th, 3)),
                    power(R.of(b), 2) * th * total([bp(mu) * N2[mu] for mu in range(1, 6)])] +
                   [power(R.of(b), 2) * th / D[mu] *
                    (N2[mu] - (2 * N1[mu] * Q1[mu] + N[mu] * Q2[mu]) / D[mu] +
                     2 * N[mu] * power(Q1[mu], 2) / power(D[mu], 2)) for mu in (6, 7, 8)] +
                   [th * be * G * (N9 * (10 * ddL - 110 * power(dL, 2) / L) / L -
                                   20 * b * N19 * dL / L - power(R.of(b), 2) * N29)])
    h = pcvc * eps
    dhdp = pcvc * depsdb / pc
    dhdt = pcvc * depsdt / Tc

    if tc.v <= 350:
        A = MURHO - MURHOT * tc
        mu = MU0 + MUT * tc - A * rho
        dmudp = -(A * drhodp)
        dmudt = MUT + MURHOT * rho - A * drhodt
    else:
        P = R.of(MU_POLY[3])
        for c in reversed(MU_POLY[:3]):
            P = P * rho + c
        mu = P + MUT * tc
        d = [k * R.of(MU_POLY[k]) for k in range(1, 4)]
        S = d[2]
        for c in reversed(d[:2]):
            S = S * rho + c
        S = S * 1.0
        dmudp = S * drhodp
        dmudt = S * drhodt + MUT
    return {
        "dyvph2o": {"rho": rho, "drhodp": drhodp, "drhodt": drhodt},
        "compvph2o": {"kappa": (1 / rho) * drhodp},
        "envph2o": {"h": h, "dhdp": dhdp, "dhdt": dhdt},
        "vdivph2o": {"mu": mu, "dmudp": dmudp, "dmudt": dmudt},
        "vkivph2o": {"nu": mu / rho},
    }


# States added for single coefficients, with the reason for each.
ADDED = [
    # b(8,1) of the denominator D(8) = beta^-6 + b(8,1) X^54 + b(8,2) X^27:
    # X^54 matters only next to the saturation line at the upper temperatures
    # of the steam region, where the terms of the slopes cancel. There its
    # last given digit moves dhdt by 3.8e-11 against an rtol of 1.1e-11.
    (12.0e6, 325.0, "dyvph2o envph2o vdivph2o compvph2o vkivph2o"),
]


def inputs_of(proc, p, tc):
    deriv = "deriv=1 " if proc in ("dyvph2o", "envph2o", "vdivph2o") else ""
    return f"{deriv}p={p!r} tc={tc!r}"


def fmt(x):
    s = mpmath.nstr(x, 17, min_fixed=1, max_fixed=0)
    return s.replace("e+", "e+").replace("e-0", "e-")


def psat_of(tc):
    """IFC-67 saturation pressure (Pa) at tc (°C), for laying out grids."""
    return float(ref.saturation_pressure(mpmath.mpf(tc)))


def steam_grid(nt, np_):
    """States over sub-region 2: 0.01 to 800 °C, 10 Pa up to the saturation
    line (to 350 °C) or the boundary to sub-region 3 (p = pc L(theta))."""
    for i in range(nt):
        tc = 0.01 + (800.0 - 0.01) * i / (nt - 1)
        th = (tc + T0) / Tc
        hi = psat_of(tc) if tc <= 350.0 else min(pc * (L0 + th * (L1 + th * L2)), 1e8)
        for j in range(np_):
            yield 10.0 * (hi / 10.0) ** (j / (np_ - 1)), tc


def visibility(table, index, value, nt, np_):
    """Largest change of any sub-region 2 output, in units of its rtol, when
    one coefficient takes another value, over an nt x np_ grid."""
    worst = (0.0, None)
    original = table[index]
    for p, tc in steam_grid(nt, np_):
        base = region2(p, tc)
        table[index] = value
        mut = region2(p, tc)
        table[index] = original
        for proc, outs in base.items():
            for out, x in outs.items():
                r = float(abs(mut[proc][out].v - x.v) / abs(x.v)) / rtol_of(x)
                if r > worst[0]:
                    worst = (r, f"{proc} {out} at p={p:.6g} tc={tc:.6g}")
    return worst


def main(argv):
    if len(argv) == 2 and argv[1] == "--visibility":
        # b(8,1) in its last given digit: the one last-digit change of the
        # steam coefficients that no row of the shared table sees.
        r, where = visibility(BX[8], 0, (-0.8532322922, 54), 40, 40)
        print(f"b(8,1) -0.8532322921 -> -0.8532322922: at most {r:.2g} rtol ({where})")
        return 0
    if len(argv) == 3 and argv[1] == "--check":
        worst = 0.0
        for line in open(argv[2]).read().splitlines()[1:]:
            proc, inputs, out, value, rtol, _ = line.split(",")
            args = dict(kv.split("=") for kv in inputs.split())
            if proc not in ("dyvph2o", "compvph2o", "envph2o", "vdivph2o", "vkivph2o"):
                continue
            x = region2(float(args["p"]), float(args["tc"]))[proc][out]
            rel = float(abs(x.v - mpmath.mpf(value)) / abs(x.v))
            worst = max(worst, rel)
            print(f"{proc:10} {inputs:32} {out:7} rel {rel:.2g}  rtol {rtol_of(x):.2g} "
                  f"(table {float(rtol):.2g})")
        print(f"largest relative difference from the table: {worst:.2g}")
        # Both are 50-digit evaluations rounded to 17 digits.
        return 0 if worst <= 1e-16 else 1
    print("procedure,inputs,output,value,rtol,status")
    for p, tc, procs in ADDED:
        res = region2(p, tc)
        for proc in procs.split():
            for out, x in res[proc].items():
                print(f"{proc},{inputs_of(proc, p, tc)},{out},{fmt(x.v)},{rtol_of(x):.2g},")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
