"""The command-line program `hydrix` (HYDRIX_CLI), its numbers checked against
the library through the Python package (HYDRIX_LIBRARY)."""
import csv
import io
import json
import os
import re
import subprocess
import threading
import time
import unittest

import hydrix

CLI = os.environ["HYDRIX_CLI"]
# The program carries its own sanitizer runtime when it has one; the preload
# that the Python process needs would only hide its leak check.
CHILD_ENV = {k: v for k, v in os.environ.items() if k not in ("LD_PRELOAD", "ASAN_OPTIONS")}

FAILED = "outside the validity of the formulation"
PSI = 6894.757293168361


def run(*args, stdin=None):
    p = subprocess.run([CLI, *args], capture_output=True, env=CHILD_ENV,
                       input=stdin.encode() if isinstance(stdin, str) else stdin)
    return p.returncode, p.stdout.decode(), p.stderr.decode()


def run_bytes(*args, stdin=None):
    p = subprocess.run([CLI, *args], capture_output=True, env=CHILD_ENV, input=stdin)
    return p.returncode, p.stdout, p.stderr


def table(*args, stdin=None, code=0):
    """Runs a --csv table; returns its header and rows as lists of strings."""
    got, out, err = run(*args, "--csv", stdin=stdin)
    if got != code:
        raise AssertionError(f"hydrix {' '.join(args)}: exit {got}: {err}")
    rows = list(csv.reader(io.StringIO(out)))
    return rows[0], rows[1:]


def records(*args, stdin=None, code=0):
    """Runs a --csv table; returns one dict per row, keyed by column name."""
    header, rows = table(*args, stdin=stdin, code=code)
    names = [h.split(" [")[0] for h in header]
    return [dict(zip(names, r)) for r in rows]


def text_rows(out):
    """Splits an aligned text table on runs of two or more spaces."""
    return [re.split(r"\s{2,}", line.strip()) for line in out.splitlines()]


class BadInput(unittest.TestCase):
    CASES = [
        # (arguments, standard input, part of the one error line)
        ((), None, "no group given"),
        (("--csv",), None, "no group given"),
        (("frobnicate",), None, "unknown group 'frobnicate'"),
        (("saturaton",), None, "unknown group 'saturaton' (did you mean saturation?)"),
        (("stem", "--p", "1"), None, "(did you mean steam?)"),
        (("--foo",), None, "unknown option '--foo'"),
        (("liquid", "--pp", "1e5"), None, "unknown option '--pp' for hydrix liquid (did you mean --p?)"),
        (("liquid", "--colums", "rho"), None, "(did you mean --columns?)"),
        (("ph", "--hh", "1"), None, "(did you mean --h?)"),
        (("liquid", "20"), None, "unexpected argument '20' for hydrix liquid"),
        (("liquid", "steam"), None, "one group at a time, not liquid and steam"),
        (("liquid", "--tc", "abc"), None, "--tc: 'abc' is not a number"),
        (("liquid", "--p", "1e5x"), None, "--p: unknown pressure unit 'x'"),
        (("liquid", "--tc", "1bar"), None, "--tc: unknown temperature unit 'bar'"),
        (("ph", "--h", "1bar"), None, "--h: unknown enthalpy unit 'bar'"),
        (("steam", "--tc", "nan"), None, "not a finite number"),
        (("liquid", "--tc", ""), None, "--tc: empty value"),
        (("liquid", "--tc", "20,,40"), None, "empty value in list"),
        (("liquid", "--tc", "0::10"), None, "empty part in range"),
        (("liquid", "--tc", "0:100"), None, "needs start:stop:step"),
        (("liquid", "--tc", "100:0:10"), None, "reversed range '100:0:10'"),
        (("brine", "--wtpct", "0:10:-1"), None, "reversed range"),
        (("liquid", "--tc", "0:100:0"), None, "zero step"),
        (("saturation", "--p", "1bar:2bar:0kPa"), None, "zero step"),
        (("liquid", "--tc", "0:1000000:1"), None, "more than 1000000 values"),
        (("call", "nosuch", "1"), None, "unknown procedure 'nosuch'"),
        (("call", "dylqh2", "1", "2"), None, "(did you mean dylqh2o?)"),
        (("call", "saprh2o"), None, "saprh2o takes tc"),
        (("call", "saprh2o", "1", "2"), None, "saprh2o takes tc"),
        (("call", "dylqh2o", "1bar", "20", "--deriv", "x"), None, "--deriv"),
        (("liquid", "--tc"), None, "--tc"),
        (("--csv", "--json", "liquid"), None, "--csv and --json exclude each other"),
        (("saturation", "--tc", "20", "--p", "1e5"), None, "--tc or --p, not both"),
        # Output units and columns.
        (("steam", "--units", "h=kJ"), None, "unknown enthalpy unit 'kJ' for h (use J/kg, kJ/kg, MJ/kg)"),
        (("steam", "--units", "rho=bar"), None, "unknown density unit 'bar'"),
        (("steam", "--units", "hh=kJ/kg"), None, "unknown quantity 'hh' (did you mean h?)"),
        (("steam", "--units", "imperial"), None, "neither engineering, si nor KEY=UNIT"),
        (("steam", "--columns", "rho,muu"), None, "unknown column 'muu' (did you mean mu?)"),
        (("saturation", "--columns", "rhol"), None, "(did you mean rho_l?)"),
        # Aligned lists.
        (("liquid", "--pairs", "--p", "1bar,2bar", "--tc", "10,20,30"), None,
         "--pairs: --p has 2 values, --tc has 3"),
        # CSV options.
        (("liquid", "--sep", "x"), None, "--sep: 'x' is not a separator"),
        (("liquid", "--sep", ";", "--json"), None, "--sep is for CSV"),
        (("liquid", "--bom", "--json"), None, "JSON has no byte-order mark"),
        # States from a file: the line at fault is named.
        (("liquid", "--input", "/nonexistent/states.csv"), None, "cannot open '/nonexistent/states.csv'"),
        (("liquid", "--input", "-"), "", "standard input: no header line"),
        (("liquid", "--input", "-"), "p [bar],tc [°C]\n", "no states after the header"),
        (("liquid", "--input", "-"), "p [bar],tc [°C]\n1,20\n2,abc\n",
         "standard input line 3: tc: 'abc' is not a number"),
        (("liquid", "--input", "-"), "p [bar],tc [°C]\n1,20\n\n2\n", "line 4: 1 field, the header has 2"),
        (("liquid", "--input", "-"), "p [bar],tc [°C]\n1,20,5\n", "line 2: 3 fields, the header has 2"),
        (("liquid", "--input", "-"), "p [barg],tc\n1,20\n",
         "line 1: 'barg' in 'p [barg]' is a gauge pressure: hydrix takes absolute pressures"),
        (("liquid", "--input", "-"), "p,temp\n1,20\n", "line 1: no column tc (the header needs p, tc); is 'temp' the column tc?"),
        (("liquid", "--input", "-"), "p,tcc\n1,20\n", "is 'tcc' the column tc?"),
        (("liquid", "--input", "-"), "p\n1\n", "line 1: no column tc"),
        (("liquid", "--input", "-"), "p,tc,p\n1,20,1\n", "column 'p' appears twice"),
        (("liquid", "--input", "-"), 'p,tc\n1,"20\n', "line 2: a quote is not closed"),
        (("liquid", "--input", "-"), "p,tc\n1,20\n1e999,20\n", "line 3: p: '1e999' is not a finite number"),
        (("liquid", "--input", "-", "--tc", "20"), "p,tc\n1,20\n", "give no input lists beside it"),
        (("liquid", "--input", "-", "--pairs"), "p,tc\n1,20\n", "--pairs is for input lists"),
        # What was typed comes back escaped and short, on the one line.
        (("liquid", "--tc", "20\nxx"), None, "unknown temperature unit '\\nxx' in '20\\nxx'"),
        (("liquid", "--tc", b"20\xff\x01".decode("utf-8", "surrogateescape")), None,
         "unknown temperature unit '\\xFF\\x01'"),
        (("liquid", "--p", "1e5" + "x" * 100000), None, "in '1e5" + "x" * 37 + "...' (use Pa,"),
        (("liquid", "--p", "1e5", "--tc", "1e-400"), None,
         "'1e-400' underflows: its magnitude is below the smallest double"),
        (("liquid", "--input", "-"), "p [bar],tc\n10\0,150\n", "standard input line 2 is not plain text (it holds NUL bytes"),
        (("liquid", "--input", "-"), "p,tc\n1," + "2" * 70000 + "\n", "standard input line 2 is longer than 65536 bytes"),
        (("liquid", "--input", "/dev/zero"), None, "/dev/zero line 1 is not plain text"),
        (("liquid", "--input", "-"), "p,tc\n1,\"" + "x" * 5000 + "\"\n", "tc: '" + "x" * 40 + "...' is not a number"),
        # Files that are not UTF-8.
        (("liquid", "--input", "-"), "p,tc\n1,20\n".encode("utf-16"), "standard input is UTF-16 text: save it as UTF-8"),
        (("liquid", "--input", "-"), "p,tc\n1,20\n".encode("utf-32"), "standard input is UTF-32 text: save it as UTF-8"),
        # Gauge pressures.
        (("liquid", "--p", "5barg"), None, "'barg' in '5barg' is a gauge pressure: hydrix takes absolute pressures"),
        (("liquid", "--input", "-"), "P [psig];TC\n1;2\n", "is a gauge pressure"),
        # Empty values are errors, not defaults.
        (("liquid", "--input", ""), None, "--input: empty file name"),
        (("liquid", "--sep", ""), None, "--sep: empty value"),
        (("call", "dylqh2o", "1e5", "20", "--deriv", ""), None, "--deriv: empty value"),
        (("call", "dylqh2o", "1e5", "20", "--deriv", "1x"), None, "--deriv: '1x' is not a 32-bit integer"),
        (("liquid", "--units", ""), None, "--units: empty value"),
        (("liquid", "--columns", ""), None, "--columns: empty value"),
        (("liquid", "--p", ""), None, "--p: empty value"),
        # Suggestions from the words people type, and only what is close.
        (("liquid", "--T", "20"), None, "unknown option '--T' for hydrix liquid (did you mean --tc?)"),
        (("liquid", "--temp", "20"), None, "(did you mean --tc?)"),
        (("liquid", "--temperature", "20"), None, "(did you mean --tc?)"),
        (("liquid", "--pressure", "1e5"), None, "(did you mean --p?)"),
        (("liquid", "-p", "1e5"), None, "unknown option '-p' for hydrix liquid (did you mean --p?)"),
        (("brine", "--salinity", "10"), None, "(did you mean --wtpct?)"),
        (("saturation", "--T", "20"), None, "(did you mean --tc?)"),
        (("liquid", "--columns", "density"), None, "unknown column 'density' (did you mean rho?)"),
        (("liquid", "--columns", "enthalpy"), None, "(did you mean h?)"),
        (("liquid", "--columns", "viscosity"), None, "(did you mean mu?)"),
        (("saturation", "--columns", "density"), None, "(did you mean rho_l?)"),
        (("liquid", "--input", "-"), "p,Temperature\n1,20\n", "is 'Temperature' the column tc?"),
        # Output options that exclude each other.
        (("liquid", "--decimal-comma", "--json"), None, "--decimal-comma is for text and CSV"),
        (("liquid", "--decimal-comma", "--sep", ","), None, "--decimal-comma needs a separator other than the comma"),
    ]
    # Bad inputs that get no suggestion: none is close.
    NO_SUGGESTION = [
        ("liquid", "--frobnicate", "1"),
        ("liquid", "--columns", "xyz"),
        ("steam", "--zz"),
        ("wibble",),
    ]

    def test_one_line_on_stderr_exit_2_nothing_on_stdout(self):
        for args, stdin, message in self.CASES:
            with self.subTest(args=args, stdin=stdin):
                code, out, err = run(*args, stdin=stdin)
                self.assertEqual(code, 2, err)
                self.assertEqual(out, "")
                self.assertRegex(err, r"^hydrix: [^\n]+\n$")
                self.assertIn(message, err)
                self.assertFalse(any(ord(ch) < 32 or ord(ch) == 127 for ch in err[:-1]), err)
                self.assertLess(len(err), 400)

    def test_no_suggestion_where_none_is_close(self):
        for args in self.NO_SUGGESTION:
            with self.subTest(args=args):
                code, out, err = run(*args)
                self.assertEqual((code, out), (2, ""))
                self.assertNotIn("did you mean", err)


class AgreesWithTheLibrary(unittest.TestCase):
    def check_row(self, args, expected):
        rows = records(*args, *(() if "--columns" in args else ("--columns", "all")))
        self.assertEqual(len(rows), 1, rows)
        self.assertEqual(rows[0]["status"], "ok")
        for name, value in expected.items():
            with self.subTest(args=args, column=name):
                # CSV holds the shortest text that reads back as the same double.
                self.assertEqual(float(rows[0][name]), value)

    def test_groups_and_calls(self):
        psat, sat = hydrix.saprh2o(100.0), hydrix.saturated_at_pressure(101325.0)
        self.check_row(("saturation", "--tc", "100", "--columns", "psat,dpsatdt,sigma"),
                       {"tc": 100.0, "psat": psat.psat, "dpsatdt": psat.dpsatdt,
                        "sigma": hydrix.surftenh2o(100.0).sigma})
        self.check_row(("saturation", "--p", "101325", "--columns", "tsat,dtsatdp,sigma"),
                       {"p": 101325.0, "tsat": sat.tc, "dtsatdp": 1.0 / sat.dp_dt,
                        "sigma": hydrix.surftenh2o(sat.tc).sigma})
        for group, p, tc, m in (("liquid", 1e5, 20.0, "lq"), ("steam", 1e5, 400.0, "vp")):
            rho = getattr(hydrix, f"dy{m}h2o")(p, tc)
            h = getattr(hydrix, f"en{m}h2o")(p, tc)
            mu = getattr(hydrix, f"vdi{m}h2o")(p, tc)
            self.check_row((group, "--p", str(p), "--tc", str(tc)), {
                "p": p, "tc": tc, "rho": rho.rho, "drhodp": rho.drhodp, "drhodt": rho.drhodt,
                "kappa": getattr(hydrix, f"comp{m}h2o")(p, tc).kappa,
                "h": h.h, "dhdp": h.dhdp, "dhdt": h.dhdt,
                "mu": mu.mu, "dmudp": mu.dmudp, "dmudt": mu.dmudt,
                "nu": getattr(hydrix, f"vki{m}h2o")(p, tc).nu})
        self.check_row(("brine", "--wtpct", "10", "--p", "20000000", "--tc", "300"),
                       {"wtpct": 10.0, "p": 2e7, "tc": 300.0,
                        "psat": hydrix.saprbrinehaas1976(10.0, 300.0).psat,
                        "rho": hydrix.dylqbrinehaas1970(10.0, 2e7, 300.0).rho})
        h = hydrix.enlqh2o(1e6, 100.0)
        self.check_row(("call", "enlqh2o", "1e6", "100"), {"h": h.h, "dhdp": h.dhdp, "dhdt": h.dhdt})
        self.check_row(("call", "dylqbrinehaas1970", "10", "2e7", "300"),
                       {"rho": hydrix.dylqbrinehaas1970(10.0, 2e7, 300.0).rho})

    def test_liquid_at_1_bar_and_20_degC_shows_998(self):
        code, out, err = run("liquid", "--p", "1bar", "--tc", "20")
        self.assertEqual((code, err), (0, ""))
        header, row = text_rows(out)
        self.assertIn("rho [kg/m\u00b3]", header)
        self.assertEqual(row[header.index("rho [kg/m\u00b3]")][:4], "998.")
        self.assertEqual(row[-1], "ok")

    def test_unit_spellings_give_the_same_results(self):
        same = [
            (("--p", "100000", "--tc", "20"), ("--p", "1bar", "--tc", "293.15K")),
            (("--p", "101325", "--tc", "50"), ("--p", "1atm", "--tc", "122F")),
            (("--p", "1e6", "--tc", "20"), ("--p", "0.1MPa:1MPa:0.3MPa", "--tc", "20C")),
        ]
        for plain, suffixed in same:
            with self.subTest(suffixed=suffixed):
                # The inputs echo as typed; the results are the same.
                self.assertEqual(table("liquid", *plain)[1][-1][2:],
                                 table("liquid", *suffixed)[1][-1][2:])


class OutputUnits(unittest.TestCase):
    def test_values_and_slopes_in_the_chosen_units(self):
        p, tc = 1e6, 300.0
        rho, h, mu, nu = (hydrix.dyvph2o(p, tc), hydrix.envph2o(p, tc), hydrix.vdivph2o(p, tc),
                          hydrix.vkivph2o(p, tc))
        kappa = hydrix.compvph2o(p, tc).kappa
        cases = [
            # (--units, {column: (header unit, value)})
            ("engineering", {"p": ("bar", 10.0), "tc": ("°C", 300.0),
                             "rho": ("kg/m³", rho.rho), "drhodp": ("kg/(m³·bar)", rho.drhodp * 1e5),
                             "drhodt": ("kg/(m³·K)", rho.drhodt), "kappa": ("1/bar", kappa * 1e5),
                             "h": ("kJ/kg", h.h / 1e3), "dhdp": ("kJ/(kg·bar)", h.dhdp * 1e5 / 1e3),
                             "dhdt": ("kJ/(kg·K)", h.dhdt / 1e3), "mu": ("mPa·s", mu.mu / 1e-3),
                             "dmudp": ("mPa·s/bar", mu.dmudp * 1e5 / 1e-3),
                             "nu": ("mm²/s", nu.nu / 1e-6)}),
            ("h=MJ/kg,p=MPa,tc=K,rho=g/cm3,mu=cP", {
                "p": ("MPa", 1.0), "tc": ("K", 300.0 + 273.15), "h": ("MJ/kg", h.h / 1e6),
                "rho": ("g/cm³", rho.rho / 1e3), "drhodt": ("g/(cm³·K)", rho.drhodt / 1e3),
                "dhdp": ("MJ/(kg·MPa)", h.dhdp * 1e6 / 1e6), "mu": ("mPa·s", mu.mu / 1e-3)}),
            # Fahrenheit: a slope per degree F is 5/9 of one per K.
            ("tc=F", {"tc": ("°F", 300.0 / (5.0 / 9.0) + 32.0),
                      "dhdt": ("J/(kg·°F)", h.dhdt * (5.0 / 9.0))}),
            # A later item overrides the preset.
            ("engineering,h=J/kg", {"h": ("J/kg", h.h), "p": ("bar", 10.0)}),
            ("si", {"p": ("Pa", 1e6), "h": ("J/kg", h.h), "dhdp": ("J/(kg·Pa)", h.dhdp)}),
        ]
        for units, expected in cases:
            with self.subTest(units=units):
                header, rows = table("steam", "--p", "1e6", "--tc", "300", "--units", units,
                                     "--columns", "all")
                got = dict(zip((h.split(" [")[0] for h in header), zip(header, rows[0])))
                for name, (unit, value) in expected.items():
                    self.assertEqual(got[name][0], f"{name} [{unit}]")
                    self.assertAlmostEqual(float(got[name][1]), value, delta=abs(value) * 1e-15)

    def test_inputs_echo_as_typed_or_in_the_chosen_unit(self):
        cases = [
            # (--p, --units, header of p, its values)
            ("14.7psi", None, "p [psi]", ["14.7"]),
            ("1bar,5bar", None, "p [bar]", ["1", "5"]),
            ("1:3:1bar", None, "p [bar]", ["1", "2", "3"]),
            ("0.5:1.5:0.5MPa", None, "p [MPa]", ["0.5", "1", "1.5"]),
            ("1bar,2e5", None, "p [Pa]", ["1e+05", "2e+05"]),        # mixed: the library's unit
            ("1bar:1MPa:3bar", None, "p [Pa]", ["1e+05", "4e+05", "7e+05", "1e+06"]),
            ("14.7psi", "p=kPa", "p [kPa]", [repr(14.7 * PSI / 1e3)]),
            ("1atm", "engineering", "p [bar]", ["1.01325"]),
        ]
        for p, units, header, values in cases:
            with self.subTest(p=p, units=units):
                args = ("liquid", "--p", p, "--tc", "20") + (("--units", units) if units else ())
                head, rows = table(*args)
                self.assertEqual(head[0], header)
                self.assertEqual([r[0] for r in rows], values)
        # A temperature typed in kelvin echoes in kelvin, while the result is at 20 degC.
        rows = records("liquid", "--p", "1e5", "--tc", "293.15K", "--columns", "rho")
        self.assertEqual(rows[0]["tc"], "293.15")
        self.assertEqual(float(rows[0]["rho"]), hydrix.dylqh2o(1e5, 293.15 - 273.15).rho)


class Columns(unittest.TestCase):
    def test_chosen_columns_in_every_format(self):
        args = ("steam", "--p", "1bar", "--tc", "200,300", "--columns", "mu,rho")
        header, rows = table(*args)
        self.assertEqual(header, ["p [bar]", "tc [°C]", "mu [Pa·s]", "rho [kg/m³]", "status"])
        code, out, _ = run(*args)
        self.assertEqual(text_rows(out)[0], header)
        doc = json.loads(run(*args, "--json")[1])
        self.assertEqual([c["name"] for c in doc["columns"]], ["p", "tc", "mu", "rho"])
        self.assertEqual(set(doc["rows"][0]), {"p", "tc", "mu", "rho", "status", "meaning", "validity"})
        for obj, row in zip(doc["rows"], rows):
            self.assertEqual([obj["mu"], obj["rho"]], [float(row[2]), float(row[3])])

    def test_defaults_all_and_repeats(self):
        cases = [
            # (arguments, output columns)
            (("liquid",), ["rho", "h", "mu", "nu"]),
            (("liquid", "--columns", "all"),
             ["rho", "drhodp", "drhodt", "kappa", "h", "dhdp", "dhdt", "mu", "dmudp", "dmudt", "nu"]),
            (("liquid", "--columns", "h", "--columns", "rho,h"), ["h", "rho"]),
            (("liquid", "--columns", "tc,rho"), ["rho"]),      # inputs are shown anyway
            (("brine",), ["psat", "rho"]),
            (("saturation",), ["psat", "rho_l", "rho_v", "h_l", "h_lv"]),
            (("saturation", "--p", "1bar"), ["tsat", "rho_l", "rho_v", "h_l", "h_lv"]),
            (("ph", "--p", "1bar", "--h", "1e5"), ["phase", "x", "tc", "rho"]),
            (("call", "dylqh2o", "1e5", "20"), ["rho", "drhodp", "drhodt"]),
        ]
        for args, columns in cases:
            with self.subTest(args=args):
                code, out, _ = run(*args, "--json")
                doc = json.loads(out)
                inputs = {"liquid": 2, "brine": 3, "saturation": 1, "ph": 2, "call": 2}[args[0]]
                self.assertEqual([c["name"] for c in doc["columns"]][inputs:], columns)

    def test_default_text_tables_fit_a_terminal(self):
        for group in ("saturation", "liquid", "steam", "brine", "ph"):
            with self.subTest(group=group):
                _, out, _ = run(group, "--units", "engineering")
                self.assertLessEqual(len(out.splitlines()[0]), 100)
                _, out, _ = run(group)
                self.assertLessEqual(len(out.splitlines()[0]), 100)

    def test_a_refusal_counts_only_in_the_columns_shown(self):
        # The brine density is refused at 50 degC; its vapour pressure is not.
        self.assertEqual(run("brine", "--wtpct", "10", "--tc", "50", "--columns", "psat")[0], 0)
        self.assertEqual(run("brine", "--wtpct", "10", "--tc", "50")[0], 1)


class States(unittest.TestCase):
    def test_pairs_align_the_lists(self):
        rows = records("liquid", "--pairs", "--p", "1bar,10bar,100bar", "--tc", "20,150,300",
                       "--columns", "rho")
        self.assertEqual([(r["p"], r["tc"]) for r in rows], [("1", "20"), ("10", "150"), ("100", "300")])
        self.assertEqual([float(r["rho"]) for r in rows],
                         [hydrix.dylqh2o(p, t).rho for p, t in ((1e5, 20.0), (1e6, 150.0), (1e7, 300.0))])
        # A single value serves every row; the default of an input not given too.
        rows = records("liquid", "--pairs", "--p", "1bar", "--tc", "20,30")
        self.assertEqual([(r["p"], r["tc"]) for r in rows], [("1", "20"), ("1", "30")])
        rows = records("saturation", "--pairs", "--tc", "20,30", "--columns", "psat")
        self.assertEqual([r["tc"] for r in rows], ["20", "30"])
        # Without --pairs, every combination.
        rows = records("liquid", "--p", "1bar,2bar", "--tc", "20", "--tc", "40:60:20")
        self.assertEqual([(r["p"], r["tc"]) for r in rows],
                         [("1", "20"), ("1", "40"), ("1", "60"), ("2", "20"), ("2", "40"), ("2", "60")])

    def test_input_file_round_trips(self):
        sheet = "p [bar],tc [°C]\n10,150\n50,250\n1,20\n"
        code, out, err = run("liquid", "--input", "-", "--csv", stdin=sheet)
        self.assertEqual((code, err), (0, ""))
        rows = list(csv.reader(io.StringIO(out)))
        # The input columns come back as they were written, beside the results.
        self.assertEqual([r[:2] for r in rows], [["p [bar]", "tc [°C]"], ["10", "150"], ["50", "250"], ["1", "20"]])
        self.assertEqual(float(rows[1][2]), hydrix.dylqh2o(1e6, 150.0).rho)
        # The table it wrote reads back as states and gives itself again.
        self.assertEqual(run("liquid", "--input", "-", "--csv", stdin=out)[1], out)

    def test_input_file_spellings(self):
        expected = records("steam", "--pairs", "--p", "1bar,20bar", "--tc", "200,400")
        cases = [
            # A spreadsheet's export: byte-order mark, CRLF, semicolons, quotes, blank lines.
            "\ufeffp [bar];tc [°C]\r\n1;200\r\n20;400\r\n;\r\n",
            '"p [bar]","tc [degC]"\n"1","200"\n\n"20","400"\n',
            "tc,p\n200,1e5\n400,2e6\n",                       # any order, the library's units
            "p [Pa],tc [K]\n1bar,473.15\n2MPa,673.15\n",      # a unit in the cell wins
            "p\ttc\n1e5\t200\n2e6\t400\n",
        ]
        for sheet in cases:
            with self.subTest(sheet=sheet):
                got = records("steam", "--input", "-", stdin=sheet.encode())
                self.assertEqual([{k: v for k, v in r.items() if k not in ("p", "tc")} for r in got],
                                 [{k: v for k, v in r.items() if k not in ("p", "tc")} for r in expected])

    def test_input_file_and_other_groups(self):
        path = os.path.join(os.environ.get("TMPDIR", "/tmp"), f"hydrix-states-{os.getpid()}.csv")
        with open(path, "w", encoding="utf-8") as f:
            f.write("p [bar]\n1.01325\n10\n")
        try:
            rows = records("saturation", "--input", path, "--columns", "tsat")
        finally:
            os.remove(path)
        self.assertEqual([r["p"] for r in rows], ["1.01325", "10"])
        self.assertEqual(float(rows[0]["tsat"]), hydrix.sateh2o(101325.0).tsat)
        rows = records("call", "saprh2o", "--input", "-", stdin="tc\n100\n")
        self.assertEqual(float(rows[0]["psat"]), hydrix.saprh2o(100.0).psat)


class SpreadsheetCsv(unittest.TestCase):
    def test_separator_ascii_and_bom(self):
        args = ("brine", "--wtpct", "10", "--p", "20MPa", "--tc", "100")
        _, plain, _ = run(*args, "--csv")
        cases = [
            # (options, what the output is)
            (("--sep", ";"), plain.replace(",", ";")),
            (("--sep", "tab"), plain.replace(",", "\t")),
            (("--csv", "--sep", "|"), plain.replace(",", "|")),
            (("--csv", "--ascii"), plain.replace("kg/m³", "kg/m3").replace("°C", "degC")),
            (("--csv", "--bom"), "\ufeff" + plain),
        ]
        for options, expected in cases:
            with self.subTest(options=options):
                code, out, err = run(*args, *options)
                self.assertEqual((code, err), (0, ""))
                self.assertEqual(out, expected)

    def test_ascii_leaves_no_byte_above_127(self):
        for args in (("saturation", "--columns", "all"), ("liquid", "--columns", "all"),
                     ("brine", "--tc", "50,100"), ("ph", "--columns", "all"), ("call",),
                     ("steam", "--units", "engineering,tc=F")):
            for fmt in ((), ("--csv",), ("--json",)):
                with self.subTest(args=args, fmt=fmt):
                    p = subprocess.run([CLI, *args, *fmt, "--ascii"], capture_output=True, env=CHILD_ENV)
                    self.assertTrue(all(b < 128 for b in p.stdout), p.stdout[:200])

    def test_a_field_holding_the_separator_is_quoted(self):
        # The status of a refused row holds a comma only in the reason; a phase never.
        _, out, _ = run("brine", "--wtpct", "10", "--tc", "50", "--sep", ";")
        rows = list(csv.reader(io.StringIO(out), delimiter=";"))
        self.assertEqual(len({len(r) for r in rows}), 1, rows)


class Statuses(unittest.TestCase):
    def test_failure_shows_its_meaning_and_no_number(self):
        args = ("liquid", "--p", "1e5", "--tc", "20,350", "--columns", "all")
        header, body = table(*args, code=1)
        self.assertEqual(body[1][:2], ["1e+05", "350"])
        self.assertEqual(body[1][2:-1], [""] * 11)
        self.assertTrue(body[1][-1].startswith(FAILED), body[1][-1])
        code, out, _ = run(*args)
        self.assertEqual(code, 1)
        self.assertEqual(text_rows(out)[2][2:-1], ["-"] * 11)
        doc = json.loads(run(*args, "--json")[1])
        bad = doc["rows"][1]
        self.assertEqual((bad["status"], bad["meaning"]), (2, FAILED))
        self.assertTrue(all(bad[c["name"]] is None for c in doc["columns"][2:]))
        # The brine vapour pressure has no range test; only the density fails.
        rows = records("brine", "--wtpct", "10", "--tc", "50", code=1)
        self.assertEqual(float(rows[0]["psat"]), hydrix.saprbrinehaas1976(10.0, 50.0).psat)
        self.assertEqual(rows[0]["rho"], "")
        self.assertTrue(rows[0]["status"].startswith("brine temperature outside 75 to 325 °C"))
        # A non-converged saturation temperature is written by the library, yet not shown.
        rows = records("call", "sateh2o", "1atm", "1", code=1)
        self.assertEqual((rows[0]["tsat"], rows[0]["dtsatdp"]), ("", ""))
        self.assertTrue(rows[0]["status"].startswith(hydrix.status_meaning(3)))

    def test_unrequested_slopes_are_not_shown(self):
        rows = records("call", "dyvph2o", "1bar", "200", "--deriv", "2")
        self.assertEqual((rows[0]["drhodp"], rows[0]["drhodt"], rows[0]["status"]), ("", "", "ok"))
        self.assertEqual(float(rows[0]["rho"]), hydrix.dyvph2o(1e5, 200.0).rho)

    def test_a_state_outside_its_range_is_never_plain_ok(self):
        cases = [
            # (arguments, part of the reason)
            (("liquid", "--p", "1bar", "--tc", "200"), "vapour side"),
            (("liquid", "--p", "110MPa", "--tc", "20"), "above 100 MPa"),
            (("steam", "--p", "1bar", "--tc", "-5"), "below 0"),
            (("steam", "--p", "60MPa", "--tc", "500"), "above the boundary"),
            (("saturation", "--tc", "1000", "--columns", "psat"), "above 374.15"),
            (("brine", "--wtpct", "150", "--p", "20MPa", "--tc", "100"), "pure water"),
            (("call", "dylqh2o", "1bar", "200"), "vapour side"),
        ]
        for args, reason in cases:
            with self.subTest(args=args):
                code, out, _ = run(*args, "--csv")
                row = list(csv.reader(io.StringIO(out)))[1]
                self.assertEqual(code, 0)
                self.assertTrue(row[-1].startswith("extrapolated: "), row[-1])
                self.assertIn(reason, row[-1])
                self.assertTrue(all(v != "" for v in row[:-1]), row)   # values still shown
                doc = json.loads(run(*args, "--json")[1])
                self.assertEqual(doc["rows"][0]["validity"], row[-1][len("extrapolated: "):])
                # --strict: no values, exit 1.
                code, out, _ = run(*args, "--csv", "--strict")
                row = list(csv.reader(io.StringIO(out)))[1]
                self.assertEqual(code, 1)
                self.assertTrue(row[-1].startswith("outside the range: "), row[-1])
                n_inputs = {"liquid": 2, "steam": 2, "saturation": 1, "brine": 3, "call": 2}[args[0]]
                self.assertTrue(all(v == "" for v in row[n_inputs:-1]), row)

    def test_the_range_is_that_of_the_columns_shown(self):
        # At 1 bar and 150 degC the brine's vapour pressure is inside its range; a
        # liquid density is not (the water there is steam).
        args = ("brine", "--wtpct", "10", "--p", "1bar", "--tc", "150")
        self.assertEqual(records(*args, "--columns", "psat")[0]["status"], "ok")
        self.assertIn("vapour side", records(*args)[0]["status"])
        self.assertIn("vapour side", records(*args, "--columns", "rho,psat")[0]["status"])
        self.assertEqual(records("call", "saprbrinehaas1976", "10", "150")[0]["status"], "ok")

    def test_states_inside_say_so(self):
        for args in (("liquid",), ("steam", "--tc", "200:800:100"), ("brine", "--tc", "100:300:100"),
                     ("saturation", "--columns", "psat"), ("call", "saprh2o", "100")):
            with self.subTest(args=args):
                code, out, _ = run(*args, "--json", "--strict")
                self.assertEqual(code, 0)
                doc = json.loads(out)
                self.assertEqual({r["validity"] for r in doc["rows"]}, {"inside"})

    def test_exit_statuses(self):
        cases = [
            (("liquid", "--p", "1bar", "--tc", "20"), 0),
            (("liquid", "--p", "1bar", "--tc", "20,350"), 1),
            (("call", "sateh2o", "1atm", "1"), 1),
            (("liquid", "--tc", "x"), 2),
        ]
        for args, code in cases:
            with self.subTest(args=args):
                self.assertEqual(run(*args)[0], code)


class SaturatedPhases(unittest.TestCase):
    def test_steam_table_columns(self):
        rows = records("saturation", "--tc", "100", "--columns", "all")
        r = rows[0]
        self.assertEqual(r["status"], "ok")
        self.assertAlmostEqual(float(r["h_lv"]), float(r["h_v"]) - float(r["h_l"]), delta=1e-6)
        self.assertAlmostEqual(float(r["h_lv"]), 2.257e6, delta=2e3)
        self.assertAlmostEqual(float(r["rho_l"]), 958.4, delta=0.5)
        self.assertAlmostEqual(float(r["rho_v"]), 0.598, delta=0.002)
        by_p = records("saturation", "--p", r["psat"], "--columns", "all")[0]
        self.assertAlmostEqual(float(by_p["tsat"]), 100.0, delta=1e-9)
        self.assertAlmostEqual(float(by_p["h_lv"]), float(r["h_lv"]), delta=1e-3)

    def test_engineering_units_and_the_gap_above_350(self):
        r = records("saturation", "--tc", "100", "--units", "engineering")[0]
        self.assertAlmostEqual(float(r["psat"]), 1.01325, delta=1e-4)
        self.assertAlmostEqual(float(r["h_lv"]), 2257.0, delta=2.0)
        # Above 350 degC sub-region 1 does not reach the line: psat stays, the phases are refused.
        rows = records("saturation", "--tc", "360", code=1)
        self.assertNotEqual(rows[0]["psat"], "")
        self.assertEqual(rows[0]["rho_l"], "")
        self.assertIn("above 350 °C", rows[0]["status"])
        self.assertEqual(run("saturation", "--tc", "360", "--columns", "psat,sigma")[0], 0)


class PressureEnthalpy(unittest.TestCase):
    def test_phases_in_order_of_enthalpy(self):
        rows = records("ph", "--p", "10bar", "--h", "500kJ/kg,2000kJ/kg,3000kJ/kg", "--columns", "all")
        self.assertEqual([r["phase"] for r in rows], ["liquid", "two-phase", "steam"])
        self.assertEqual([r["h"] for r in rows], ["500", "2000", "3000"])
        sat = records("saturation", "--p", "10bar", "--columns", "tsat")[0]
        self.assertAlmostEqual(float(rows[1]["tc"]), float(sat["tsat"]), delta=1e-9)
        self.assertTrue(0.0 < float(rows[1]["x"]) < 1.0)
        # The liquid's temperature gives back its enthalpy.
        self.assertAlmostEqual(hydrix.enlqh2o(1e6, float(rows[0]["tc"])).h, 5e5, delta=1e-6)
        doc = json.loads(run("ph", "--p", "10bar", "--h", "2000kJ/kg", "--json")[1])
        self.assertEqual(doc["rows"][0]["phase"], "two-phase")

    def test_units_and_refusal(self):
        r = records("ph", "--p", "10bar", "--h", "3000kJ/kg", "--units", "engineering",
                    "--columns", "tc,dtc_dh")[0]
        header, _ = table("ph", "--p", "10bar", "--h", "3000kJ/kg", "--units", "engineering",
                          "--columns", "tc,dtc_dh")
        self.assertEqual(header[:2], ["p [bar]", "h [kJ/kg]"])
        self.assertEqual(header[3], "dtc_dh [K/(kJ/kg)]")
        rows = records("ph", "--p", "10bar", "--h", "1e9", code=1)
        self.assertEqual((rows[0]["phase"], rows[0]["tc"]), ("", ""))


class SpreadsheetFiles(unittest.TestCase):
    """Files as spreadsheets save them: the file's columns come back in their
    order, others passed through, whatever the case, separator and line ends."""

    def test_files_as_they_come(self):
        rho = hydrix.dylqh2o(45.2e5, 180.5).rho
        cases = [
            # (file, header out, first row out before the results)
            ("Well;P [bara];TC [°C];\r\nA-1;45,2;180,5;\r\n", ["Well", "p [bar]", "tc [°C]"], ["A-1", "45.2", "180.5"]),
            ("tc [°C],Note,p [bar]\r180.5,\"hot, dry\",45.2\r", ["tc [°C]", "Note", "p [bar]"], ["180.5", "hot, dry", "45.2"]),
            ("p\ttc\tWell\n45.2 bar\t180.5\tA-1\n", ["p [Pa]", "tc [°C]", "Well"], ["4520000", "180.5", "A-1"]),
            ("P [kpa];Tc [k]\n4520;453,65\n", ["p [kPa]", "tc [K]"], ["4520", "453.65"]),
            ("\ufeffp [MPa],tc,rho [kg/m³],status\n4.52,180.5,1,ok\n", ["p [MPa]", "tc [°C]"], ["4.52", "180.5"]),
        ]
        for sheet, header, row in cases:
            with self.subTest(sheet=sheet):
                head, rows = table("liquid", "--input", "-", "--columns", "rho", stdin=sheet)
                self.assertEqual(head, header + ["rho [kg/m³]", "status"])
                self.assertEqual(rows[0][:-2], row)
                self.assertAlmostEqual(float(rows[0][-2]), rho, delta=rho * 1e-14)

    def test_decimal_comma_out(self):
        sheet = "Well;p [bar];tc [°C]\nA-1;45,2;180,5\n"
        code, out, err = run("liquid", "--input", "-", "--csv", "--decimal-comma", "--columns", "rho", stdin=sheet)
        self.assertEqual((code, err), (0, ""))
        rows = list(csv.reader(io.StringIO(out), delimiter=";"))
        self.assertEqual(rows[0], ["Well", "p [bar]", "tc [°C]", "rho [kg/m³]", "status"])
        self.assertEqual(rows[1][:3], ["A-1", "45,2", "180,5"])
        self.assertEqual(float(rows[1][3].replace(",", ".")), hydrix.dylqh2o(45.2e5, 180.5).rho)
        # What it wrote reads back as the same states.
        self.assertEqual(run("liquid", "--input", "-", "--csv", "--decimal-comma", "--columns", "rho",
                             stdin=out)[1], out)
        out = run("liquid", "--p", "1bar", "--tc", "20.5", "--decimal-comma", "--columns", "rho")[1]
        self.assertEqual(text_rows(out)[1][:2], ["1", "20,5"])

    def test_fields_passed_through_stay_valid_json(self):
        sheet = b"Well,p,tc\nM\xfcller\t\x01,1e5,20\n"
        code, out, err = run_bytes("liquid", "--input", "-", "--json", stdin=sheet)
        self.assertEqual((code, err), (0, b""))
        doc = json.loads(out.decode("utf-8"))
        self.assertEqual(doc["rows"][0]["Well"], "M\ufffdller\t\x01")
        # CSV and text pass the bytes through as they were.
        code, out, err = run_bytes("liquid", "--input", "-", "--csv", stdin=sheet)
        self.assertEqual(out.split(b"\n")[1].split(b",")[0], b"M\xfcller\t\x01")


class Streaming(unittest.TestCase):
    def test_rows_come_out_before_the_input_ends(self):
        # Well over the 1 MiB the program holds back at first, and stdin left open.
        p = subprocess.Popen([CLI, "liquid", "--input", "-", "--csv"], stdin=subprocess.PIPE,
                             stdout=subprocess.PIPE, env=CHILD_ENV)
        chunks, first = [], threading.Event()

        def read_all():
            while chunk := os.read(p.stdout.fileno(), 65536):
                chunks.append(chunk)
                first.set()

        reader = threading.Thread(target=read_all)
        reader.start()
        try:
            p.stdin.write(b"p,tc\n" + b"1e5,20\n" * 40000)
            p.stdin.flush()
            self.assertTrue(first.wait(30), "no output before the end of the input")
            self.assertIsNone(p.poll())     # still waiting for the rest of its input
        finally:
            p.stdin.close()
            reader.join()
            p.stdout.close()
        self.assertEqual(p.wait(), 0)
        out = b"".join(chunks)
        self.assertTrue(out.startswith(b"p [Pa],tc [\xc2\xb0C],rho"), out[:100])
        self.assertEqual(out.count(b"\n"), 40001)

    def peak_kib(self, rows):
        """The peak resident memory of a run over `rows` streamed rows."""
        data = b"p,tc\n" + b"1e5,20\n" * rows
        # Under AddressSanitizer freed memory waits in a quarantine that
        # grows with every allocation; without it the runtime reuses it.
        env = dict(CHILD_ENV, ASAN_OPTIONS="quarantine_size_mb=0")
        p = subprocess.Popen([CLI, "liquid", "--input", "-", "--csv"], stdin=subprocess.PIPE,
                             stdout=subprocess.DEVNULL, env=env)
        p.stdin.write(data)
        p.stdin.close()
        _, status, usage = os.wait4(p.pid, 0)
        p.returncode = os.waitstatus_to_exitcode(status)
        self.assertEqual(p.returncode, 0)
        return usage.ru_maxrss

    def test_memory_does_not_grow_with_the_rows(self):
        # Reading the whole file first grew by about 180 bytes a row (35 MB here).
        small, large = self.peak_kib(2000), self.peak_kib(200000)
        self.assertLess(large - small, 8 * 1024, (small, large))

    def test_a_bad_line_late_in_a_long_file(self):
        # The rows before it have gone out, whole; the error names the line.
        sheet = "p,tc\n" + "1e5,20\n" * 30000 + "1e5,hot\n" + "1e5,20\n" * 10
        code, out, err = run("liquid", "--input", "-", "--csv", stdin=sheet)
        self.assertEqual(code, 2)
        self.assertEqual(err, "hydrix: --input: standard input line 30002: tc: 'hot' is not a number\n")
        self.assertTrue(out.endswith("\n"))
        self.assertLessEqual(out.count("\n"), 30001)
        self.assertGreater(out.count("\n"), 1000)


class WriteFailures(unittest.TestCase):
    def test_a_full_disk_has_its_own_status(self):
        with open("/dev/full", "wb") as full:
            for args in (("liquid", "--tc", "0:100:0.01"), ("liquid",), ("--help",)):
                with self.subTest(args=args):
                    p = subprocess.run([CLI, *args], stdout=full, stderr=subprocess.PIPE, env=CHILD_ENV)
                    self.assertEqual(p.returncode, 3)
                    self.assertEqual(p.stderr, b"hydrix: cannot write the table: No space left on device\n")

    def test_a_closed_pipe_stops_the_program(self):
        # With SIGPIPE ignored the write fails: the program stops there, status 3.
        script = ("trap '' PIPE; \"$0\" liquid --tc 0:100:0.001 --p 1bar:100bar:1bar --csv | head -c 10 >/dev/null;"
                  " echo \"${PIPESTATUS[0]}\"")
        start = time.monotonic()
        p = subprocess.run(["bash", "-c", script, CLI], capture_output=True, env=CHILD_ENV)
        self.assertEqual(p.stdout, b"3\n")
        self.assertEqual(p.stderr, b"hydrix: cannot write the table: Broken pipe\n")
        # 10^7 rows would take a minute; the first failed write ends it.
        self.assertLess(time.monotonic() - start, 20)


class PhysicalValues(unittest.TestCase):
    def test_no_number_that_water_cannot_have(self):
        cases = [
            # (arguments, part of the reason)
            (("steam", "--p", "100bar", "--tc", "200"), "liquid side: p above the saturation pressure 1.5549 MPa at 200 °C, where the formulation gives a negative density"),
            (("liquid", "--p", "10bar", "--tc", "600"), "above 350 °C, where the formulation gives a negative viscosity"),
            (("liquid", "--p", "1GPa", "--tc", "20"), "above 100 MPa, where the formulation gives a negative compressibility"),
            (("steam", "--p", "1000MPa", "--tc", "500"), "where the formulation gives a negative density"),
        ]
        for args, reason in cases:
            with self.subTest(args=args):
                rows = records(*args, "--columns", "all", code=1)
                self.assertTrue(rows[0]["status"].startswith(FAILED + ": "), rows[0]["status"])
                self.assertIn(reason, rows[0]["status"])
                self.assertTrue(all(v == "" for k, v in rows[0].items() if k not in ("p", "tc", "status")))
                doc = json.loads(run(*args, "--json")[1])
                self.assertEqual(doc["rows"][0]["status"], 2)
                self.assertIn(reason, doc["rows"][0]["validity"])
                self.assertIsNone(doc["rows"][0]["rho"])
                # Only the columns asked for: h alone is refused too.
                self.assertEqual(run(*args, "--columns", "h")[0], 1)
        # A boiler table over liquid and steam states: the liquid cells of the
        # steam group say why instead of printing -25.8 kg/m3.
        rows = records("steam", "--p", "10bar:150bar:10bar", "--tc", "100:600:50", code=1)
        for r in rows:
            if r["rho"] != "":
                self.assertGreater(float(r["rho"]), 0.0)
                self.assertGreater(float(r["mu"]), 0.0)

    def test_liquid_and_steam_rows_from_the_whole_state_call(self):
        # The whole-state calls give the procedures' bits.
        for group, state, m in (("liquid", hydrix.liquid_state, "lq"), ("steam", hydrix.steam_state, "vp")):
            for p, tc in ((1e5, 20.0), (1e7, 300.0), (1e5, 400.0), (5e6, 700.0)):
                with self.subTest(group=group, p=p, tc=tc):
                    code, out, _ = run(group, "--p", repr(p), "--tc", repr(tc), "--columns", "all", "--csv")
                    row = list(csv.reader(io.StringIO(out)))[1]
                    if row[-1].startswith(FAILED):
                        continue
                    rho = getattr(hydrix, f"dy{m}h2o")(p, tc)
                    mu = getattr(hydrix, f"vdi{m}h2o")(p, tc)
                    self.assertEqual([float(v) for v in row[2:5]], [rho.rho, rho.drhodp, rho.drhodt])
                    self.assertEqual([float(v) for v in row[9:12]], [mu.mu, mu.dmudp, mu.dmudt])


class Refusals(unittest.TestCase):
    def test_every_refusal_says_why(self):
        cases = [
            (("ph", "--p", "20MPa", "--h", "2000kJ/kg"), "near-critical region, outside sub-regions 1 and 2"),
            (("ph", "--p", "10bar", "--h", "1e9"), "h above 4"),
            (("ph", "--p", "10bar", "--h", "-1e6"), "h below "),
            (("ph", "--p", "200MPa", "--h", "1e6"), "p outside 0 to 100 MPa"),
            (("saturation", "--tc", "360"), "above 350 °C"),
            (("saturation", "--p", "20MPa"), "above 350 °C"),
            (("saturation", "--p", "100Pa"), "below"),
            (("liquid", "--p", "1bar", "--tc", "350"), "vapour side"),
        ]
        for args, reason in cases:
            with self.subTest(args=args):
                code, out, _ = run(*args, "--json")
                self.assertEqual(code, 1)
                row = json.loads(out)["rows"][0]
                self.assertNotEqual(row["status"], 0)
                self.assertIsNotNone(row["validity"])
                self.assertNotEqual(row["validity"], "inside")
                self.assertIn(reason, row["validity"])

    def test_saturation_by_pressure_below_50_kPa(self):
        # Condenser pressures: the steam tables' line holds down to the triple point.
        for p in (611.3, 1e3, 1e4, 4e4, 101325.0, 1e6):
            with self.subTest(p=p):
                sat = hydrix.saturated_at_pressure(p)
                code, out, _ = run("saturation", "--p", repr(p), "--columns", "all", "--json")
                self.assertEqual(code, 0)
                row = json.loads(out)["rows"][0]
                self.assertEqual((row["status"], row["validity"]), (0, "inside"))
                self.assertEqual((row["tsat"], row["rho_l"], row["h_v"]), (sat.tc, sat.rho_l, sat.h_v))
                self.assertEqual(row["dtsatdp"], 1.0 / sat.dp_dt)
                self.assertEqual(row["sigma"], hydrix.surftenh2o(sat.tc).sigma)
        r = records("saturation", "--p", "0.1bar", "--units", "engineering", "--columns", "tsat")[0]
        self.assertAlmostEqual(float(r["tsat"]), 45.83, delta=0.005)
        # Between 350 °C and the critical point the line goes on, its phases refused.
        r = records("saturation", "--p", "20MPa", "--columns", "tsat,rho_l", code=1)[0]
        self.assertEqual(float(r["tsat"]), hydrix.sateh2o(2e7).tsat)
        self.assertEqual(r["rho_l"], "")


class HelpAndVersion(unittest.TestCase):
    def test_version(self):
        for flag in ("--version", "-V"):
            code, out, err = run(flag)
            self.assertEqual((code, err), (0, ""))
            self.assertRegex(out, r"^hydrix \d+\.\d+\.\d+(\.\d+)?\n$")

    def test_group_help_lists_outputs_range_formats_and_a_working_example(self):
        for group in ("saturation", "liquid", "steam", "brine", "ph", "call"):
            with self.subTest(group=group):
                code, out, err = run(group, "--help")
                self.assertEqual((code, err), (0, ""))
                for part in ("Usage: hydrix " + group, "Range of validity:", "Formats:", "--csv",
                             "--json", "Example:"):
                    self.assertIn(part, out)
                self.assertTrue(all(len(line) <= 100 for line in out.splitlines()), out)
                example = out.split("Example:\n")[1].split()
                self.assertEqual(example[:2], ["hydrix", group])
                self.assertEqual(run(*example[1:])[0], 0, example)
        out = run("liquid", "-h")[1]
        self.assertRegex(out, r"rho \*\s+\[kg/m³\]\s+density")
        self.assertRegex(out, r"dhdp\s+\[J/\(kg·Pa\)\]")
        self.assertIn("100 MPa", out)
        # The outputs' units follow --units; --ascii holds for the help too.
        out = run("liquid", "--help", "--units", "engineering")[1]
        self.assertRegex(out, r"dhdp\s+\[kJ/\(kg·bar\)\]")
        out = run("liquid", "--help", "--ascii")[1].encode()
        self.assertTrue(all(b < 128 for b in out))
        out = run("saturation", "--help")[1]
        for name in ("rho_l", "rho_v", "h_l", "h_v", "h_lv", "mu_l", "mu_v", "psat", "dpsatdt", "sigma"):
            self.assertRegex(out, rf"\n  {name}\b")

    def test_help_spellings(self):
        self.assertEqual(run("help"), run("--help"))
        self.assertEqual(run("-h"), run("--help"))
        for group in ("liquid", "ph"):
            self.assertEqual(run("help", group), run(group, "--help"))
            self.assertEqual(run("--help", group), run(group, "-h"))

    def test_program_help(self):
        code, out, err = run("--help")
        self.assertEqual((code, err), (0, ""))
        for part in ("--units", "--columns", "--pairs", "--input", "--strict", "--sep", "--ascii",
                     "--bom", "--decimal-comma", "--version", "Exit status:", "extrapolated"):
            self.assertIn(part, out)
        # The help flag's line says to its end what it gives; every exit status is named.
        words = " ".join(out.split())
        self.assertIn("-h, --help this help; after a group (or as hydrix help GROUP), the group's "
                      "inputs, outputs, range of validity and an example", words)
        for code in ("0 every row", "1 a row was refused", "2 bad input", "3 the table could not be written"):
            self.assertIn(code, words)
        # No option's text runs into another's: each option begins its own line.
        for line in out.splitlines():
            self.assertLessEqual(len(line), 100)
            self.assertNotRegex(line, r"\S\s+--\w+ (LIST|FILE|CHAR)\s{2}")

    def test_default_tables(self):
        for group, rows in (("saturation", 15), ("liquid", 10), ("steam", 15), ("brine", 33), ("ph", 9)):
            with self.subTest(group=group):
                header, body = table(group)
                self.assertEqual(len(body), rows)
                self.assertTrue(all(re.fullmatch(r"\w+( \[.+\])?", h) for h in header[:-1]), header)
                self.assertTrue(all(r[-1] == "ok" for r in body), body)
        _, body = table("saturation")
        self.assertEqual((body[0][0], body[-1][0]), ("0.01", "350"))
        code, out, _ = run("call")
        self.assertEqual(code, 0)
        self.assertEqual(sum(1 for line in out.splitlines() if re.match(r"  [a-z0-9]+h2o|  \w+haas", line)), 15)


ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
PAGES = [os.path.join(ROOT, "README.md"), os.path.join(ROOT, "docs", "cli.md")]


def readme_examples(text):
    """The command-line examples of a page: (command, output lines, where)."""
    start = 0
    lines = text.split("\n")
    examples = []
    for i, line in enumerate(lines):
        if line.startswith("    $ "):
            output = []
            for follow in lines[i + 1:]:
                if not follow.startswith("    ") or follow.startswith("    $ "):
                    break
                output.append(follow[4:])
            examples.append((line[6:], output, (start, i)))
    return examples


def run_example(command):
    """Runs a README command as a shell would, with this build's hydrix first on PATH."""
    env = dict(CHILD_ENV, PATH=os.path.dirname(CLI) + os.pathsep + os.environ["PATH"])
    p = subprocess.run(["bash", "-c", command], capture_output=True, env=env)
    return (p.stdout + p.stderr).decode().splitlines()


class Readme(unittest.TestCase):
    def test_examples_show_what_the_program_prints(self):
        for page in PAGES:
            with open(page, encoding="utf-8") as f:
                examples = readme_examples(f.read())
            self.assertGreater(len(examples), 0 if page == PAGES[0] else 5)
            for command, output, _ in examples:
                with self.subTest(page=os.path.basename(page), command=command):
                    self.assertEqual(run_example(command), output)


def update_readme():
    """Writes each example's output into its page (HYDRIX_UPDATE_README=1)."""
    for page in PAGES:
        update_page(page)


def update_page(page):
    with open(page, encoding="utf-8") as f:
        text = f.read()
    lines = text.split("\n")
    out = []
    i = 0
    while i < len(lines):
        out.append(lines[i])
        if lines[i].startswith("    $ "):
            out.extend("    " + line if line else "" for line in run_example(lines[i][6:]))
            i += 1
            while i < len(lines) and lines[i].startswith("    ") and not lines[i].startswith("    $ "):
                i += 1
            continue
        i += 1
    with open(page, "w", encoding="utf-8") as f:
        f.write("\n".join(out))


if __name__ == "__main__" and os.environ.get("HYDRIX_UPDATE_README"):
    update_readme()
elif __name__ == "__main__":
    unittest.main()
