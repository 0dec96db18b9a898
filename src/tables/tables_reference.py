#!/usr/bin/python3
"""The formulation in mpmath, once, and the reference values of the
steam-table tests, by 50-digit arithmetic.

An evaluation of its own of the IFC-67 equations (the saturation line, the
sub-region 1 and sub-region 2 reduced volume and reduced enthalpy), of the
surface tension, of the two viscosity correlations and of the two Haas brine
correlations, written out from the publications with mpmath and sharing
nothing with the library's C++. The generators, the accuracy check and the
added reference states import it. Every coefficient and input is taken as the exact double that
its decimal literal gives, so the results are the exact values of the
formulation for those doubles.

    /usr/bin/python3 src/tables/tables_reference.py              # print the values
    /usr/bin/python3 src/tables/tables_reference.py --check CSV  # and check this
        evaluation against an independent table of procedure values
        (columns procedure, inputs, output, value)
"""
import sys

from mpmath import mp, mpf, exp, log, sqrt, findroot, diff

mp.dps = 50


def d(x):
    """The exact value of the double nearest the decimal literal x."""
    return mpf(float(x))


T0 = d("273.15")
TC = d("647.3")
PC = d("22120000.0")
VC = d("0.00317")
HSCALE = d("70120.4")  # pc vc, J/kg

# --- saturation line (the K-function) ---------------------------------------
K = [d(k) for k in ("-7.691234564", "-26.08023696", "-168.1706546", "64.23285504",
                    "-118.9646225", "4.16711732", "20.9750676", "1000000000.0", "6.0")]


def psat(tc):
    """The saturation pressure at tc given as a decimal literal (degC)."""
    return saturation_pressure(d(tc))


# --- sub-region 1 -------------------------------------------------------------
a = [None] + [d(x) for x in (
    "0.8438375405", "0.0005362162162", "1.72", "0.07342278489", "0.0497585887",
    "0.65371543", "1.15e-06", "1.5108e-05", "0.14188", "7.002753165",
    "0.0002995284926", "0.204")]
A = {i: d(x) for i, x in {
    0: "6824.687741", 1: "-542.2063673", 3: "39412.86787", 4: "-67332.77739",
    5: "99023.81028", 6: "-109391.1774", 7: "85908.41667", 8: "-45111.68742",
    9: "14181.38926", 10: "-2017.271113", 11: "7.982692717", 12: "-0.02616571843",
    13: "0.00152241179", 14: "0.02284279054", 15: "242.1647003", 16: "1.269716088e-10",
    17: "2.074838328e-07", 18: "2.17402035e-08", 19: "1.105710498e-09",
    20: "12.93441934", 21: "1.308119072e-05", 22: "6.047626338e-14"}.items()}
A[2] = mpf(0)  # its factor (v - 2) is zero


def _region1_aux(th, be):
    Y = 1 - a[1] * th ** 2 - a[2] / th ** 6
    Yp = 6 * a[2] / th ** 7 - 2 * a[1] * th
    S = a[3] * Y ** 2 - 2 * a[4] * th + 2 * a[5] * be
    Z = Y + sqrt(S)
    return Y, Yp, Z


def liquid_volume(p, tc):
    """Specific volume, m3/kg, sub-region 1; p, tc as mpf (Pa, degC)."""
    th, be = (tc + T0) / TC, p / PC
    Y, Yp, Z = _region1_aux(th, be)
    chi = (A[11] * a[5] * Z ** (mpf(-5) / 17)
           + A[12] + A[13] * th + A[14] * th ** 2 + A[15] * (a[6] - th) ** 10
           + A[16] / (a[7] + th ** 19)
           - (A[17] + 2 * A[18] * be + 3 * A[19] * be ** 2) / (a[8] + th ** 11)
           - A[20] * th ** 18 * (a[9] + th ** 2) * (a[11] - 3 / (a[10] + be) ** 4)
           + 3 * A[21] * (a[12] - th) * be ** 2
           + 4 * A[22] * be ** 3 / th ** 20)
    return chi * VC


def liquid_enthalpy(p, tc):
    """Specific enthalpy, J/kg, sub-region 1."""
    th, be = (tc + T0) / TC, p / PC
    Y, Yp, Z = _region1_aux(th, be)
    V = A[11] * Z ** (mpf(-5) / 17)
    eps = A[0] * th - sum((v - 2) * A[v] * th ** (v - 1) for v in range(1, 11))
    eps += V * (Z * (17 * (Z / 29 - Y / 12) + 5 * th * Yp / 12) + a[4] * th
                - (a[3] - 1) * th * Y * Yp)
    eps += (A[12] - A[14] * th ** 2 + A[15] * (9 * th + a[6]) * (a[6] - th) ** 9
            + A[16] * (20 * th ** 19 + a[7]) / (a[7] + th ** 19) ** 2) * be
    eps -= (12 * th ** 11 + a[8]) / (a[8] + th ** 11) ** 2 * (
        A[17] * be + A[18] * be ** 2 + A[19] * be ** 3)
    eps += A[20] * th ** 18 * (17 * a[9] + 19 * th ** 2) * (1 / (a[10] + be) ** 3 + a[11] * be)
    eps += A[21] * a[12] * be ** 3 + 21 * A[22] * be ** 4 / th ** 20
    return HSCALE * eps


# --- sub-region 2 -------------------------------------------------------------
b = d("0.7633333333")
I1 = d("4.260321148")
L = [d("15.74373327"), d("-34.17061978"), d("19.31380707")]
B0, B01, B03, B04, B05 = (d(x) for x in (
    "16.83599274", "28.56067796", "0.4330662834", "-0.6547711697", "0.08565182058"))
# B(mu, nu) with z(mu, nu), mu = 1..8
BZ = {1: [("0.06670375918", 13), ("1.388983801", 3)],
      2: [("0.08390104328", 18), ("0.02614670893", 2), ("-0.03373439453", 1)],
      3: [("0.4520918904", 18), ("0.1069036614", 10)],
      4: [("-0.5975336707", 25), ("-0.08847535804", 14)],
      5: [("0.5958051609", 32), ("-0.5159303373", 28), ("0.2075021122", 24)],
      6: [("0.1190610271", 12), ("-0.09867174132", 11)],
      7: [("0.1683998803", 24), ("-0.05809438001", 18)],
      8: [("0.006552390126", 24), ("0.0005710218649", 14)]}
# b(mu, lambda) with x(mu, lambda), mu = 6..8
bx = {6: [("0.4006073948", 14)], 7: [("0.08636081627", 19)],
      8: [("-0.8532322921", 54), ("0.3460208861", 27)]}
B9 = [d(x) for x in ("193.6587558", "-1388.522425", "4126.607219", "-6508.211677",
                     "5745.984054", "-2693.088365", "523.5718623")]


def _region2_sums(th, be):
    X = exp(b * (1 - th))
    N = {m: sum(d(B) * X ** z for B, z in BZ[m]) for m in BZ}
    N1 = {m: sum(z * d(B) * X ** z for B, z in BZ[m]) for m in BZ}
    D = {m: be ** (2 - m) + sum(d(c) * X ** x for c, x in bx[m]) for m in bx}
    Q1 = {m: sum(x * d(c) * X ** x for c, x in bx[m]) for m in bx}
    N9 = sum(B9[n] * X ** n for n in range(7))
    N19 = sum(n * B9[n] * X ** n for n in range(7))
    bL = L[0] + L[1] * th + L[2] * th ** 2
    bLp = L[1] + 2 * L[2] * th
    G = (be / bL) ** 10
    return N, N1, D, Q1, N9, N19, bL, bLp, G


def steam_volume(p, tc):
    """Specific volume, m3/kg, sub-region 2."""
    th, be = (tc + T0) / TC, p / PC
    N, N1, D, Q1, N9, N19, bL, bLp, G = _region2_sums(th, be)
    chi = I1 * th / be
    chi -= sum(m * be ** (m - 1) * N[m] for m in range(1, 6))
    chi -= sum((m - 2) * be ** (1 - m) * N[m] / D[m] ** 2 for m in range(6, 9))
    chi += 11 * G * N9
    return chi * VC


def steam_enthalpy(p, tc):
    """Specific enthalpy, J/kg, sub-region 2."""
    th, be = (tc + T0) / TC, p / PC
    N, N1, D, Q1, N9, N19, bL, bLp, G = _region2_sums(th, be)
    eps = B0 * th + B01 - B03 * th ** 2 - 2 * B04 * th ** 3 - 3 * B05 * th ** 4
    eps -= sum(be ** m * (N[m] + b * th * N1[m]) for m in range(1, 6))
    eps -= sum((N[m] + b * th * N1[m] - b * th * N[m] * Q1[m] / D[m]) / D[m]
               for m in range(6, 9))
    eps += be * G * (N9 * (1 + 10 * th * bLp / bL) + b * th * N19)
    return HSCALE * eps


# --- the saturation line at any temperature, and the correlations ----------
# The functions below take mpf inputs as they are (not rounded to a double),
# so that other evaluations can call them at computed points: the accuracy
# check's exact values (tests/accuracy/exact.py), the table of Taylor rows
# (src/saturation/pressure_table.py) and the added reference states
# (tests/data/added_values.py) all use this one transcription.


def saturation_pressure(tc):
    """IFC-67 saturation pressure, Pa, at tc (degC, mpf)."""
    th = (tc + T0) / TC
    y = 1 - th
    num = y * (K[0] + y * (K[1] + y * (K[2] + y * (K[3] + y * K[4]))))
    den = th * (1 + y * (K[5] + y * K[6]))
    return PC * exp(num / den - y / (K[7] * y * y + K[8]))


# Surface tension: sigma0 tau^sigma_exp (1 - sigma_lin tau), tau = (tcrit - tc)/Tc.
SIGMA0, SIGMA_EXP, SIGMA_LIN = d("0.2358"), d("1.256"), d("0.625")
TCRIT = d("374.15")  # degC, Tc - T0


def surface_tension(tc):
    """N/m at tc (degC); 0 at and above the critical temperature."""
    if not tc < TCRIT:
        return mpf(0)
    tau = (TCRIT - tc) / TC
    return SIGMA0 * tau ** SIGMA_EXP * (1 - SIGMA_LIN * tau)


# Liquid viscosity: mu_a 10^(mu_b/(tc + mu_c)) (1 + mu_d (p - psat)(tc - mu_e)).
MU_A, MU_B, MU_C, MU_D, MU_E = (d(x) for x in ("2.414e-05", "247.8", "133.15", "1.0467e-11",
                                              "31.85"))


def liquid_viscosity(p, tc):
    """Pa s at p (Pa), tc (degC)."""
    x = MU_B / (tc + MU_C)
    mu0 = MU_A * mpf(10) ** x
    return mu0 * (1 + (p - saturation_pressure(tc)) * MU_D * (tc - MU_E))


# Steam viscosity: to 350 degC mu_0 + mu_t tc - (mu_rho - mu_rhot tc) rho, above
# it the cubic MU_POLY in rho plus mu_t tc (Pa s, tc in degC, rho in kg/m3).
MU_0, MU_T, MU_RHO, MU_RHOT = (d(x) for x in ("8.04e-06", "4.07e-08", "1.858e-07", "5.9e-10"))
MU_POLY = [MU_0] + [d(x) for x in ("3.53e-08", "6.765e-11", "1.021e-14")]
MU_BRANCH = d("350.0")


def steam_viscosity_of(tc, rho, low):
    """The correlation at tc (degC) and density rho; `low` selects the formula
    of tc <= 350 degC."""
    if low:
        return MU_0 + MU_T * tc - (MU_RHO - MU_RHOT * tc) * rho
    poly = MU_POLY[0] + rho * (MU_POLY[1] + rho * (MU_POLY[2] + rho * MU_POLY[3]))
    return poly + MU_T * tc


# --- NaCl brine -----------------------------------------------------------
NACL_MOLAR_MASS = d("0.05844")  # kg/mol
NACL_G_PER_MOL = mpf(float(1000 * NACL_MOLAR_MASS))  # the double the density forms, 58.44
# Haas (1976): ln T0 = ln T / (A + B T), A = 1 + a2 m + a3 m^2 + a4 m^3,
# B = b2 m + ... + b6 m^5.
HAAS_A = {2: d("5.93582e-06"), 3: d("-5.19386e-05"), 4: d("1.23156e-05")}
HAAS_B = {2: d("1.1542e-06"), 3: d("1.41254e-07"), 4: d("-1.92476e-08"), 5: d("-1.70717e-09"),
          6: d("1.0539e-10")}
# Haas (1970): phi = c0 + c1 v + c2 v^2 + sqrt(m) (v/(vc - v))^2 (b0 + b1 v), cm3/mol.
HAAS_C = [d("-167.219"), d("448550.0"), d("-261070000.0")]
HAAS_S = [d("-0.0013644"), d("13970.0")]
HAAS_VC = d("0.0031975")  # m3/kg


def molality(w):
    """mol/kg of water for w weight percent NaCl; 0 outside 0..100."""
    if w < 0 or w > 100:
        return mpf(0)
    return w / ((100 - w) * NACL_MOLAR_MASS)


def brine_vapour_pressure(w, tc):
    """Pa, Haas (1976) at w weight percent and tc (degC)."""
    m = molality(w)
    if not m > 0:
        return saturation_pressure(tc)
    T = tc + T0
    A = 1 + m * (HAAS_A[2] + m * (HAAS_A[3] + m * HAAS_A[4]))
    B = m * (HAAS_B[2] + m * (HAAS_B[3] + m * (HAAS_B[4] + m * (HAAS_B[5] + m * HAAS_B[6]))))
    return saturation_pressure(exp(log(T) / (A + B * T)) - T0)


def brine_density(w, p, tc):
    """kg/m3, Haas (1970) at w weight percent, p (Pa), tc (degC)."""
    m = molality(w)
    rhow = 1 / liquid_volume(p, tc)
    if not m > 0:
        return rhow
    vw = 1 / rhow
    phi0 = HAAS_C[0] + vw * (HAAS_C[1] + vw * HAAS_C[2])
    y = vw / (HAAS_VC - vw)
    S = HAAS_S[0] + HAAS_S[1] * vw
    phi = phi0 + sqrt(m) * y * y * S
    return (1000 + NACL_G_PER_MOL * m) / (1000 * vw + m * phi / 1000)


def saturated(tc):
    """The saturated phases at tc (a decimal literal, degC)."""
    t = d(tc)
    p = psat(tc)
    hl, hv = liquid_enthalpy(p, t), steam_enthalpy(p, t)
    return {"p": p, "rho_l": 1 / liquid_volume(p, t), "rho_v": 1 / steam_volume(p, t),
            "h_l": hl, "h_v": hv, "h_lv": hv - hl}


def temperature_at_ph(enthalpy, p, h, start):
    """The temperature, degC, at which enthalpy(p, t) = h."""
    return findroot(lambda t: enthalpy(d(p), t) - d(h), mpf(start), tol=mpf(10) ** -40)


# The (p, h) states of the tests: (name, region, p Pa, h J/kg, start degC).
PH_STATES = [
    ("liquid", liquid_enthalpy, "5e6", "8e5", 190),
    ("steam", steam_enthalpy, "1e6", "3e6", 200),
    ("steam_above_350", steam_enthalpy, "3e7", "3e6", 460),
]


def values():
    out = {}
    for k, v in saturated("100.0").items():
        out["sat100_" + k] = v
    for name, region, p, h, start in PH_STATES:
        out["ph_" + name + "_tc"] = temperature_at_ph(region, p, h, start)
    return out


def check_against_table(path):
    """This evaluation against the rows of an independent table, to 1e-15."""
    import csv
    funcs = {("saprh2o", "psat"): lambda i: psat(i["tc"]),
             ("enlqh2o", "h"): lambda i: liquid_enthalpy(d(i["p"]), d(i["tc"])),
             ("dylqh2o", "rho"): lambda i: 1 / liquid_volume(d(i["p"]), d(i["tc"])),
             ("envph2o", "h"): lambda i: steam_enthalpy(d(i["p"]), d(i["tc"])),
             ("dyvph2o", "rho"): lambda i: 1 / steam_volume(d(i["p"]), d(i["tc"]))}
    rows = 0
    with open(path) as f:
        for r in csv.DictReader(f):
            key = (r["procedure"], r["output"])
            if key not in funcs:
                continue
            inputs = dict(kv.split("=") for kv in r["inputs"].split())
            got, want = funcs[key](inputs), mpf(r["value"])
            if abs(got - want) > mpf("1e-15") * abs(want):
                raise SystemExit(f"{key} at {r['inputs']}: {got} against {want}")
            rows += 1
    print(f"agrees with {rows} rows of {path} to 1e-15")


if __name__ == "__main__":
    for k, v in values().items():
        print(f"{k} = {mp.nstr(v, 20)}")
    if "--check" in sys.argv:
        check_against_table(sys.argv[sys.argv.index("--check") + 1])
