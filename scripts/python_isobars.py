#!/usr/bin/env python3
"""Draws the Python figure of docs/python.md: the density of water against temperature
on three isobars, from the Python package's array calls.

Each isobar has a liquid branch (sub-region 1, dylqh2o) and a steam branch
(sub-region 2, dyvph2o). A curve is solid where hydrix.check_range puts the
state inside the range of its formulation, and dashed for 25 K of
extrapolation on either side of that: metastable liquid beyond the saturation
temperature, vapour below it, steam above the boundary to sub-region 3, liquid
above 350 °C.

    HYDRIX_LIBRARY=build/native/src/boundary/libhydrix.so PYTHONPATH=bindings/python \\
        /usr/bin/python3 scripts/python_isobars.py [--output docs/python_isobars.png]
"""
import argparse
import os

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402  (after the backend is chosen)
import numpy as np  # noqa: E402

import hydrix  # noqa: E402

ISOBARS = [(1e5, "0.1 MPa", "tab:blue"), (5e6, "5 MPa", "tab:green"),
           (3e7, "30 MPa", "tab:red")]
EXTRAPOLATED = 25.0  # K of a branch drawn beyond the range on either side


def segments(mask):
    """Runs of True in a boolean array, as slices widened by one point so that
    neighbouring solid and dashed runs meet."""
    edges = np.flatnonzero(np.diff(np.concatenate([[0], mask.astype(np.int8), [0]])))
    return [slice(max(a - 1, 0), b + 1) for a, b in zip(edges[::2], edges[1::2])]


def branch(ax, tc, rho, inside, colour):
    lo, hi = tc[inside].min(), tc[inside].max()
    shown = np.isfinite(rho) & (tc >= lo - EXTRAPOLATED) & (tc <= hi + EXTRAPOLATED)
    for part, style in ((shown & inside, "-"), (shown & ~inside, "--")):
        for s in segments(part):
            ok = shown[s]
            ax.plot(tc[s][ok], rho[s][ok], style, color=colour, linewidth=1.6)


def draw(output):
    """Writes the figure; returns the (colour, line style) of every curve drawn."""
    tc = np.linspace(0.0, 800.0, 3201)
    fig, ax = plt.subplots(figsize=(7.0, 4.4), dpi=110)
    for p, label, colour in ISOBARS:
        liquid = hydrix.dylqh2o(p, tc, deriv=False).rho  # NaN where refused
        steam = hydrix.dyvph2o(p, tc, deriv=False).rho
        branch(ax, tc, liquid, hydrix.check_range("liquid", p, tc).inside, colour)
        branch(ax, tc, steam, hydrix.check_range("steam", p, tc).inside, colour)
        ax.plot([], [], "-", color=colour, label=label)
    ax.plot([], [], "k-", label="inside the range")
    ax.plot([], [], "k--", label="extrapolated")
    ax.set_yscale("log")
    ax.set_xlim(0.0, 800.0)
    ax.set_xlabel("temperature [°C]")
    ax.set_ylabel("density [kg/m³]")
    ax.set_title("Water on three isobars (IFC-67 sub-regions 1 and 2)")
    ax.grid(True, which="both", alpha=0.25)
    ax.legend(loc="center left", fontsize=9)
    fig.tight_layout()
    fig.savefig(output)
    drawn = [(line.get_color(), line.get_linestyle()) for line in ax.get_lines()
             if len(line.get_xdata())]
    plt.close(fig)
    return drawn


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--output", default=os.path.join(here, os.pardir, "docs",
                                                         "python_isobars.png"))
    args = parser.parse_args()
    draw(args.output)
    print(f"wrote {args.output}")


if __name__ == "__main__":
    main()
