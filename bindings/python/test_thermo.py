"""Entropy, the (p, tc) state with its phase, the saturated entropy and the
(p, s) state from Python: the scalar and array calls give the same numbers,
the whole-state fields are those of liquid_state / steam_state, refused
states carry their status and reason, and an isentropic expansion comes back
through (p, s)."""
import math
import unittest

import numpy as np

import hydrix


class PtState(unittest.TestCase):
    P = np.array([1e5, 1e7, 1.6e7, 3e7, 1e5, 1e7])
    TC = np.array([20.0, 400.0, 300.0, 380.0, 200.0, 250.0])

    def test_arrays_are_the_scalar_calls(self):
        arr = hydrix.state_at_pt(self.P, self.TC, errors="nan")
        for i, (p, tc) in enumerate(zip(self.P, self.TC)):
            one = hydrix.state_at_pt(float(p), float(tc), errors="nan")
            self.assertEqual(arr.status[i], one.status)
            for f in hydrix.PtState._fields:
                a, b = getattr(arr, f)[i], getattr(one, f)
                self.assertTrue(a == b or (math.isnan(a) and math.isnan(b)), (f, i, a, b))

    def test_phase_and_whole_state(self):
        liquid = hydrix.state_at_pt(1e7, 250.0)
        self.assertEqual(liquid.phase, hydrix.LIQUID)
        self.assertEqual(liquid.rho, hydrix.liquid_state(1e7, 250.0).rho)
        steam = hydrix.state_at_pt(1e5, 200.0)
        self.assertEqual(steam.phase, hydrix.STEAM)
        self.assertEqual(steam.h, hydrix.steam_state(1e5, 200.0).h)
        self.assertEqual(steam.kappa_t, steam.kappa)
        # cp > cv > 0; the speed of sound of steam near the ideal gas's
        # sqrt(cp/cv R T) (R = 461.5 J/(kg K)).
        self.assertGreater(steam.cp, steam.cv)
        self.assertAlmostEqual(steam.w, math.sqrt(steam.cp / steam.cv * 461.5 * 473.15),
                               delta=5.0)

    def test_refused_with_reason(self):
        r = hydrix.state_at_pt(3e7, 380.0, errors="nan")
        self.assertEqual((r.status, r.phase), (2, 0))
        self.assertEqual(r.reason, int(hydrix.Reason.ABOVE_BOUNDARY))
        self.assertTrue(math.isnan(r.s) and math.isnan(r.rho))
        with self.assertRaises(hydrix.HydrixError):
            hydrix.state_at_pt(3e7, 380.0)
        with self.assertRaises(hydrix.HydrixError):
            hydrix.state_at_pt([1e5, 3e7], [20.0, 380.0], errors="raise")

    def test_one_phase_calls_over_arrays(self):
        s = hydrix.liquid_thermo([1e5, 1e6], [20.0, 100.0]).s
        self.assertEqual(s[1], hydrix.liquid_thermo(1e6, 100.0).s)
        self.assertEqual(hydrix.steam_thermo(1e5, [200.0])[0].shape, (1,))


class PsState(unittest.TestCase):
    def test_isentropic_expansion_round_trip(self):
        inlet = hydrix.state_at_pt(1e7, 500.0)
        same = hydrix.state_at_ps(1e7, inlet.s)
        self.assertEqual(same.phase, hydrix.STEAM)
        self.assertAlmostEqual(same.tc, 500.0, delta=1e-9)
        self.assertAlmostEqual(same.h, inlet.h, delta=1e-5)
        outlet = hydrix.state_at_ps(1e4, inlet.s)
        self.assertEqual(outlet.phase, hydrix.TWO_PHASE)
        sat = hydrix.saturated_entropy_at_pressure(1e4)
        self.assertAlmostEqual(outlet.x, (inlet.s - sat.s_l) / sat.s_lv, delta=1e-15)

    def test_arrays_and_saturated_entropy(self):
        r = hydrix.state_at_ps([1e5, 1e5, 3e7], [1000.0, 8000.0, 5000.0], errors="nan")
        self.assertEqual(list(r.phase), [hydrix.LIQUID, hydrix.STEAM, 0])
        self.assertEqual(list(r.status), [0, 0, 2])
        s = hydrix.saturated_entropy_at_temperature([0.01, 100.0])
        self.assertAlmostEqual(s.s_l[0], 0.0, delta=1e-8)
        self.assertEqual(s.s_v[1], hydrix.saturated_entropy_at_temperature(100.0).s_v)
        self.assertTrue(math.isnan(hydrix.saturated_entropy_at_temperature(20.0, slopes=False).ds_l_dt))


if __name__ == "__main__":
    unittest.main()
