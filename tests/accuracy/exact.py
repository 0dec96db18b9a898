"""The exact values of every output of hydrix, by mpmath.

Each function takes the inputs as mpf (the exact values of the doubles the
library is given) and returns the exact value of the equations for them: the
IFC-67 saturation line, the sub-region 1 and 2 volume and enthalpy equations
(from src/tables/tables_reference.py, which shares nothing with the C++), the
two viscosity correlations, the surface tension and the two Haas brine
correlations. Every coefficient is the exact double of its decimal literal.
Slopes are the derivatives of these exact functions (mpmath.diff, which
raises the working precision for the difference, so they are exact to the
digits kept).
"""
import os
import sys

from mpmath import mp, mpf, exp, log, sqrt, diff

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "..", "src", "tables"))
import tables_reference as ref  # noqa: E402

mp.dps = 34  # the largest cancellation (sub-region 1 enthalpy near 0 degC) loses about 5 digits

d = ref.d
T0, TC, PC = ref.T0, ref.TC, ref.PC
K = ref.K


def psat(tc):
    """IFC-67 saturation pressure, Pa, at tc (degC)."""
    th = (tc + T0) / TC
    y = 1 - th
    num = y * (K[0] + y * (K[1] + y * (K[2] + y * (K[3] + y * K[4]))))
    den = th * (1 + y * (K[5] + y * K[6]))
    return PC * exp(num / den - y / (K[7] * y * y + K[8]))


def dpsat(tc):
    return diff(psat, tc)


def saturation_temperature(p):
    """The Newton iteration of sateh2o from its built-in start, in exact
    arithmetic: (tsat, dtsatdp) or None where it does not converge."""
    t = d("4606.0") / (d("24.02") - log(p)) - T0
    for _ in range(21):
        ps, dps = psat(t), dpsat(t)
        t = t + (p - ps) / dps
        if abs((p - ps) / p) <= d("1e-05"):
            return t, 1 / dps
    return None


def surface_tension(tc):
    if not tc < d("374.15"):
        return mpf(0)
    tau = (d("374.15") - tc) / TC
    return d("0.2358") * tau ** d("1.256") * (1 - d("0.625") * tau)


# --- sub-region 1 and the liquid viscosity ---------------------------------
def liquid_rho(p, tc):
    return 1 / ref.liquid_volume(p, tc)


def liquid_h(p, tc):
    return ref.liquid_enthalpy(p, tc)


def liquid_mu(p, tc):
    x = d("247.8") / (tc + d("133.15"))
    mu0 = d("2.414e-05") * mpf(10) ** x
    return mu0 * (1 + (p - psat(tc)) * d("1.0467e-11") * (tc - d("31.85")))


# --- sub-region 2 and the steam viscosity ----------------------------------
def steam_rho(p, tc):
    return 1 / ref.steam_volume(p, tc)


def steam_h(p, tc):
    return ref.steam_enthalpy(p, tc)


def steam_mu_of(tc, rho, low):
    """The steam viscosity correlation; `low` selects the formula of
    tc <= 350 degC (fixed by the state, so a slope never straddles it)."""
    if low:
        return d("8.04e-06") + d("4.07e-08") * tc - (d("1.858e-07") - d("5.9e-10") * tc) * rho
    poly = d("8.04e-06") + rho * (d("3.53e-08") + rho * (d("6.765e-11") + rho * d("1.021e-14")))
    return poly + d("4.07e-08") * tc


# --- brine ---------------------------------------------------------------
def molality(w):
    if w < 0 or w > 100:
        return mpf(0)
    return w / ((100 - w) * d("0.05844"))


def brine_psat(w, tc):
    m = molality(w)
    if not m > 0:
        return psat(tc)
    T = tc + T0
    A = d("1.0") + m * (d("5.93582e-06") + m * (d("-5.19386e-05") + m * d("1.23156e-05")))
    B = m * (d("1.1542e-06") + m * (d("1.41254e-07") + m * (d("-1.92476e-08") + m * (
        d("-1.70717e-09") + m * d("1.0539e-10")))))
    return psat(exp(log(T) / (A + B * T)) - T0)


def brine_rho(w, p, tc):
    m = molality(w)
    rhow = liquid_rho(p, tc)
    if not m > 0:
        return rhow
    vw = 1 / rhow
    phi0 = d("-167.219") + vw * (d("448550.0") + vw * d("-261070000.0"))
    y = vw / (d("0.0031975") - vw)
    S = d("-0.0013644") + d("13970.0") * vw
    phi = phi0 + sqrt(m) * y * y * S
    return (1000 + d("58.44") * m) / (1000 * vw + m * phi / 1000)


# --- whole states: every output at one (p, tc) ----------------------------
def _slopes(f, p, tc):
    return f(p, tc), diff(lambda q: f(q, tc), p), diff(lambda t: f(p, t), tc)


def liquid_state(p, tc):
    rho, drho_dp, drho_dt = _slopes(liquid_rho, p, tc)
    h, dh_dp, dh_dt = _slopes(liquid_h, p, tc)
    mu, dmu_dp, dmu_dt = _slopes(liquid_mu, p, tc)
    return {"rho": rho, "drho_dp": drho_dp, "drho_dt": drho_dt, "h": h, "dh_dp": dh_dp,
            "dh_dt": dh_dt, "mu": mu, "dmu_dp": dmu_dp, "dmu_dt": dmu_dt, "nu": mu / rho,
            "kappa": drho_dp / rho}


def steam_state(p, tc):
    rho, drho_dp, drho_dt = _slopes(steam_rho, p, tc)
    h, dh_dp, dh_dt = _slopes(steam_h, p, tc)
    low = tc <= 350
    mu = steam_mu_of(tc, rho, low)
    dmu_dp = diff(lambda q: steam_mu_of(tc, steam_rho(q, tc), low), p)
    dmu_dt = diff(lambda t: steam_mu_of(t, steam_rho(p, t), low), tc)
    return {"rho": rho, "drho_dp": drho_dp, "drho_dt": drho_dt, "h": h, "dh_dp": dh_dp,
            "dh_dt": dh_dt, "mu": mu, "dmu_dp": dmu_dp, "dmu_dt": dmu_dt, "nu": mu / rho,
            "kappa": drho_dp / rho}
