#!/usr/bin/env python3
"""Draws the ranges of validity on the pressure-temperature plane.

Every bound comes from the library itself: hydrix_check_range is asked, on
each temperature of a fine sweep, for the bound a state lies beyond (the
saturation pressure, the boundary to sub-region 3, 100 MPa, the end
temperatures), and the saturation line between its end points is saprh2o.
Needs libhydrix.so and matplotlib; nothing else of the project.

    /usr/bin/python3 scripts/plot_ranges.py --library build/native/src/boundary/libhydrix.so \
        --output docs/ranges.png
"""
import argparse
import ctypes
import os

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402  (after the backend is chosen)

# hydrix_ext.h, ranges of validity.
RANGE_SATURATION = 1
RANGE_LIQUID = 2
RANGE_STEAM = 3
RANGE_BRINE = 4
RANGE_SATURATION_PRESSURE = 5
INSIDE = 0
BELOW_TEMPERATURE = 2
ABOVE_TEMPERATURE = 3
BELOW_PRESSURE = 4
ABOVE_PRESSURE = 5
VAPOUR_SIDE = 6

HUGE_P = 1e15  # Pa, beyond every upper pressure bound
TINY_P = 1e-3  # Pa, below every saturation pressure
BRINE_WTPCT = 10.0  # a salinity inside the brine range


class RangeCheck(ctypes.Structure):
    _fields_ = [("inside", ctypes.c_int32), ("reason", ctypes.c_int32),
                ("bound", ctypes.c_double), ("text", ctypes.c_char * 160)]


class Library:
    def __init__(self, path):
        self.lib = ctypes.CDLL(path)
        self.lib.hydrix_check_range.restype = ctypes.c_int32
        self.lib.hydrix_check_range.argtypes = [ctypes.c_int32, ctypes.c_double, ctypes.c_double,
                                                ctypes.c_double, ctypes.POINTER(RangeCheck)]

    def check(self, selector, p=0.0, tc=0.0, wtpct=0.0):
        out = RangeCheck()
        status = self.lib.hydrix_check_range(selector, p, tc, wtpct, ctypes.byref(out))
        if status != 0:
            raise RuntimeError("hydrix_check_range(%d) returned status %d" % (selector, status))
        return out

    def bound(self, reason, selector, p=0.0, tc=0.0, wtpct=0.0):
        """The bound of a state that must lie beyond it for the given reason."""
        out = self.check(selector, p, tc, wtpct)
        if out.reason != reason:
            raise RuntimeError("range %d at p=%g, tc=%g: expected reason %d, got %d (%s)"
                               % (selector, p, tc, reason, out.reason, out.text.decode()))
        return out.bound

    def temperatures(self, selector, p=1e7, wtpct=0.0):
        """The lowest and highest temperature of a range, °C."""
        return (self.bound(BELOW_TEMPERATURE, selector, p, -1e4, wtpct),
                self.bound(ABOVE_TEMPERATURE, selector, p, 1e4, wtpct))

    def saturation_pressure(self, tc):
        psat, slope, t = ctypes.c_double(), ctypes.c_double(), ctypes.c_double(tc)
        self.lib.saprh2o(ctypes.byref(psat), ctypes.byref(slope), 0, ctypes.byref(t))
        return psat.value


def sweep(lo, hi, n=400):
    return [lo + (hi - lo) * i / (n - 1) for i in range(n)]


def region(lib, selector, wtpct=0.0):
    """The outline of a range above its lowest pressure: its lower pressure
    bound and its upper one at each temperature, both from the query."""
    t_lo, t_hi = lib.temperatures(selector, wtpct=wtpct)
    ts = sweep(t_lo, t_hi)
    lower, upper = [], []
    for tc in ts:
        low = lib.check(selector, TINY_P, tc, wtpct)
        lower.append(low.bound if low.reason == VAPOUR_SIDE else None)
        upper.append(lib.check(selector, HUGE_P, tc, wtpct).bound)
    return ts, lower, upper


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--library", default=os.environ.get(
        "HYDRIX_LIBRARY", "build/native/src/boundary/libhydrix.so"))
    parser.add_argument("--output", default="docs/ranges.png")
    args = parser.parse_args()
    lib = Library(os.path.abspath(args.library))

    p_floor = 10.0  # Pa, the bottom of the plot
    fig, ax = plt.subplots(figsize=(9, 6))
    ax.set_yscale("log")

    # Sub-region 2: from p > 0 (the bottom of the plot) up to the saturation
    # line, the boundary to sub-region 3 or 100 MPa.
    if lib.bound(BELOW_PRESSURE, RANGE_STEAM, 0.0, 100.0) != 0.0:
        raise RuntimeError("sub-region 2 is expected to reach down to p > 0")
    ts, _, upper = region(lib, RANGE_STEAM)
    ax.fill_between(ts, [p_floor] * len(ts), upper, color="#f6c28b", lw=0,
                    label="IFC-67 sub-region 2 (superheated steam)")
    ax.plot(ts, upper, color="#b35c00", lw=1.2)

    # Sub-region 1: from the saturation pressure up to 100 MPa.
    ts, lower, upper = region(lib, RANGE_LIQUID)
    ax.fill_between(ts, lower, upper, color="#9cc3e6", lw=0,
                    label="IFC-67 sub-region 1 (compressed liquid)")
    ax.plot([ts[-1], ts[-1]], [lower[-1], upper[-1]], color="#1f4e79", lw=1.2)

    # Haas brine density: 75 to 325 °C, liquid water (drawn at 10 wt% NaCl;
    # the salinity bound, 7.3 mol/kg, does not move it in this plane).
    ts, lower, upper = region(lib, RANGE_BRINE, BRINE_WTPCT)
    ax.fill_between(ts, lower, upper, facecolor="none", edgecolor="#2e7d32", hatch="//",
                    lw=0, label="Haas brine, 0 to 7.3 mol/kg NaCl")
    ax.plot(ts + ts[::-1] + ts[:1], upper + lower[::-1] + upper[:1], color="#2e7d32", lw=1.0)

    # The saturation line between its end points, and the two points.
    t_triple, t_crit = lib.temperatures(RANGE_SATURATION)
    p_triple = lib.bound(BELOW_PRESSURE, RANGE_SATURATION_PRESSURE, 0.0)
    p_crit = lib.bound(ABOVE_PRESSURE, RANGE_SATURATION_PRESSURE, HUGE_P)
    ts = sweep(t_triple, t_crit)
    ax.plot(ts, [lib.saturation_pressure(tc) for tc in ts], color="black", lw=1.6,
            label="saturation line, %g to %g °C" % (t_triple, t_crit))
    ax.plot([t_crit], [p_crit], marker="*", ms=13, color="#c62828", ls="none",
            label="critical point, %g °C, %g MPa" % (t_crit, p_crit / 1e6))
    ax.plot([t_triple], [p_triple], marker="o", ms=5, color="black", ls="none")
    ax.annotate("triple point\n%g °C, %g Pa" % (t_triple, p_triple), (t_triple, p_triple),
                xytext=(12, -2), textcoords="offset points", fontsize=8)

    p_top = lib.bound(ABOVE_PRESSURE, RANGE_LIQUID, HUGE_P, 20.0)
    ax.axhline(p_top, color="grey", lw=0.8, ls="--")
    ax.text(810, p_top * 1.25, "%g MPa" % (p_top / 1e6), fontsize=8, color="grey", ha="right")
    ax.text(560, 2.4e7, "boundary to sub-region 3 (function L)", fontsize=8, color="#b35c00",
            ha="center", rotation=12)
    ax.text(400, 3.6e7, "sub-region 3:\nnot covered", fontsize=7, color="grey", ha="center")
    ax.text(37, 2e6, "sub-region 1\nliquid", fontsize=9, color="#1f4e79", ha="center")
    ax.text(450, 1e4, "sub-region 2\nsteam", fontsize=10, color="#b35c00", ha="center")
    ax.text(600, 3e8, "outside every range: values extrapolated", fontsize=8, color="grey",
            ha="center")

    ax.set_xlim(-20, 850)
    ax.set_ylim(p_floor, 1e9)
    ax.set_xlabel("temperature [°C]")
    ax.set_ylabel("pressure [Pa]")
    ax.set_title("hydrix: ranges of validity of the formulations")
    ax.grid(True, which="major", color="#dddddd", lw=0.6)
    ax.legend(loc="lower right", fontsize=8, framealpha=0.95)
    fig.tight_layout()
    out_dir = os.path.dirname(os.path.abspath(args.output))
    os.makedirs(out_dir, exist_ok=True)
    fig.savefig(args.output, dpi=110, metadata={"Software": None})
    print("wrote", args.output)


if __name__ == "__main__":
    main()
