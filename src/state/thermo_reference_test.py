#!/usr/bin/python3
"""Entropy and the derived properties of the library against their exact
values (src/tables/gibbs_reference.py, mpmath at 50 digits), through the C
interface of libhydrix.so, over grids of both sub-regions:

- s, ds/dp, ds/dT, cp, cv, w, alpha and kappa_t of hydrix_liquid_thermo and
  hydrix_steam_thermo against the exact values for the same doubles;
- the slopes ds/dp and ds/dT against central differences of the library's
  own s;
- the whole-state fields of the (p, tc) state have the bits of
  hydrix_liquid_state / hydrix_steam_state, and the phase is the one the
  ranges give.

    HYDRIX_LIBRARY=.../libhydrix.so /usr/bin/python3 src/state/thermo_reference_test.py
"""
import ctypes
import math
import os
import struct
import sys
import unittest

from mpmath import mpf

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tables"))
import gibbs_reference as g  # noqa: E402
import tables_reference as ref  # noqa: E402

lib = ctypes.CDLL(os.environ.get("HYDRIX_LIBRARY", "libhydrix.so"))
D = ctypes.c_double

PROPS = "rho drho_dp drho_dt h dh_dp dh_dt mu dmu_dp dmu_dt nu kappa".split()
THERMO = "s ds_dp ds_dt cp cv w alpha kappa_t".split()


class Properties(ctypes.Structure):
    _fields_ = [(n, D) for n in PROPS]


class Thermo(ctypes.Structure):
    _fields_ = [(n, D) for n in THERMO]


class PtState(ctypes.Structure):
    _fields_ = [("phase", ctypes.c_int32), ("reason", ctypes.c_int32),
                ("props", Properties), ("thermo", Thermo)]


for name in ("hydrix_liquid_thermo", "hydrix_steam_thermo", "hydrix_state_at_pt"):
    getattr(lib, name).argtypes = [D, D, ctypes.c_int32, ctypes.POINTER(PtState)]
    getattr(lib, name).restype = ctypes.c_int32
for name in ("hydrix_liquid_state", "hydrix_steam_state"):
    getattr(lib, name).argtypes = [D, D, ctypes.c_int32, ctypes.POINTER(Properties)]
    getattr(lib, name).restype = ctypes.c_int32

CALL = {"liquid": lib.hydrix_liquid_thermo, "steam": lib.hydrix_steam_thermo}
WHOLE = {"liquid": lib.hydrix_liquid_state, "steam": lib.hydrix_steam_state}
LIQUID, STEAM = 1, 3


def psat(tc):
    return float(ref.psat(repr(float(tc))))


def boundary(tc):
    th = (tc + 273.15) / 647.3
    return 22120000.0 * (15.74373327 + th * (-34.17061978 + th * 19.31380707))


def grid():
    states = []
    for tc in (0.01, 1.0, 4.0, 10.0, 25.0, 60.0, 100.0, 150.0, 200.0, 250.0, 300.0, 340.0, 350.0):
        ps = psat(tc)
        for p in (ps, 1e6, 1e7, 5e7, 1e8):
            if p >= ps:
                states.append(("liquid", p, tc))
    for tc in (0.01, 50.0, 100.0, 200.0, 300.0, 350.0, 360.0, 400.0, 500.0, 600.0, 800.0):
        top = psat(tc) if tc <= 350 else min(boundary(tc), 1e8)
        for p in (1.0, 100.0, 1e4, 1e5, 1e6, 1e7, 2e7, 5e7, 1e8, top):
            if p <= top:
                states.append(("steam", p, tc))
    return states


STATES = grid()

# Allowed error: relative, plus an absolute floor for the fields that pass
# through zero (s at the triple point, alpha and ds/dp at the density
# maximum near 4 degC). Set at three to ten times the worst error measured.
TOLERANCE = {"s": (1e-13, 1e-9), "ds_dp": (1e-13, 1e-17), "ds_dt": (3e-14, 0.0),
             "cp": (3e-14, 0.0), "cv": (3e-14, 0.0), "w": (3e-14, 0.0),
             "alpha": (1e-13, 1e-17), "kappa_t": (3e-14, 0.0)}


def bits(x):
    return struct.pack("<d", x)


def call(region, p, tc, slopes=1):
    out = PtState()
    status = CALL[region](p, tc, slopes, ctypes.byref(out))
    return status, out


class AgainstExact(unittest.TestCase):
    def test_entropy_and_derived_properties(self):
        worst = {k: (0.0, None) for k in THERMO}
        for region, p, tc in STATES:
            status, out = call(region, p, tc)
            self.assertEqual(status, 0, (region, p, tc))
            exact = g.thermo(region, mpf(p), mpf(tc))
            for k in THERMO:
                got, want = getattr(out.thermo, k), exact[k]
                rel, floor = TOLERANCE[k]
                err = abs(mpf(got) - want)
                with self.subTest(region=region, p=p, tc=tc, field=k):
                    self.assertLessEqual(err, rel * abs(want) + floor, (got, want))
                scaled = float(err / (abs(want) + floor / rel))
                if scaled > worst[k][0]:
                    worst[k] = (scaled, (region, p, tc))
        for k in THERMO:
            print(f"{k:8s} worst relative error {worst[k][0]:.2e} at {worst[k][1]}")

    def test_slopes_against_central_differences(self):
        for region, p, tc in STATES:
            status, out = call(region, p, tc)
            hp = p * 1e-5
            ht = 1e-3
            if region == "liquid" and p - hp < psat(tc):
                continue  # no difference across the line (the equation goes on, the test need not)
            sp = (call(region, p + hp, tc)[1].thermo.s - call(region, p - hp, tc)[1].thermo.s) / (2 * hp)
            st = (call(region, p, tc + ht)[1].thermo.s - call(region, p, tc - ht)[1].thermo.s) / (2 * ht)
            with self.subTest(region=region, p=p, tc=tc):
                s = abs(out.thermo.s) + 1.0
                self.assertLess(abs(sp - out.thermo.ds_dp), 1e-6 * abs(out.thermo.ds_dp) + 1e-9 * s / hp)
                self.assertLess(abs(st - out.thermo.ds_dt), 1e-6 * abs(out.thermo.ds_dt) + 1e-9 * s / ht)


class PhaseChosen(unittest.TestCase):
    def test_whole_state_bits_and_phase(self):
        for region, p, tc in STATES:
            for slopes in (0, 1):
                out = PtState()
                status = lib.hydrix_state_at_pt(p, tc, slopes, ctypes.byref(out))
                # On the saturation line itself (p = psat) the state is liquid.
                phase = LIQUID if tc <= 350 and p >= psat(tc) else STEAM
                whole = Properties()
                expected = WHOLE["liquid" if phase == LIQUID else "steam"](
                    p, tc, slopes, ctypes.byref(whole))
                with self.subTest(region=region, p=p, tc=tc, slopes=slopes):
                    self.assertEqual((status, out.phase, out.reason), (expected, phase, 0))
                    for k in PROPS:
                        self.assertEqual(bits(getattr(out.props, k)), bits(getattr(whole, k)), k)
                    if not slopes:
                        self.assertTrue(math.isnan(out.thermo.ds_dp) and math.isnan(out.thermo.ds_dt))
                        self.assertFalse(math.isnan(out.thermo.cv))

    def test_refused_with_their_reason(self):
        cases = [  # p Pa, tc degC, reason
            (3e7, 380.0, 8),          # near-critical: above 350 degC and the boundary
            (2.2e7, 374.0, 8),
            (1.5e8, 20.0, 5),         # above 100 MPa
            (1e5, -1.0, 2),           # below 0 degC
            (1e5, 801.0, 3),          # above 800 degC
            (0.0, 100.0, 4),          # no pressure
            (-1e5, 500.0, 4),
            (float("nan"), 20.0, 1),
            (1e5, float("nan"), 1),
            (float("inf"), 20.0, 1),
        ]
        for p, tc, reason in cases:
            out = PtState()
            status = lib.hydrix_state_at_pt(p, tc, 1, ctypes.byref(out))
            with self.subTest(p=p, tc=tc):
                self.assertEqual((status, out.phase, out.reason), (2, 0, reason))
                self.assertTrue(all(math.isnan(getattr(out.props, k)) for k in PROPS))
                self.assertTrue(all(math.isnan(getattr(out.thermo, k)) for k in THERMO))


if __name__ == "__main__":
    unittest.main(verbosity=1)
