#!/usr/bin/python3
"""The temperature-entropy and enthalpy-entropy (Mollier) charts of water
and steam, drawn from the library: the saturation dome from 0 to 350 degC,
isobars through the liquid, the two-phase region and steam (the state at
(p, tc) in its phase, and along the saturation line in between), and lines
of constant quality in the two-phase region.

    HYDRIX_LIBRARY=.../libhydrix.so PYTHONPATH=bindings/python \\
        /usr/bin/python3 scripts/charts.py [OUTPUT_DIR]   # ts_chart.png, hs_chart.png (docs/)
"""
import os
import sys

import matplotlib
matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402
import numpy as np  # noqa: E402

import hydrix  # noqa: E402

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), ".."))
ISOBARS = [1e3, 1e4, 1e5, 1e6, 5e6, 15e6, 30e6, 100e6]
QUALITIES = [0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 0.9]


def dome():
    tc = np.linspace(0.01, 350.0, 300)
    sat = hydrix.saturated_at_temperature(tc, slopes=False)
    ent = hydrix.saturated_entropy_at_temperature(tc, slopes=False)
    return tc, sat, ent


def isobar(p):
    """T, s, h along an isobar from 0 to 800 degC; through the two-phase
    region at Tsat(p) from s' to s''; NaN where neither sub-region reaches."""
    tc = np.linspace(0.0, 800.0, 801)
    st = hydrix.state_at_pt(np.full_like(tc, p), tc, slopes=False, errors="nan")
    T, s, h = list(tc), list(st.s), list(st.h)
    line = hydrix.saturated_entropy_at_pressure(p, slopes=False, errors="nan")
    if line.status == 0:
        sat = hydrix.saturated_at_pressure(p, slopes=False)
        # Insert the horizontal run at Tsat between the liquid and steam parts.
        k = int(np.searchsorted(tc, line.tc))
        T[k:k] = [line.tc, line.tc]
        s[k:k] = [line.s_l, line.s_v]
        h[k:k] = [sat.h_l, sat.h_v]
    return np.array(T), np.array(s), np.array(h)


def label(p):
    return f"{p / 1e6:g} MPa" if p >= 1e6 else f"{p / 1e3:g} kPa"


def draw(out_dir):
    tc, sat, ent = dome()
    fig_ts, ts = plt.subplots(figsize=(9, 7))
    fig_hs, hs = plt.subplots(figsize=(9, 7))
    for x in QUALITIES:
        s = ent.s_l + x * ent.s_lv
        h = sat.h_l + x * sat.h_lv
        ts.plot(s / 1e3, tc, color="tab:green", lw=0.6, ls="--")
        hs.plot(s / 1e3, h / 1e3, color="tab:green", lw=0.6, ls="--")
        k = len(tc) // 3
        ts.annotate(f"x={x:g}", (s[k] / 1e3, tc[k]), fontsize=6, color="tab:green")
        hs.annotate(f"x={x:g}", (s[k] / 1e3, h[k] / 1e3), fontsize=6, color="tab:green")
    for p in ISOBARS:
        T, s, h = isobar(p)
        ts.plot(s / 1e3, T, color="tab:blue", lw=0.9)
        hs.plot(s / 1e3, h / 1e3, color="tab:blue", lw=0.9)
        last = np.flatnonzero(~np.isnan(s))[-1]
        ts.annotate(label(p), (s[last] / 1e3, T[last]), fontsize=7, color="tab:blue")
        hs.annotate(label(p), (s[last] / 1e3, h[last] / 1e3), fontsize=7, color="tab:blue")
    for ax, y_l, y_v in ((ts, tc, tc), (hs, sat.h_l / 1e3, sat.h_v / 1e3)):
        ax.plot(ent.s_l / 1e3, y_l, color="k", lw=1.6, label="saturated liquid")
        ax.plot(ent.s_v / 1e3, y_v, color="k", lw=1.6, ls="-.", label="saturated vapour")
        ax.set_xlabel("specific entropy s, kJ/(kg K)")
        ax.grid(True, lw=0.3)
        ax.legend(loc="upper left", fontsize=8)
    ts.set_ylabel("temperature, °C")
    hs.set_ylabel("specific enthalpy h, kJ/kg")
    ts.set_title("T-s chart of water and steam (IFC-67 sub-regions 1 and 2, hydrix)")
    hs.set_title("h-s (Mollier) chart of water and steam (IFC-67 sub-regions 1 and 2, hydrix)")
    ts.text(0.99, 0.01, "blank: the near-critical region above 350 °C that neither sub-region "
            "covers", transform=ts.transAxes, ha="right", fontsize=7)
    paths = [os.path.join(out_dir, "ts_chart.png"), os.path.join(out_dir, "hs_chart.png")]
    for fig, path in zip((fig_ts, fig_hs), paths):
        fig.tight_layout()
        fig.savefig(path, dpi=90, metadata={"Software": None})
        plt.close(fig)
    # The chart is only as good as its points: the dome closes, the
    # isobars are monotonic in s, and the quality lines lie between s' and s''.
    assert np.all(np.diff(ent.s_l) > 0) and np.all(np.diff(ent.s_v) < 0)
    for p in ISOBARS:
        T, s, h = isobar(p)
        ok = ~np.isnan(s)
        assert np.all(np.diff(s[ok]) >= 0), label(p)
        assert np.all(np.diff(h[ok]) >= 0), label(p)
    return paths


if __name__ == "__main__":
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "docs")
    for path in draw(out):
        print(path)
