"""The exact values of every output of hydrix, by mpmath.

Each function takes the inputs as mpf (the exact values of the doubles the
library is given) and returns the exact value of the equations for them: the
IFC-67 saturation line, the sub-region 1 and 2 volume and enthalpy equations,
the two viscosity correlations, the surface tension and the two Haas brine
correlations, all from the one mpmath transcription of the formulation
(src/tables/tables_reference.py, which shares nothing with the C++). Every
coefficient is the exact double of its decimal literal. Slopes are the
derivatives of these exact functions (mpmath.diff, which raises the working
precision for the difference, so they are exact to the digits kept).
"""
import os
import sys

from mpmath import mp, mpf, log, diff, findroot

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "..", "src", "tables"))
import tables_reference as ref  # noqa: E402

mp.dps = 34  # the largest cancellation (sub-region 1 enthalpy near 0 degC) loses about 5 digits

d = ref.d
T0, TC, PC = ref.T0, ref.TC, ref.PC
K = ref.K

psat = ref.saturation_pressure
surface_tension = ref.surface_tension
liquid_mu = ref.liquid_viscosity
liquid_h = ref.liquid_enthalpy
steam_h = ref.steam_enthalpy
steam_mu_of = ref.steam_viscosity_of
molality = ref.molality
brine_psat = ref.brine_vapour_pressure
brine_rho = ref.brine_density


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


def saturation_root(p):
    """The exact root of the saturation line at p and the slope dT/dp there."""
    t = findroot(lambda t: psat(t) - p, d("4606.0") / (d("24.02") - log(p)) - T0,
                 tol=mpf(10) ** -(mp.dps - 6))
    return t, 1 / dpsat(t)


def liquid_rho(p, tc):
    return 1 / ref.liquid_volume(p, tc)


def steam_rho(p, tc):
    return 1 / ref.steam_volume(p, tc)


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
    low = tc <= ref.MU_BRANCH
    mu = steam_mu_of(tc, rho, low)
    dmu_dp = diff(lambda q: steam_mu_of(tc, steam_rho(q, tc), low), p)
    dmu_dt = diff(lambda t: steam_mu_of(t, steam_rho(p, t), low), tc)
    return {"rho": rho, "drho_dp": drho_dp, "drho_dt": drho_dt, "h": h, "dh_dp": dh_dp,
            "dh_dt": dh_dt, "mu": mu, "dmu_dp": dmu_dp, "dmu_dt": dmu_dt, "nu": mu / rho,
            "kappa": drho_dp / rho}


# --- the state at (p, h) -----------------------------------------------------
def ph_state(liquid, p, h, tc):
    """The single-phase state of sub-region 1 (liquid) or 2 at (p, h): the
    exact root T of h(p, T) = h by Newton's method from tc (a start within
    some 1e-12 of it: three steps reach the working precision), and there
    dT/dp|h = -(dh/dp)/cp, dT/dh|p = 1/cp, the density,
    drho/dp|h = drho/dp - (drho/dT)(dh/dp)/cp and drho/dh|p = (drho/dT)/cp."""
    f = liquid_h if liquid else steam_h
    rho = liquid_rho if liquid else steam_rho
    t = tc
    for _ in range(3):
        t = t - (f(p, t) - h) / diff(lambda u: f(p, u), t)
    _, h_p, cp = _slopes(f, p, t)
    r, r_p, r_t = _slopes(rho, p, t)
    return {"tc": t, "dtc_dp": -h_p / cp, "dtc_dh": 1 / cp, "rho": r,
            "drho_dp": r_p - r_t * h_p / cp, "drho_dh": r_t / cp}
