"""The Python package against the Linux library (HYDRIX_LIBRARY)."""
import math
import os
import subprocess
import sys
import unittest

import hydrix

# Reference values rounded to three significant digits: half a unit in the
# third digit, relative.
REF_TOL = 5e-3


class ReferenceValues(unittest.TestCase):
    # (call, field, expected): worked values of the formulations.
    CASES = [
        (lambda: hydrix.saprh2o(100.0), "psat", 1.01e5),
        (lambda: hydrix.saprh2o(100.0), "dpsatdt", 3.62e3),
        (lambda: hydrix.sateh2o(101325.0), "tsat", 100.0),
        (lambda: hydrix.sateh2o(101325.0), "dtsatdp", 2.76e-4),
        (lambda: hydrix.sateh2o(101325.0, 100.0), "tsat", 100.0),
        (lambda: hydrix.surftenh2o(20.0), "sigma", 0.0728),
        (lambda: hydrix.dylqh2o(1e5, 20.0), "rho", 998.0),
        (lambda: hydrix.dylqh2o(1e5, 20.0), "drhodp", 4.55e-7),
        (lambda: hydrix.dylqh2o(1e5, 20.0), "drhodt", -0.206),
        (lambda: hydrix.complqh2o(1e5, 20.0), "kappa", 4.55e-10),
        (lambda: hydrix.enlqh2o(1e5, 20.0), "h", 8.40e4),
        (lambda: hydrix.enlqh2o(1e5, 20.0), "dhdp", 9.41e-4),
        (lambda: hydrix.enlqh2o(1e5, 20.0), "dhdt", 4.18e3),
        (lambda: hydrix.vdilqh2o(1e5, 20.0), "mu", 1.00e-3),
        (lambda: hydrix.vdilqh2o(1e5, 20.0), "dmudp", -1.24e-13),
        (lambda: hydrix.vdilqh2o(1e5, 20.0), "dmudt", -2.44e-5),
        (lambda: hydrix.vkilqh2o(1e5, 20.0), "nu", 1.00e-6),
        (lambda: hydrix.dyvph2o(1e7, 400.0), "rho", 37.9),
        (lambda: hydrix.dyvph2o(1e7, 400.0), "drhodp", 4.56e-6),
        (lambda: hydrix.dyvph2o(1e7, 400.0), "drhodt", -0.102),
        (lambda: hydrix.compvph2o(1e7, 400.0), "kappa", 1.20e-7),
        (lambda: hydrix.envph2o(1e7, 400.0), "h", 3.10e6),
        (lambda: hydrix.envph2o(1e7, 400.0), "dhdp", -0.0217),
        (lambda: hydrix.envph2o(1e7, 400.0), "dhdt", 3.09e3),
        (lambda: hydrix.vdivph2o(1e7, 400.0), "mu", 2.58e-5),
        (lambda: hydrix.vdivph2o(1e7, 400.0), "dmudp", 1.84e-13),
        (lambda: hydrix.vdivph2o(1e7, 400.0), "dmudt", 3.66e-8),
        (lambda: hydrix.vkivph2o(1e7, 400.0), "nu", 6.80e-7),
        (lambda: hydrix.saprbrinehaas1976(20.0, 150.0), "psat", 4.03e5),
        (lambda: hydrix.saprbrinehaas1976(10.0, 100.0), "psat", 9.47e4),
        (lambda: hydrix.dylqbrinehaas1970(10.0, 2e7, 300.0), "rho", 847.0),
    ]

    def test_reference_values(self):
        for i, (call, field, expected) in enumerate(self.CASES):
            result = call()
            got = getattr(result, field)
            with self.subTest(row=i, result=type(result).__name__, field=field):
                self.assertLessEqual(abs(got - expected), REF_TOL * abs(expected),
                                     f"{got} vs {expected}: {abs(got / expected - 1):.2e} off")


class Conventions(unittest.TestCase):
    def test_slopes_not_requested_are_none(self):
        for call in (lambda d: hydrix.saprh2o(100.0, deriv=d),
                     lambda d: hydrix.dylqh2o(1e5, 20.0, deriv=d),
                     lambda d: hydrix.enlqh2o(1e5, 20.0, deriv=d),
                     lambda d: hydrix.vdilqh2o(1e5, 20.0, deriv=d),
                     lambda d: hydrix.dyvph2o(1e5, 200.0, deriv=d),
                     lambda d: hydrix.envph2o(1e5, 200.0, deriv=d),
                     lambda d: hydrix.vdivph2o(1e5, 200.0, deriv=d)):
            with_slopes, without = call(True), call(False)
            with self.subTest(result=type(without).__name__):
                self.assertEqual(without[0], with_slopes[0])
                self.assertTrue(all(s is None for s in without[1:]))
                self.assertTrue(all(isinstance(s, float) for s in with_slopes[1:]))

    def test_failure_raises_with_status_and_meaning(self):
        cases = [
            (lambda: hydrix.sateh2o(49999.99), 2),
            (lambda: hydrix.sateh2o(101325.0, 1.0), 3),
            (lambda: hydrix.dylqh2o(1e5, 350.0), 2),
            (lambda: hydrix.complqh2o(1e5, 350.0), 2),
            (lambda: hydrix.enlqh2o(25e6, 500.0), 2),
            (lambda: hydrix.vkilqh2o(1e5, 350.0), 2),
            (lambda: hydrix.dylqbrinehaas1970(10.0, 2e7, 50.0), 4),
            (lambda: hydrix.dylqbrinehaas1970(30.0, 2e7, 100.0), 5),
            (lambda: hydrix.dylqbrinehaas1970(10.0, 1e5, 325.0), 2),
        ]
        for i, (call, status) in enumerate(cases):
            with self.subTest(row=i, status=status):
                with self.assertRaises(hydrix.HydrixError) as caught:
                    call()
                self.assertEqual(caught.exception.status, status)
                self.assertEqual(caught.exception.meaning, hydrix.status_meaning(status))
                self.assertIn(caught.exception.meaning, str(caught.exception))
        self.assertEqual(hydrix.status_meaning(2), "outside the validity of the formulation")
        self.assertEqual(hydrix.status_meaning(5), "brine molality outside 0 to 7.3 mol/kg")

    def test_steam_has_no_status(self):
        # A liquid state is evaluated by the steam equation without complaint.
        self.assertAlmostEqual(hydrix.dyvph2o(1e5, 20.0).rho, 0.778, delta=0.778 * REF_TOL)
        self.assertTrue(math.isfinite(hydrix.vkivph2o(1e5, 20.0).nu))

    def test_every_procedure_returns_its_named_outputs(self):
        fields = {
            "saprh2o": ("psat", "dpsatdt"), "sateh2o": ("tsat", "dtsatdp"),
            "surftenh2o": ("sigma",),
            "dylqh2o": ("rho", "drhodp", "drhodt"), "complqh2o": ("kappa",),
            "enlqh2o": ("h", "dhdp", "dhdt"), "vdilqh2o": ("mu", "dmudp", "dmudt"),
            "vkilqh2o": ("nu",),
            "dyvph2o": ("rho", "drhodp", "drhodt"), "compvph2o": ("kappa",),
            "envph2o": ("h", "dhdp", "dhdt"), "vdivph2o": ("mu", "dmudp", "dmudt"),
            "vkivph2o": ("nu",),
            "saprbrinehaas1976": ("psat",), "dylqbrinehaas1970": ("rho",),
        }
        args = {"saprh2o": (100.0,), "sateh2o": (1e5,), "surftenh2o": (20.0,),
                "saprbrinehaas1976": (10.0, 100.0), "dylqbrinehaas1970": (10.0, 1e7, 100.0)}
        for name, names in fields.items():
            with self.subTest(procedure=name):
                result = getattr(hydrix, name)(*args.get(name, (1e7, 100.0)))
                self.assertEqual(result._fields, names)
                self.assertTrue(all(math.isfinite(x) for x in result))

    def test_missing_library_is_reported(self):
        env = dict(os.environ, HYDRIX_LIBRARY=os.path.join(os.sep, "no", "such", "libhydrix.so"))
        run = subprocess.run([sys.executable, "-c", "import hydrix; hydrix.saprh2o(100.0)"],
                             env=env, capture_output=True, text=True)
        self.assertNotEqual(run.returncode, 0)
        self.assertIn("HYDRIX_LIBRARY", run.stderr)
        self.assertIn("/no/such/libhydrix.so", run.stderr)


if __name__ == "__main__":
    unittest.main()
