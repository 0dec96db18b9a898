"""The ranges of validity, the extrapolation warning, the saturated phases and
the state at (p, h) from Python, against the Linux library (HYDRIX_LIBRARY)."""
import math
import unittest
import warnings

import numpy as np

import hydrix

R = hydrix.Reason
PSAT_200 = hydrix.saprh2o(200.0).psat


class CheckRange(unittest.TestCase):
    # (range, p, tc, wtpct, reason, bound or None for NaN, part of the text)
    CASES = [
        ("liquid", 1e5, 20.0, 0.0, R.INSIDE, None, "inside"),
        ("liquid", 1e5, 200.0, 0.0, R.VAPOUR_SIDE, PSAT_200, "vapour side"),
        ("liquid", PSAT_200, 200.0, 0.0, R.INSIDE, None, "inside"),  # psat inclusive
        ("liquid", 1e8, 20.0, 0.0, R.INSIDE, None, "inside"),        # 100 MPa inclusive
        ("liquid", 1e9, 20.0, 0.0, R.ABOVE_PRESSURE, 1e8, "above 100 MPa"),
        ("liquid", 2e7, 350.5, 0.0, R.ABOVE_TEMPERATURE, 350.0, "above 350 \u00b0C"),
        ("steam", 1e6, -20.0, 0.0, R.BELOW_TEMPERATURE, 0.0, "below 0 \u00b0C"),
        ("steam", 1e5, 200.0, 0.0, R.INSIDE, None, "inside"),
        ("steam", 1e7, 200.0, 0.0, R.LIQUID_SIDE, PSAT_200, "liquid side"),
        ("steam", 3e7, 400.0, 0.0, R.ABOVE_BOUNDARY, None, "sub-region 3"),
        ("saturation", math.nan, 1000.0, 0.0, R.ABOVE_TEMPERATURE, 374.15, "374.15"),
        ("saturation_pressure", 1e5, math.nan, 0.0, R.INSIDE, None, "inside"),
        ("brine", 2e7, 100.0, 10.0, R.INSIDE, None, "inside"),
        ("brine", 2e7, 100.0, 150.0, R.SALINITY_AS_WATER, 100.0, "pure water"),
        ("brine", 2e7, 100.0, -5.0, R.SALINITY_AS_WATER, 0.0, "pure water"),
        ("brine", 2e7, 50.0, 10.0, R.BELOW_TEMPERATURE, 75.0, "below 75 \u00b0C"),
        ("brine", math.nan, 100.0, 10.0, R.NOT_A_NUMBER, None, "not a finite number"),
        ("brine_vapour_pressure", math.nan, 100.0, 10.0, R.INSIDE, None, "inside"),
    ]

    def test_cases(self):
        for i, (range_, p, tc, wtpct, reason, bound, text) in enumerate(self.CASES):
            with self.subTest(row=i, range=range_, p=p, tc=tc, wtpct=wtpct):
                v = hydrix.check_range(range_, p, tc, wtpct)
                self.assertIsInstance(v, hydrix.Validity)
                self.assertIs(v.inside, reason == R.INSIDE)
                self.assertEqual(v.reason, reason)
                self.assertIsInstance(v.reason, R)
                if bound is None:
                    self.assertTrue(reason == R.ABOVE_BOUNDARY or math.isnan(v.bound), v.bound)
                else:
                    self.assertEqual(v.bound, bound)
                self.assertIn(text, v.text)
                for again in (hydrix.validity(range_, p, tc, wtpct),
                              hydrix.check_range(hydrix.RANGES[range_], p, tc, wtpct)):
                    self.assertEqual((again.inside, again.reason, again.text),
                                     (v.inside, v.reason, v.text))

    def test_arrays_give_the_scalar_answers(self):
        rows = self.CASES
        v = hydrix.check_range("liquid", [[r[1]] for r in rows], [r[2] for r in rows])
        self.assertEqual(v.inside.shape, (len(rows), len(rows)))
        self.assertEqual(v.text.dtype, object)
        for (i, j), inside in np.ndenumerate(v.inside):
            one = hydrix.check_range("liquid", rows[i][1], rows[j][2])
            self.assertEqual((inside, v.reason[i, j], v.text[i, j]),
                             (one.inside, one.reason, one.text))
            self.assertTrue(np.array_equal(v.bound[i, j], one.bound, equal_nan=True))

    def test_large_arrays_across_blocks(self):
        # More states than one block of the array query, in a shape that is
        # not a multiple of it; a sample of them against the scalar query.
        rng = np.random.default_rng(7)
        p = rng.uniform(1e3, 3e7, (3, 4099))
        tc = rng.uniform(-10.0, 400.0, (3, 4099))
        p[1, 5] = np.nan
        v = hydrix.check_range("liquid", p, tc)
        self.assertEqual(v.inside.shape, p.shape)
        state = hydrix.liquid_state(p, tc, errors="nan", warn_extrapolated=False)
        self.assertTrue(np.array_equal(state.inside, v.inside))
        for i, j in [(0, 0), (0, 4095), (0, 4096), (1, 5), (2, 4098)] + [
                (int(a), int(b)) for a, b in zip(rng.integers(0, 3, 50), rng.integers(0, 4099, 50))]:
            one = hydrix.check_range("liquid", float(p[i, j]), float(tc[i, j]))
            self.assertEqual((v.inside[i, j], v.reason[i, j], v.text[i, j]),
                             (one.inside, one.reason, one.text), (i, j))
            self.assertTrue(np.array_equal(v.bound[i, j], one.bound, equal_nan=True))
        self.assertEqual(v.text[1, 5], "p is not a finite number")
        self.assertTrue(0.5 < v.inside.mean() < 0.95, "both answers in the sample")

    def test_unknown_ranges_are_refused(self):
        with self.assertRaises(ValueError):
            hydrix.check_range("vapour", 1e5, 20.0)
        for p in (1e5, [1e5, 2e5]):
            with self.assertRaises(hydrix.HydrixError) as caught:
                hydrix.check_range(99, p, 20.0)
            self.assertEqual(caught.exception.status, 6)


class ExtrapolationWarnings(unittest.TestCase):
    # (procedure, inputs inside its range, inputs outside it): the range of
    # each procedure, as the C++ header's range_of gives it.
    CASES = [
        ("saprh2o", (100.0,), (1000.0,)),
        ("sateh2o", (1e5,), (5e7,)),
        ("surftenh2o", (20.0,), (-10.0,)),
        ("dylqh2o", (1e5, 20.0), (1e5, 200.0)),
        ("complqh2o", (1e5, 20.0), (1e5, 200.0)),
        ("enlqh2o", (1e5, 20.0), (1e5, 200.0)),
        ("vdilqh2o", (1e5, 20.0), (1e5, 200.0)),
        ("vkilqh2o", (1e5, 20.0), (1e5, 200.0)),
        ("dyvph2o", (1e5, 200.0), (1e6, -20.0)),
        ("compvph2o", (1e5, 200.0), (1e7, 200.0)),
        ("envph2o", (1e5, 200.0), (1e7, 200.0)),
        ("vdivph2o", (1e5, 200.0), (1e7, 200.0)),
        ("vkivph2o", (1e5, 200.0), (1e9, 500.0)),
        ("saprbrinehaas1976", (10.0, 100.0), (150.0, 100.0)),
        ("dylqbrinehaas1970", (10.0, 2e7, 100.0), (10.0, 1e5, 100.0)),
        ("liquid_state", (1e5, 20.0), (1e5, 200.0)),
        ("steam_state", (1e5, 200.0), (1e7, 200.0)),
        ("saturated_at_temperature", (100.0,), (0.005,)),  # below the triple point
        ("liquid_thermo", (1e5, 20.0), (1e5, 200.0)),
        ("steam_thermo", (1e5, 200.0), (1e6, 150.0)),  # below the saturation temperature
    ]

    def calls(self, name, args):
        fn = getattr(hydrix, name)
        return [lambda: fn(*args, warn_extrapolated=True, errors="nan"),
                lambda: fn(*([a, a] for a in args), warn_extrapolated=True)]

    def test_warns_outside_and_only_there(self):
        for name, inside, outside in self.CASES:
            for k, call in enumerate(self.calls(name, outside)):
                with self.subTest(procedure=name, state="outside", array=bool(k)):
                    with self.assertWarns(hydrix.ExtrapolationWarning) as caught:
                        call()
                    self.assertIn(name, str(caught.warning))
                    self.assertIn("extrapolated", str(caught.warning))
                    self.assertEqual(caught.filename, __file__)
            for k, call in enumerate(self.calls(name, inside)):
                with self.subTest(procedure=name, state="inside", array=bool(k)):
                    with warnings.catch_warnings():
                        warnings.simplefilter("error", hydrix.ExtrapolationWarning)
                        call()

    def test_an_array_warns_once_with_the_count(self):
        with self.assertWarns(hydrix.ExtrapolationWarning) as caught:
            hydrix.dylqh2o(1e5, [20.0, 200.0, 250.0, 30.0], warn_extrapolated=True)
        self.assertIn("2 of 4 states", str(caught.warning))
        self.assertIn("vapour side", str(caught.warning))
        with warnings.catch_warnings(record=True) as seen:
            warnings.simplefilter("always")
            hydrix.dylqh2o(1e5, 200.0)  # no warning unless asked for
            # A refused state is no extrapolated value: NaN and its status, no warning.
            hydrix.dylqh2o(1e5, 350.0, errors="nan", warn_extrapolated=True)
            hydrix.liquid_state(1e5, 350.0, errors="nan", warn_extrapolated=True)
            hydrix.saturated_at_temperature([360.0], warn_extrapolated=True)
        self.assertEqual(seen, [])
        with self.assertWarns(hydrix.ExtrapolationWarning) as caught:
            hydrix.dylqh2o(1e5, [200.0, 350.0, 360.0], warn_extrapolated=True)
        self.assertIn("1 of 3 states", str(caught.warning))

    def test_on_by_default_for_whole_states_and_steam_tables_only(self):
        # The fifteen procedures keep their silence; the functions added
        # beside them warn unless told not to.
        quiet = [lambda: hydrix.dylqh2o(1e5, 200.0), lambda: hydrix.dyvph2o(1e7, 200.0),
                 lambda: hydrix.saprh2o([1000.0]), lambda: hydrix.sateh2o(5e7, errors="nan"),
                 lambda: hydrix.liquid_state(1e5, 200.0, warn_extrapolated=False)]
        loud = [lambda: hydrix.liquid_state(1e5, 200.0), lambda: hydrix.steam_state([1e7], 200.0),
                lambda: hydrix.saturated_at_temperature(0.005),
                lambda: hydrix.saturated_at_pressure([611.0]),  # below the triple point
                lambda: hydrix.liquid_thermo(1e5, 200.0), lambda: hydrix.steam_thermo([1e6], 150.0)]
        for k, call in enumerate(quiet):
            with self.subTest(quiet=k), warnings.catch_warnings():
                warnings.simplefilter("error", hydrix.ExtrapolationWarning)
                call()
        for k, call in enumerate(loud):
            with self.subTest(loud=k), self.assertWarns(hydrix.ExtrapolationWarning):
                call()

    def test_whole_states_say_whether_they_are_inside(self):
        self.assertTrue(hydrix.liquid_state(1e5, 20.0).inside)
        hot = hydrix.liquid_state(1e5, 200.0, warn_extrapolated=False)
        self.assertFalse(hot.inside)
        self.assertEqual(hot.validity.reason, R.VAPOUR_SIDE)
        self.assertTrue(np.isfinite(hot.rho), "an extrapolated value is still given")
        grid = hydrix.steam_state([1e5, 1e7], [[200.0], [400.0]], warn_extrapolated=False)
        self.assertEqual(grid.inside.tolist(), [[True, False], [True, True]])
        self.assertEqual(hydrix.saturated_at_temperature([50.0, 380.0], errors="nan")
                         .inside.tolist(), [True, False])


class Saturated(unittest.TestCase):
    def test_the_phases_at_100_degC(self):
        s = hydrix.saturated_at_temperature(100.0)
        self.assertEqual(s.status, 0)
        self.assertEqual(s.tc, 100.0)
        self.assertEqual(s.p, hydrix.saprh2o(100.0).psat)
        self.assertEqual(s.dp_dt, hydrix.saprh2o(100.0).dpsatdt)
        self.assertAlmostEqual(s.rho_l, hydrix.dylqh2o(s.p, 100.0).rho, delta=1e-9)
        self.assertAlmostEqual(s.rho_v, hydrix.dyvph2o(s.p, 100.0).rho, delta=1e-12)
        self.assertEqual(s.h_lv, s.h_v - s.h_l)
        self.assertAlmostEqual(s.h_lv, 2.257e6, delta=2e3)  # steam tables: 2256.5 kJ/kg
        self.assertEqual(s.sigma, hydrix.surftenh2o(100.0).sigma)

    def test_by_pressure_and_in_arrays(self):
        by_p = hydrix.saturated_at_pressure(101325.0)
        self.assertAlmostEqual(by_p.tc, 100.0, delta=1e-3)
        tc = np.array([1.0, 100.0, 300.0, 360.0, np.nan])
        table = hydrix.saturated_at_temperature(tc)
        self.assertEqual(table.status.tolist()[:3], [0, 0, 0])
        self.assertTrue(all(table.status[3:] != 0), "above 350 degC and NaN are refused")
        for i, t in enumerate(tc[:3]):
            one = hydrix.saturated_at_temperature(float(t))
            for field in one._fields:
                self.assertEqual(getattr(table, field)[i], getattr(one, field), field)
        self.assertTrue(np.isnan(table.rho_l[3:]).all())
        with self.assertRaises(hydrix.HydrixError):
            hydrix.saturated_at_temperature(360.0)
        self.assertTrue(np.isnan(hydrix.saturated_at_temperature(100.0, slopes=False).drho_l_dt))


class StateAtPh(unittest.TestCase):
    def test_phases_and_round_trips(self):
        p = 1e6
        s = hydrix.saturated_at_pressure(p)
        liquid_h = hydrix.enlqh2o(p, 100.0).h
        steam_h = hydrix.envph2o(p, 300.0).h
        mid = 0.5 * (s.h_l + s.h_v)
        result = hydrix.state_at_ph(p, [liquid_h, s.h_l, mid, s.h_v, steam_h])
        self.assertEqual(result.phase.tolist(),
                         [hydrix.LIQUID, hydrix.TWO_PHASE, hydrix.TWO_PHASE, hydrix.TWO_PHASE,
                          hydrix.STEAM])
        self.assertAlmostEqual(result.tc[0], 100.0, delta=1e-9)
        self.assertAlmostEqual(result.tc[4], 300.0, delta=1e-9)
        self.assertEqual(result.x[1], 0.0)
        self.assertEqual(result.x[3], 1.0)
        self.assertAlmostEqual(result.x[2], 0.5, delta=1e-12)
        self.assertAlmostEqual(result.tc[2], s.tc, delta=1e-9)
        one = hydrix.state_at_ph(p, liquid_h)
        self.assertIs(type(one.phase), int)
        self.assertEqual(one.phase, hydrix.LIQUID)

    def test_refused_states(self):
        refused = hydrix.state_at_ph([1e5, np.nan], [1e12, 1e6])
        self.assertTrue((refused.status != 0).all())
        self.assertEqual(refused.phase.tolist(), [0, 0])
        with self.assertRaises(hydrix.HydrixError):
            hydrix.state_at_ph(1e5, 1e12)


if __name__ == "__main__":
    unittest.main()
