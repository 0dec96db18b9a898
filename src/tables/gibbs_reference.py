#!/usr/bin/python3
"""The reduced Gibbs functions of IFC-67 sub-regions 1 and 2, by mpmath.

The reduced volume and the reduced enthalpy of each sub-region
(tables_reference.py) are the derivatives of one reduced Gibbs function
zeta(theta, beta) = g/(pc vc):

    chi = d zeta/d beta,    eps = zeta - theta d zeta/d theta,

so zeta follows from them by integration in beta, up to a function of theta
alone that the enthalpy fixes up to one term c1 theta (it adds nothing to
either derivative: theta - theta 1 = 0). The constant term c0 is not free:
eps contains it (A1 of sub-region 1, B01 of sub-region 2), and the published
enthalpy already holds the internal energy of the saturated liquid at the
triple point to zero (checked below). c1 is fixed by the formulation's
reference state and by the equilibrium of the phases:

- sub-region 1, c1 = A2: the specific entropy of the saturated liquid at the
  triple point, 273.16 K and 611.2 Pa (the triple-point pressure of the
  formulation's text), is zero;
- sub-region 2, c1 = B02: at the triple point the Gibbs energies of the two
  phases are equal, so that s'' - s' = (h'' - h')/T there.

The specific entropy is s = -(pc vc/Tc) d zeta/d theta. Every function takes
mpf inputs (the exact doubles the library is given), p in Pa, tc in degC, and
works at 50 digits; slopes are by mpmath.diff on these exact functions.

    /usr/bin/python3 src/tables/gibbs_reference.py    # print A2, B02 and checks
"""
import os
import sys

from mpmath import mp, mpf, log, diff, sqrt

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import tables_reference as ref  # noqa: E402

mp.dps = 50

d = ref.d
T0, TC, PC, VC, HSCALE = ref.T0, ref.TC, ref.PC, ref.VC, ref.HSCALE
a, A = ref.a, ref.A

# The reference state: the saturated liquid at the triple point.
TC_TRIPLE = d("0.01")  # degC, 273.16 K
P_TRIPLE = d("611.2")  # Pa


def reduced(p, tc):
    return (tc + T0) / TC, p / PC


# --- sub-region 1 -------------------------------------------------------------
def _zeta1_without_c1(th, be):
    """zeta of sub-region 1 with A2 = 0."""
    Y = 1 - a[1] * th ** 2 - a[2] / th ** 6
    S = a[3] * Y ** 2 - 2 * a[4] * th + 2 * a[5] * be
    Z = Y + sqrt(S)
    # Temperature part: its enthalpy is A0 theta - sum (v - 2) Av theta^(v-1).
    z = A[0] * th * (1 - log(th)) + sum(A[v] * th ** (v - 1) for v in range(1, 11) if v != 2)
    # The beta-integral of A11 a5 Z^(-5/17): with r = sqrt(S), d beta = r dr/a5
    # and r = Z - Y, it is A11 (17/29 Z^(29/17) - 17/12 Y Z^(12/17)).
    z += A[11] * (mpf(17) / 29 * Z ** (mpf(29) / 17) - mpf(17) / 12 * Y * Z ** (mpf(12) / 17))
    # The beta-integrals of the remaining terms of chi.
    z += (A[12] + A[13] * th + A[14] * th ** 2 + A[15] * (a[6] - th) ** 10
          + A[16] / (a[7] + th ** 19)) * be
    z -= (A[17] * be + A[18] * be ** 2 + A[19] * be ** 3) / (a[8] + th ** 11)
    z -= A[20] * th ** 18 * (a[9] + th ** 2) * (a[11] * be + 1 / (a[10] + be) ** 3)
    z += A[21] * (a[12] - th) * be ** 3 + A[22] * be ** 4 / th ** 20
    return z


def _derive_A2():
    """A2 such that d zeta/d theta = 0 (s' = 0) at the triple point."""
    th, be = reduced(P_TRIPLE, TC_TRIPLE)
    return -diff(lambda t: _zeta1_without_c1(t, be), th)


A2 = _derive_A2()


def zeta1(th, be):
    return _zeta1_without_c1(th, be) + A2 * th


# --- sub-region 2 -------------------------------------------------------------
def _zeta2_without_c1(th, be):
    """zeta of sub-region 2 with B02 = 0."""
    N, N1, D, Q1, N9, N19, bL, bLp, G = ref._region2_sums(th, be)
    # Temperature part: its enthalpy is B0 theta + B01 - B03 theta^2
    # - 2 B04 theta^3 - 3 B05 theta^4; the ideal-gas term I1 theta ln beta
    # (chi = I1 theta/beta) adds nothing to the enthalpy.
    z = ref.B0 * th * (1 - log(th)) + ref.B01 + ref.B03 * th ** 2 + ref.B04 * th ** 3 \
        + ref.B05 * th ** 4
    z += ref.I1 * th * log(be)
    z -= sum(be ** m * N[m] for m in range(1, 6))
    # d(1/D)/d beta = (mu - 2) beta^(1-mu)/D^2 for D = beta^(2-mu) + ...
    z -= sum(N[m] / D[m] for m in range(6, 9))
    # d(beta G)/d beta = 11 G, G = (beta/betaL)^10.
    z += be * G * N9
    return z


def _derive_B02():
    """B02 such that zeta2 = zeta1 at the triple point."""
    th, be = reduced(P_TRIPLE, TC_TRIPLE)
    return (zeta1(th, be) - _zeta2_without_c1(th, be)) / th


B02 = _derive_B02()


def zeta2(th, be):
    return _zeta2_without_c1(th, be) + B02 * th


# --- properties from zeta -----------------------------------------------------
ZETA = {"liquid": zeta1, "steam": zeta2}


def gibbs(region, p, tc):
    """Specific Gibbs energy, J/kg."""
    return HSCALE * ZETA[region](*reduced(p, tc))


def entropy(region, p, tc):
    """Specific entropy s = -dg/dT, J/(kg K)."""
    zeta = ZETA[region]
    th, be = reduced(p, tc)
    return -HSCALE / TC * diff(lambda t: zeta(t, be), th)


def volume(region, p, tc):
    """Specific volume dg/dp, m3/kg."""
    zeta = ZETA[region]
    th, be = reduced(p, tc)
    return HSCALE / PC * diff(lambda q: zeta(th, q), be)


def enthalpy(region, p, tc):
    return gibbs(region, p, tc) + (tc + T0) * entropy(region, p, tc)


def thermo(region, p, tc):
    """Every derived property at (p, tc) from the second derivatives of zeta:
    s, ds/dp, ds/dT, cp, cv, w, alpha, kappa_t and the density."""
    zeta = ZETA[region]
    th, be = reduced(p, tc)
    T = tc + T0
    with mp.workdps(2 * mp.dps):  # second derivatives by differences
        z_t = +diff(zeta, (th, be), (1, 0))
        z_b = +diff(zeta, (th, be), (0, 1))
        z_tt = +diff(zeta, (th, be), (2, 0))
        z_tb = +diff(zeta, (th, be), (1, 1))
        z_bb = +diff(zeta, (th, be), (0, 2))
    v = VC * z_b
    dv_dt = VC * z_tb / TC
    dv_dp = VC * z_bb / PC
    s = -HSCALE / TC * z_t
    cp = -HSCALE / TC * th * z_tt  # T ds/dT
    alpha = dv_dt / v
    kappa_t = -dv_dp / v
    cv = cp - T * v * alpha ** 2 / kappa_t
    w = sqrt(v / (kappa_t - T * v * alpha ** 2 / cp))
    return {"s": s, "ds_dp": -dv_dt, "ds_dt": cp / T, "cp": cp, "cv": cv, "w": w,
            "alpha": alpha, "kappa_t": kappa_t, "rho": 1 / v}


def temperature_at_ps(region, p, s, start):
    """The temperature, degC, at which s(p, t) = s in the region."""
    from mpmath import findroot
    return findroot(lambda t: entropy(region, d(p), t) - d(s), mpf(start), tol=mpf(10) ** -40)


# The (p, s) states of the tests (src/tables/ps_test.cpp): (name, region,
# p Pa, s J/(kg K), start degC).
PS_STATES = [
    ("compressed liquid", "liquid", "5e6", "2000", 190),
    ("superheated steam", "steam", "1e6", "7000", 250),
    ("steam above 350 degC and pc", "steam", "3e7", "6000", 480),
    ("steam below the triple-point pressure", "steam", "100", "10000", 100),
]


if __name__ == "__main__":
    print(f"A2  = {mp.nstr(A2, 25)}")
    print(f"B02 = {mp.nstr(B02, 25)}")
    print(f"A2 as double  {float(A2)!r}")
    print(f"B02 as double {float(B02)!r}")
    pt, tt = P_TRIPLE, TC_TRIPLE
    u = ref.liquid_enthalpy(pt, tt) - pt * ref.liquid_volume(pt, tt)
    print(f"u' at the triple point: {mp.nstr(u, 10)} J/kg")
    print(f"s' at the triple point: {mp.nstr(entropy('liquid', pt, tt), 10)} J/(kg K)")
    print(f"s'' at the triple point: {mp.nstr(entropy('steam', pt, tt), 15)} J/(kg K)")
    hlv = ref.steam_enthalpy(pt, tt) - ref.liquid_enthalpy(pt, tt)
    print(f"(h''-h')/T: {mp.nstr(hlv / (tt + T0), 15)} J/(kg K)")
    for name, region, p, s, start in PS_STATES:
        print(f"T({p} Pa, {s} J/(kg K)), {name}: "
              f"{mp.nstr(temperature_at_ps(region, p, s, start), 20)} degC")
