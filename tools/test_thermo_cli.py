"""hydrix state and hydrix ps: a boiler table over liquid and steam from one
command, every row in its own phase with the library's numbers, the
near-critical rows refused with their reason and the exit status saying so;
the (p, s) state in engineering units."""
import csv
import io
import os
import subprocess
import unittest

import hydrix

CLI = os.environ["HYDRIX_CLI"]
CHILD_ENV = {k: v for k, v in os.environ.items() if k not in ("LD_PRELOAD", "ASAN_OPTIONS")}


def run(*args):
    p = subprocess.run([CLI, *args, "--csv"], capture_output=True, env=CHILD_ENV)
    rows = list(csv.reader(io.StringIO(p.stdout.decode())))
    names = [h.split(" [")[0] for h in rows[0]] if rows else []
    return p.returncode, [dict(zip(names, r)) for r in rows[1:]], p.stderr.decode()


class State(unittest.TestCase):
    def test_boiler_table_in_one_command(self):
        code, rows, err = run("state", "--p", "10bar,50bar,100bar,150bar,250bar", "--tc",
                              "100:600:50", "--columns", "phase,rho,h,s,cp,cv,w,mu",
                              "--units", "p=Pa")
        self.assertEqual(len(rows), 5 * 11, err)
        refused = 0
        for r in rows:
            p, tc = float(r["p"]), float(r["tc"])
            want = hydrix.state_at_pt(p, tc, errors="nan")
            with self.subTest(p=p, tc=tc):
                if want.status:
                    refused += 1
                    self.assertEqual(r["phase"], "")
                    self.assertIn("near-critical region, outside sub-regions 1 and 2",
                                  r["status"])
                    self.assertEqual(r["rho"], "")
                    continue
                self.assertEqual(r["phase"], "liquid" if want.phase == hydrix.LIQUID else "steam")
                for k in ("rho", "h", "s", "cp", "cv", "w", "mu"):
                    self.assertAlmostEqual(float(r[k]), getattr(want, k),
                                           delta=1e-12 * abs(getattr(want, k)), msg=k)
        # 250 bar from 400 to 500 degC lies above the boundary pressure.
        self.assertGreater(refused, 0)
        self.assertNotEqual(code, 0)
        # Within the ranges every row is a number and the exit status 0.
        code, rows, err = run("state", "--p", "10bar,150bar", "--tc", "100:600:100")
        self.assertEqual(code, 0, err)
        self.assertEqual([r["phase"] for r in rows[:6]],
                         ["liquid", "steam", "steam", "steam", "steam", "steam"])

    def test_refusals_say_why(self):
        code, rows, _ = run("state", "--p", "150MPa,1bar", "--tc", "20,-5")
        self.assertNotEqual(code, 0)
        self.assertIn("above 100 MPa", rows[0]["status"])
        self.assertIn("below 0", rows[3]["status"])

    def test_engineering_units(self):
        code, rows, err = run("state", "--p", "1bar", "--tc", "20", "--units", "engineering")
        self.assertEqual(code, 0, err)
        want = hydrix.state_at_pt(1e5, 20.0)
        self.assertAlmostEqual(float(rows[0]["s"]), want.s / 1e3, delta=1e-9)
        self.assertAlmostEqual(float(rows[0]["cp"]), want.cp / 1e3, delta=1e-9)


class Ps(unittest.TestCase):
    def test_isentropic_outlet(self):
        inlet = hydrix.state_at_pt(10e6, 500.0)
        code, rows, err = run("ps", "--p", "0.1bar", "--s", f"{inlet.s / 1e3!r}kJ/kgK",
                              "--units", "engineering")
        self.assertEqual(code, 0, err)
        want = hydrix.state_at_ps(1e4, inlet.s)
        self.assertEqual(rows[0]["phase"], "two-phase")
        self.assertAlmostEqual(float(rows[0]["x"]), want.x, delta=1e-12)
        self.assertAlmostEqual(float(rows[0]["h"]), want.h / 1e3, delta=1e-9)

    def test_refused_entropy(self):
        code, rows, _ = run("ps", "--p", "1e5", "--s", "20000")
        self.assertNotEqual(code, 0)
        self.assertEqual(rows[0]["tc"], "")
        self.assertIn("no state of sub-regions 1 and 2", rows[0]["status"])


if __name__ == "__main__":
    unittest.main()
