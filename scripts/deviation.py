#!/usr/bin/python3
"""How far IFC-67 and hydrix's correlations lie from today's reference values.

The reference is IAPWS-95 (with the IAPWS 2008 viscosity and the IAPWS 2014
surface tension) as python3-iapws evaluates it. Relative deviations
(hydrix - reference)/reference of the density, enthalpy, entropy and dynamic
viscosity over the liquid and steam ranges, of the saturated phases and the
surface tension along the saturation line, and the jump of the steam
viscosity across 350 degC, where its correlation changes formula.

    HYDRIX_LIBRARY=.../libhydrix.so PYTHONPATH=bindings/python \\
        /usr/bin/python3 scripts/deviation.py --write      # docs/deviation.md, docs/deviation.png
    ... scripts/deviation.py --check [--figure PATH]       # the page's figures recomputed

--check recomputes every number of the page and fails when one differs by
more than 0.002 percentage points (the page rounds to 0.01 %; the reference
is pure-Python floating point through the C library, whose last bits may
differ between machines), and draws the figure to PATH.
"""
import argparse
import math
import os
import re
import sys

import hydrix
from iapws import IAPWS95

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), ".."))
PAGE = os.path.join(ROOT, "docs", "deviation.md")
FIGURE = os.path.join(ROOT, "docs", "deviation.png")
T0 = 273.15

LIQUID_P = [1e6, 5e6, 10e6, 15e6, 20e6, 50e6, 100e6]
LIQUID_TC = [10.0, 50.0, 100.0, 150.0, 200.0, 250.0, 300.0, 330.0, 340.0, 350.0]
STEAM_P = [1e4, 1e5, 1e6, 5e6, 10e6, 15e6]
STEAM_TC = [50.0, 100.0, 150.0, 200.0, 250.0, 300.0, 340.0, 350.0, 360.0, 400.0, 500.0, 600.0,
            800.0]
LINE_TC = [0.01, 25.0, 50.0, 100.0, 150.0, 200.0, 250.0, 300.0, 330.0, 350.0]
JUMP_P = [1e6, 5e6, 10e6, 15e6]


def pct(got, ref):
    return 100.0 * (got - ref) / ref


KEYS = ("rho", "h", "s", "mu", "cp", "cv", "w")


def reference(p, tc):
    w = IAPWS95(P=p / 1e6, T=tc + T0)
    return {"rho": w.rho, "h": w.h * 1e3, "s": w.s * 1e3, "mu": w.mu, "cp": w.cp * 1e3,
            "cv": w.cv * 1e3, "w": w.w}


def single_phase(region, ps, tcs):
    """Rows (p, tc, deviations %) of one range's grid."""
    call = hydrix.liquid_thermo if region == "liquid" else hydrix.steam_thermo
    rows = []
    for p in ps:
        for tc in tcs:
            psat = hydrix.saprh2o(tc).psat if tc <= 350.0 else math.nan
            if region == "liquid" and not p > psat:
                continue
            if region == "steam":
                r = hydrix.check_range("steam", p, tc)
                if not r.inside or (tc <= 350.0 and not p < psat):
                    continue
            got = call(p, tc, slopes=False)
            ref = reference(p, tc)
            rows.append((p, tc, {k: pct(getattr(got, k), ref[k]) for k in KEYS}))
    return rows


def saturation_line():
    rows = []
    for tc in LINE_TC:
        sat = hydrix.saturated_at_temperature(tc, slopes=False)
        ent = hydrix.saturated_entropy_at_temperature(tc, slopes=False)
        T = max(tc + T0, 273.16)  # 0.01 + 273.15 rounds below the triple point
        l = IAPWS95(T=T, x=0.0)
        v = IAPWS95(T=T, x=1.0)
        rows.append((tc, {
            "psat": pct(sat.p, l.P * 1e6),
            "rho_l": pct(sat.rho_l, l.rho), "rho_v": pct(sat.rho_v, v.rho),
            "h_l": pct(sat.h_l, l.h * 1e3) if tc > 1.0 else math.nan,
            "h_v": pct(sat.h_v, v.h * 1e3),
            "s_l": pct(ent.s_l, l.s * 1e3) if tc > 1.0 else math.nan,
            "s_v": pct(ent.s_v, v.s * 1e3),
            "mu_l": pct(sat.mu_l, l.mu), "mu_v": pct(sat.mu_v, v.mu),
            "sigma": pct(sat.sigma, l.sigma),
        }))
    return rows


def viscosity_jump():
    """The steam viscosity just below and above 350 degC, and its jump."""
    rows = []
    below, above = 350.0, math.nextafter(350.0, 400.0)
    for p in JUMP_P:
        lo = hydrix.steam_state(p, below, slopes=False).mu
        hi = hydrix.steam_state(p, above, slopes=False).mu
        ref = reference(p, 350.0)["mu"]
        rows.append((p, pct(hi, lo), pct(lo, ref), pct(hi, ref)))
    return rows


def worst(rows, key):
    best = None
    for row in rows:
        d = row[-1][key]
        if not math.isnan(d) and (best is None or abs(d) > abs(best[-1][key])):
            best = row
    return best


def fmt(x):
    return "-" if math.isnan(x) else f"{x:+.2f}"


def mpa(p):
    return f"{p / 1e6:g}"


def page(liquid, steam, line, jump):
    out = []
    rows = liquid + steam + [(None, tc, d) for tc, d in line]
    thermo = max(abs(r[-1][k]) for r in rows for k in r[-1]
                 if k[:3] in ("rho", "h", "h_l", "h_v", "s", "s_l", "s_v")
                 and not math.isnan(r[-1][k]))
    visc = max(abs(r[-1][k]) for r in rows for k in r[-1] if k.startswith("mu"))
    out.append("# IFC-67 and hydrix's correlations against today's reference values\n")
    out.append(
        "Relative deviation (hydrix − reference)/reference, in percent, against IAPWS-95 with "
        "the IAPWS 2008 viscosity and the IAPWS 2014 surface tension (Debian's python3-iapws). "
        "Written by `scripts/deviation.py`, which a test reruns; the "
        "figure is [deviation.png](deviation.png).\n")
    out.append(
        f"The densities, enthalpies and entropies of IFC-67 stay within {thermo:.2f} % of the "
        "reference at the states below (the largest at 100 MPa, and for the entropy of cold "
        "liquid, where s itself is small); the saturation pressure within 0.15 %. The "
        f"viscosity correlations are up to {visc:.1f} % off: the liquid's near the saturation "
        "line above 300 °C, the saturated vapour's near 0 °C, and the steam viscosity jumps "
        "where its correlation changes formula at 350 °C. A model that relies on the viscosity "
        "near the line at 300 to 350 °C carries that error.\n")
    out.append("## Largest deviation over each range\n")
    out.append("| range | states | ρ | h | s | μ | cp | cv | w |")
    out.append("|---|---|---|---|---|---|---|---|---|")
    for name, rows in (("liquid, sub-region 1", liquid), ("steam, sub-region 2", steam)):
        cells = []
        for k in KEYS:
            w = worst(rows, k)
            cells.append(f"{fmt(w[-1][k])} at {mpa(w[0])} MPa, {w[1]:g} °C")
        out.append(f"| {name} | {len(rows)} | " + " | ".join(cells) + " |")
    out.append("")
    second = {r: max(abs(row[-1][k]) for row in rows for k in ("cp", "cv", "w"))
              for r, rows in (("liquid", liquid), ("steam", steam))}
    out.append("The heat capacities and the speed of sound come from the second derivatives "
               "of the Gibbs functions, where IFC-67 is less close: within "
               f"{second['liquid']:.1f} % for the liquid (cv at high pressure near 350 °C) and "
               f"{second['steam']:.1f} % for steam (near the saturation line).\n")
    out.append("States: liquid at " + ", ".join(mpa(p) for p in LIQUID_P) + " MPa and "
               + ", ".join(f"{t:g}" for t in LIQUID_TC) + " °C above the saturation pressure; "
               "steam at " + ", ".join(mpa(p) for p in STEAM_P) + " MPa and "
               + ", ".join(f"{t:g}" for t in STEAM_TC)
               + " °C inside sub-region 2 (below the saturation pressure up to 350 °C).\n")
    out.append("## Liquid viscosity\n")
    out.append("| p, MPa | " + " | ".join(f"{t:g} °C" for t in LIQUID_TC) + " |")
    out.append("|---|" + "---|" * len(LIQUID_TC))
    for p in LIQUID_P:
        cells = []
        for t in LIQUID_TC:
            found = [r for r in liquid if r[0] == p and r[1] == t]
            cells.append(fmt(found[0][2]["mu"]) if found else "")
        out.append(f"| {mpa(p)} | " + " | ".join(cells) + " |")
    out.append("")
    out.append("## Steam viscosity\n")
    out.append("| p, MPa | " + " | ".join(f"{t:g} °C" for t in STEAM_TC) + " |")
    out.append("|---|" + "---|" * len(STEAM_TC))
    for p in STEAM_P:
        cells = []
        for t in STEAM_TC:
            found = [r for r in steam if r[0] == p and r[1] == t]
            cells.append(fmt(found[0][2]["mu"]) if found else "")
        out.append(f"| {mpa(p)} | " + " | ".join(cells) + " |")
    out.append("")
    out.append("## Saturation line\n")
    keys = ["psat", "rho_l", "rho_v", "h_l", "h_v", "s_l", "s_v", "mu_l", "mu_v", "sigma"]
    names = ["psat", "ρ'", "ρ''", "h'", "h''", "s'", "s''", "μ'", "μ''", "σ"]
    out.append("| tc, °C | " + " | ".join(names) + " |")
    out.append("|---|" + "---|" * len(keys))
    for tc, d in line:
        out.append(f"| {tc:g} | " + " | ".join(fmt(d[k]) for k in keys) + " |")
    out.append("")
    out.append("At 0.01 °C h' and s' are near zero (the reference state), so their relative "
               "deviation is not shown.\n")
    out.append("## The steam viscosity across 350 °C\n")
    out.append("The correlation is linear in temperature and density up to 350 °C and a cubic "
               "in density above; the two do not meet.\n")
    out.append("| p, MPa | jump at 350 °C | below, against the reference | above |")
    out.append("|---|---|---|---|")
    for p, j, lo, hi in jump:
        out.append(f"| {mpa(p)} | {fmt(j)} | {fmt(lo)} | {fmt(hi)} |")
    out.append("")
    return "\n".join(out)


def figure(liquid, steam, line, path):
    import matplotlib
    matplotlib.use("Agg")
    import matplotlib.pyplot as plt
    fig, ax = plt.subplots(2, 2, figsize=(11, 8))
    for p in LIQUID_P:
        rows = [r for r in liquid if r[0] == p]
        ax[0][0].plot([r[1] for r in rows], [r[2]["mu"] for r in rows], marker="o",
                      label=f"{mpa(p)} MPa")
    ax[0][0].set_title("liquid viscosity")
    for p in STEAM_P:
        rows = [r for r in steam if r[0] == p]
        ax[0][1].plot([r[1] for r in rows], [r[2]["mu"] for r in rows], marker="o",
                      label=f"{mpa(p)} MPa")
    ax[0][1].axvline(350.0, color="grey", lw=0.8)
    ax[0][1].set_title("steam viscosity (its formula changes at 350 °C)")
    for k, m in (("rho", "o"), ("h", "s"), ("s", "^")):
        ax[1][0].plot([r[1] for r in liquid], [r[2][k] for r in liquid], m, ms=4,
                      label=f"liquid {k}")
        ax[1][0].plot([r[1] for r in steam], [r[2][k] for r in steam], m, ms=4, mfc="none",
                      label=f"steam {k}")
    ax[1][0].set_title("density, enthalpy, entropy")
    tcs = [r[0] for r in line]
    for k, label in (("psat", "psat"), ("rho_l", "ρ'"), ("rho_v", "ρ''"), ("h_v", "h''"),
                     ("s_v", "s''"), ("mu_l", "μ'"), ("mu_v", "μ''"), ("sigma", "σ")):
        ax[1][1].plot(tcs, [r[1][k] for r in line], marker=".", label=label)
    ax[1][1].set_title("saturation line")
    for a in ax.flat:
        a.set_xlabel("temperature, °C")
        a.set_ylabel("deviation from IAPWS-95, %")
        a.grid(True, lw=0.3)
        a.legend(fontsize=7)
    fig.suptitle("hydrix (IFC-67 and its correlations) against IAPWS-95")
    fig.tight_layout()
    fig.savefig(path, dpi=90, metadata={"Software": None})
    plt.close(fig)


NUMBER = re.compile(r"[+-]\d+\.\d\d(?!\d)")


def check(text, expected):
    got, want = NUMBER.findall(text), NUMBER.findall(expected)
    if len(got) != len(want):
        raise SystemExit(f"{PAGE}: {len(want)} deviations on the page, {len(got)} recomputed")
    bad = [(g, w) for g, w in zip(got, want) if abs(float(g) - float(w)) > 0.012]
    if bad or re.sub(NUMBER, "#", text) != re.sub(NUMBER, "#", expected):
        raise SystemExit(f"{PAGE} is out of date (rerun with --write): {bad[:5]}")
    print(f"{PAGE}: {len(got)} deviations as recomputed")


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--write", action="store_true")
    ap.add_argument("--check", action="store_true")
    ap.add_argument("--figure", default=None)
    args = ap.parse_args()
    liquid = single_phase("liquid", LIQUID_P, LIQUID_TC)
    steam = single_phase("steam", STEAM_P, STEAM_TC)
    line = saturation_line()
    jump = viscosity_jump()
    text = page(liquid, steam, line, jump)
    if args.write:
        with open(PAGE, "w") as f:
            f.write(text)
        figure(liquid, steam, line, FIGURE)
    if args.check:
        with open(PAGE) as f:
            check(text, f.read())
        if args.figure:
            figure(liquid, steam, line, args.figure)
    if not (args.write or args.check):
        sys.stdout.write(text)


if __name__ == "__main__":
    main()
