"""The command-line program `hydrix` (HYDRIX_CLI), its numbers checked against
the library through the Python package (HYDRIX_LIBRARY)."""
import csv
import io
import json
import os
import re
import subprocess
import unittest

import hydrix

CLI = os.environ["HYDRIX_CLI"]
# The program carries its own sanitizer runtime when it has one; the preload
# that the Python process needs would only hide its leak check.
CHILD_ENV = {k: v for k, v in os.environ.items() if k not in ("LD_PRELOAD", "ASAN_OPTIONS")}

FAILED = "outside the validity of the formulation"


def run(*args):
    p = subprocess.run([CLI, *args], capture_output=True, text=True, env=CHILD_ENV)
    return p.returncode, p.stdout, p.stderr


def table(*args):
    """Runs a --csv table; returns its header and rows as lists of strings."""
    code, out, err = run(*args, "--csv")
    if code != 0:
        raise AssertionError(f"hydrix {' '.join(args)}: exit {code}: {err}")
    rows = list(csv.reader(io.StringIO(out)))
    return rows[0], rows[1:]


def text_rows(out):
    """Splits an aligned text table on runs of two or more spaces."""
    return [re.split(r"\s{2,}", line.strip()) for line in out.splitlines()]


class BadInput(unittest.TestCase):
    CASES = [
        # (arguments, part of the one error line)
        ((), "no group given"),
        (("frobnicate",), "unknown group 'frobnicate'"),
        (("--csv",), "no group given"),
        (("liquid", "--tc", "abc"), "--tc: 'abc' is not a number"),
        (("liquid", "--p", "1e5x"), "--p: unknown pressure unit 'x'"),
        (("liquid", "--tc", "1bar"), "--tc: unknown temperature unit 'bar'"),
        (("steam", "--tc", "nan"), "not a finite number"),
        (("liquid", "--tc", ""), "--tc: empty value"),
        (("liquid", "--tc", "20,,40"), "empty value in list"),
        (("liquid", "--tc", "0::10"), "empty part in range"),
        (("liquid", "--tc", "0:100"), "needs start:stop:step"),
        (("liquid", "--tc", "100:0:10"), "reversed range '100:0:10'"),
        (("brine", "--wtpct", "0:10:-1"), "reversed range"),
        (("liquid", "--tc", "0:100:0"), "zero step"),
        (("saturation", "--p", "1bar:2bar:0kPa"), "zero step"),
        (("liquid", "--tc", "0:1000000:1"), "more than 1000000 rows"),
        (("steam", "--p", "1:1001:1", "--tc", "0:1000:1"), "more than 1000000 rows"),
        (("call", "nosuch", "1"), "unknown procedure 'nosuch'"),
        (("call", "saprh2o"), "saprh2o takes tc"),
        (("call", "saprh2o", "1", "2"), "saprh2o takes tc"),
        (("call", "dylqh2o", "1bar", "20", "--deriv", "x"), "--deriv"),
        (("liquid", "--tc"), "--tc"),
        (("liquid", "--rho", "1"), "--rho"),
        (("liquid", "20"), "20"),
        (("--csv", "--json", "liquid"), "excludes"),
        (("saturation", "--tc", "20", "--p", "1e5"), "excludes"),
    ]

    def test_one_line_on_stderr_exit_2_nothing_on_stdout(self):
        for args, message in self.CASES:
            with self.subTest(args=args):
                code, out, err = run(*args)
                self.assertEqual(code, 2)
                self.assertEqual(out, "")
                self.assertRegex(err, r"^hydrix: [^\n]+\n$")
                self.assertIn(message, err)


class AgreesWithTheLibrary(unittest.TestCase):
    def check_row(self, args, expected):
        header, rows = table(*args)
        self.assertEqual(len(rows), 1, rows)
        got = dict(zip((h.split(" [")[0] for h in header), rows[0]))
        self.assertEqual(got["status"], "ok")
        for name, value in expected.items():
            with self.subTest(args=args, column=name):
                # CSV holds the shortest text that reads back as the same double.
                self.assertEqual(float(got[name]), value)

    def test_groups_and_calls(self):
        psat, sat = hydrix.saprh2o(100.0), hydrix.sateh2o(101325.0)
        self.check_row(("saturation", "--tc", "100"),
                       {"tc": 100.0, "psat": psat.psat, "dpsatdt": psat.dpsatdt,
                        "sigma": hydrix.surftenh2o(100.0).sigma})
        self.check_row(("saturation", "--p", "1atm"),
                       {"p": 101325.0, "tsat": sat.tsat, "dtsatdp": sat.dtsatdp,
                        "sigma": hydrix.surftenh2o(sat.tsat).sigma})
        for group, p, tc, m in (("liquid", 1e5, 20.0, "lq"), ("steam", 1e7, 400.0, "vp")):
            rho = getattr(hydrix, f"dy{m}h2o")(p, tc)
            h = getattr(hydrix, f"en{m}h2o")(p, tc)
            mu = getattr(hydrix, f"vdi{m}h2o")(p, tc)
            self.check_row((group, "--p", str(p), "--tc", str(tc)), {
                "p": p, "tc": tc, "rho": rho.rho, "drhodp": rho.drhodp, "drhodt": rho.drhodt,
                "kappa": getattr(hydrix, f"comp{m}h2o")(p, tc).kappa,
                "h": h.h, "dhdp": h.dhdp, "dhdt": h.dhdt,
                "mu": mu.mu, "dmudp": mu.dmudp, "dmudt": mu.dmudt,
                "nu": getattr(hydrix, f"vki{m}h2o")(p, tc).nu})
        self.check_row(("brine", "--wtpct", "10", "--p", "20MPa", "--tc", "300"),
                       {"wtpct": 10.0, "p": 2e7, "tc": 300.0,
                        "psat": hydrix.saprbrinehaas1976(10.0, 300.0).psat,
                        "rho": hydrix.dylqbrinehaas1970(10.0, 2e7, 300.0).rho})
        self.check_row(("call", "enlqh2o", "1MPa", "100"),
                       dict(zip(("h", "dhdp", "dhdt"), hydrix.enlqh2o(1e6, 100.0))))
        self.check_row(("call", "dylqbrinehaas1970", "10", "2e7", "300"),
                       {"rho": hydrix.dylqbrinehaas1970(10.0, 2e7, 300.0).rho})

    def test_liquid_at_1_bar_and_20_degC_shows_998(self):
        code, out, err = run("liquid", "--p", "1bar", "--tc", "20")
        self.assertEqual((code, err), (0, ""))
        header, row = text_rows(out)
        self.assertIn("rho [kg/m\u00b3]", header)
        self.assertEqual(row[header.index("rho [kg/m\u00b3]")][:4], "998.")
        self.assertEqual(row[-1], "ok")

    def test_unit_spellings_give_the_same_table(self):
        same = [
            (("--p", "100000", "--tc", "20"), ("--p", "1bar", "--tc", "293.15K")),
            (("--p", "101325", "--tc", "50"), ("--p", "1atm", "--tc", "122F")),
            (("--p", "1e6", "--tc", "20"), ("--p", "0.1MPa:1MPa:0.3MPa", "--tc", "20C")),
        ]
        for plain, suffixed in same:
            with self.subTest(suffixed=suffixed):
                self.assertEqual(table("liquid", *plain)[1][-1], table("liquid", *suffixed)[1][-1])


class Tables(unittest.TestCase):
    def test_default_tables(self):
        for group, rows in (("saturation", 16), ("liquid", 10), ("steam", 15), ("brine", 33)):
            with self.subTest(group=group):
                header, body = table(group)
                self.assertEqual(len(body), rows)
                self.assertTrue(all(r[-1] == "ok" for r in body), body)
                self.assertTrue(all(re.fullmatch(r"\w+ \[.+\]", h) for h in header[:-1]), header)
        header, body = table("saturation")
        self.assertEqual((body[0][0], body[-1][0]), ("0.01", "374.15"))
        self.assertAlmostEqual(float(body[-1][1]), 2.212e7, delta=1.0)
        code, out, _ = run("call")
        self.assertEqual(code, 0)
        self.assertEqual(len(out.splitlines()), 1 + 15)

    def test_lists_ranges_and_row_order(self):
        header, body = table("liquid", "--p", "1bar,2bar", "--tc", "20", "--tc", "40:60:20")
        self.assertEqual([(r[0], r[1]) for r in body],
                         [("1e+05", "20"), ("1e+05", "40"), ("1e+05", "60"),
                          ("2e+05", "20"), ("2e+05", "40"), ("2e+05", "60")])
        _, body = table("saturation", "--tc", "100:0:-25")
        self.assertEqual([r[0] for r in body], ["100", "75", "50", "25", "0"])

    def test_a_failure_shows_its_meaning_and_no_number(self):
        args = ("liquid", "--p", "1e5", "--tc", "20,350")
        _, body = table(*args)
        self.assertEqual(body[1][:2], ["1e+05", "350"])
        self.assertEqual(body[1][2:], [""] * 11 + [FAILED])
        code, out, _ = run(*args)
        row = text_rows(out)[2]
        self.assertEqual(row[2:], ["-"] * 11 + [FAILED])
        code, out, _ = run(*args, "--json")
        doc = json.loads(out)
        bad = doc["rows"][1]
        self.assertEqual((bad["status"], bad["meaning"]), (2, FAILED))
        self.assertTrue(all(bad[c["name"]] is None for c in doc["columns"][2:]))
        # The brine vapour pressure has no range test; only the density fails.
        _, body = table("brine", "--wtpct", "10", "--tc", "50")
        self.assertEqual(float(body[0][3]), hydrix.saprbrinehaas1976(10.0, 50.0).psat)
        self.assertEqual(body[0][4:], ["", hydrix.status_meaning(4)])
        # A non-converged saturation temperature is written by the library, yet not shown.
        _, body = table("call", "sateh2o", "1atm", "1")
        self.assertEqual(body[0][2:], ["", "", hydrix.status_meaning(3)])

    def test_unrequested_slopes_are_not_shown(self):
        _, body = table("call", "dyvph2o", "1bar", "200", "--deriv", "2")
        self.assertEqual(body[0][3:], ["", "", "ok"])
        self.assertEqual(float(body[0][2]), hydrix.dyvph2o(1e5, 200.0).rho)

    def test_json_matches_csv(self):
        code, out, _ = run("steam", "--json")
        self.assertEqual(code, 0)
        doc = json.loads(out)
        header, body = table("steam")
        self.assertEqual([f"{c['name']} [{c['unit']}]" for c in doc["columns"]], header[:-1])
        self.assertEqual(len(doc["rows"]), len(body))
        for obj, row in zip(doc["rows"], body):
            self.assertEqual([obj[c["name"]] for c in doc["columns"]], [float(x) for x in row[:-1]])
            self.assertEqual((obj["status"], obj["meaning"]), (0, "success"))


if __name__ == "__main__":
    unittest.main()
