"""What the package takes as input and what it says about the rest: one
table of calls a new user makes (numbers in every form, missing values,
masked arrays, pandas, text, None, numbers no double holds), the library
files it may be pointed at, the docstrings. Against the Linux library
(HYDRIX_LIBRARY)."""
import fractions
import inspect
import os
import shutil
import subprocess
import sys
import tempfile
import unittest
import warnings

import numpy as np

import hydrix
from hydrix import _library

try:
    import pandas as pd
except ImportError:  # scripts/test.sh installs python3-pandas
    pd = None

HERE = os.path.dirname(os.path.abspath(__file__))
RHO_20 = hydrix.dylqh2o(1e5, 20.0).rho  # 1 bar, 20 degC


def unaligned(values):
    """float64 values one byte past an 8-byte boundary, as a file mapped at
    an odd offset or a packed record array gives them."""
    raw = np.zeros(8 * len(values) + 1, dtype=np.uint8)
    a = np.frombuffer(raw.data, dtype=np.float64, count=len(values), offset=1)
    a[:] = values
    assert not a.flags.aligned
    return a


def masked(values, mask):
    return np.ma.masked_array(values, mask=mask)


# Inputs that break the rule: (point of the issue, call, exception, words of
# its message). Every message names the function and the input.
REFUSED = [
    ("11", lambda: hydrix.dylqh2o(None, 20.0), TypeError, ["dylqh2o", "p ", "NaN marks"]),
    ("11", lambda: hydrix.dylqh2o([None], 20.0), TypeError, ["p at index 0", "NoneType"]),
    ("11", lambda: hydrix.dylqh2o(1e5, [20.0, None]), TypeError, ["tc at index 1"]),
    ("11", lambda: hydrix.dylqh2o(10**400, 20.0), ValueError, ["p is 1000", "range of a double"]),
    ("11", lambda: hydrix.dylqh2o([1e5, 10**400], 20.0), ValueError, ["p at index 1"]),
    ("11", lambda: hydrix.liquid_state(-10**309, 20.0), ValueError, ["liquid_state", "p is -1"]),
    ("11", lambda: hydrix.dylqh2o(1e5 + 0j, 20.0), TypeError, ["complex"]),
    ("11", lambda: hydrix.dylqh2o(np.array([1e5 + 1j]), 20.0), TypeError, ["complex"]),
    ("11", lambda: hydrix.dylqh2o("1e5", 20.0), TypeError, ["str '1e5'", "float()"]),
    ("11", lambda: hydrix.dylqh2o(["1e5"], 20.0), TypeError, ["str '1e5'"]),
    ("11", lambda: hydrix.dylqh2o(np.array(["1e5"]), 20.0), TypeError, ["str"]),
    ("11", lambda: hydrix.dylqh2o(b"1e5", 20.0), TypeError, ["bytes"]),
    ("11", lambda: hydrix.dylqh2o(1e5, True), TypeError, ["tc ", "bool"]),
    ("11", lambda: hydrix.dylqh2o(1e5, np.array([True, False])), TypeError, ["bool"]),
    ("11", lambda: hydrix.dylqh2o({}, 20.0), TypeError, ["dict"]),
    ("11", lambda: hydrix.dylqh2o([[1e5], [1e5, 2e5]], 20.0), ValueError, ["not a regular"]),
    ("11", lambda: hydrix.dylqh2o([1e5, 2e5, 3e5], [1.0, 2.0]), ValueError, ["broadcast"]),
    ("11", lambda: hydrix.sateh2o(1e5, tguess="100"), TypeError, ["sateh2o", "tguess"]),
    ("11", lambda: hydrix.dylqbrinehaas1970([10.0, None], 1e7, 100.0), TypeError,
     ["dylqbrinehaas1970", "wtpct at index 1"]),
    ("11", lambda: hydrix.saturated_at_temperature(["a"]), TypeError, ["tc at index 0"]),
    ("11", lambda: hydrix.state_at_ph(1e5, None), TypeError, ["state_at_ph", "h "]),
    ("11", lambda: hydrix.check_range("liquid", 1e5, "20"), TypeError, ["check_range", "tc "]),
    ("11", lambda: hydrix.check_range("liquid", [1e5], [None]), TypeError, ["tc at index 0"]),
]

# Inputs the rule takes: (point, call, what the result must satisfy).
ACCEPTED = [
    ("11 int", lambda: hydrix.dylqh2o(100000, 20).rho, lambda r: r == RHO_20),
    ("11 Fraction", lambda: hydrix.dylqh2o(fractions.Fraction(10**5), 20.0).rho,
     lambda r: r == RHO_20),
    ("11 numpy scalars", lambda: hydrix.dylqh2o(np.float32(1e5), np.int64(20)).rho,
     lambda r: r == RHO_20),
    ("11 0-d array", lambda: hydrix.dylqh2o(np.array(1e5), 20.0).rho, lambda r: r == RHO_20),
    ("11 int array", lambda: hydrix.dylqh2o(np.array([100000, 100000]), 20).rho,
     lambda r: r.tolist() == [RHO_20, RHO_20]),
    ("11 big-endian", lambda: hydrix.dylqh2o(np.array([1e5], dtype=">f8"), 20.0).rho,
     lambda r: r.tolist() == [RHO_20]),
    # The library reads doubles at their alignment (UBSan in the sanitizer
    # build stops the process if one arrives misaligned).
    ("11 unaligned", lambda: hydrix.dylqh2o(unaligned([1e5] * 5), unaligned([20.0] * 5)).rho,
     lambda r: r.tolist() == [RHO_20] * 5),
    ("11 unaligned state", lambda: hydrix.liquid_state(unaligned([1e5] * 3), 20.0).rho,
     lambda r: r.tolist() == [RHO_20] * 3),
    ("11 unaligned range", lambda: hydrix.check_range("liquid", unaligned([1e5, 1e3]), 20.0)
     .inside, lambda r: r.tolist() == [True, False]),
    ("11 NaN is missing", lambda: hydrix.dylqh2o([1e5, np.nan], 20.0),
     lambda r: r.rho[0] == RHO_20 and np.isnan(r.rho[1]) and r.status.tolist() == [0, 2]),
    # A masked element stays masked, and is no refusal even with errors="raise".
    ("11 masked", lambda: hydrix.dylqh2o(masked([1e5, 1e5, 1e5], [0, 1, 0]),
                                         [20.0, 200.0, 20.0], errors="raise"),
     lambda r: np.ma.isMaskedArray(r.rho) and r.rho.mask.tolist() == [False, True, False]
     and r.rho[0] == RHO_20 and np.ma.isMaskedArray(r.status)),
    ("11 masked broadcast", lambda: hydrix.liquid_state(masked([1e5, 1e7], [1, 0]),
                                                        [[20.0], [30.0]]).h,
     lambda r: r.shape == (2, 2) and r.mask.tolist() == [[True, False], [True, False]]),
    ("11 masked range", lambda: hydrix.check_range("liquid", masked([1e5, 1e5], [0, 1]),
                                                   [20.0, 200.0]),
     lambda v: v.inside.mask.tolist() == [False, True] and v.text[0] == "inside"),
    ("11 masked no warning", lambda: _no_warning(lambda: hydrix.liquid_state(
        masked([1e5, 1e5], [0, 1]), [20.0, 200.0])), lambda r: r),
    # Range queries of arrays run in the library, a block at a time: not one
    # call of the scalar query per element.
    ("13 range at array speed", lambda: _scalar_range_calls(
        lambda: hydrix.liquid_state(np.full(10_000, 1e5), np.linspace(0, 300, 10_000),
                                    warn_extrapolated=False).inside), lambda r: r == 0),
]


def _no_warning(call):
    with warnings.catch_warnings():
        warnings.simplefilter("error", hydrix.ExtrapolationWarning)
        call()
    return True


def _scalar_range_calls(call):
    scalar = _library.check_range
    calls = []

    def counted(*args):
        calls.append(args)
        return scalar(*args)
    _library.check_range = counted
    try:
        call()
    finally:
        _library.check_range = scalar
    return len(calls)


class Inputs(unittest.TestCase):
    def test_refused(self):
        for point, call, error, words in REFUSED:
            with self.subTest(point=point, words=words):
                with self.assertRaises(error) as caught:
                    call()
                self.assertIs(type(caught.exception), error)
                for w in words:
                    self.assertIn(w, str(caught.exception))
                self.assertNotIn("\n", str(caught.exception))

    def test_accepted(self):
        for point, call, holds in ACCEPTED:
            with self.subTest(point=point):
                self.assertTrue(holds(call()))


@unittest.skipIf(pd is None, "pandas is not installed (Debian: python3-pandas)")
class Pandas(unittest.TestCase):
    def test_series_keep_their_index(self):
        index = pd.Index(["well A", "well B", "well C"], name="well")
        p = pd.Series([1e5, 2e7, 1e5], index=index)
        tc = pd.Series([20.0, 300.0, 200.0], index=index)
        rows = [
            ("12 procedure", lambda: hydrix.dylqh2o(p, tc).rho, [RHO_20, None, None]),
            ("12 status", lambda: hydrix.dylqh2o(p, 400.0, errors="nan").status, [2, 2, 2]),
            ("12 whole state", lambda: hydrix.liquid_state(p, tc, warn_extrapolated=False).rho,
             [RHO_20, None, None]),
            ("12 inside", lambda: hydrix.liquid_state(p, tc, warn_extrapolated=False).inside,
             [True, True, False]),
            ("12 range text", lambda: hydrix.check_range("liquid", p, tc).text,
             ["inside", "inside", None]),
            ("12 with a scalar", lambda: hydrix.saprh2o(tc).psat, None),
            ("12 nullable NA", lambda: hydrix.dylqh2o(pd.Series([1e5, None], dtype="Float64"),
                                                      20.0).status, [0, 2]),
        ]
        for point, call, expected in rows:
            with self.subTest(point=point):
                result = call()
                self.assertIsInstance(result, pd.Series)
                if point != "12 nullable NA":
                    self.assertTrue(result.index.equals(index))
                if expected is not None:
                    for got, want in zip(result.tolist(), expected):
                        if want is not None:
                            self.assertEqual(got, want)
        frame = pd.DataFrame({"p": p, "tc": tc})
        state = hydrix.liquid_state(frame["p"], frame["tc"], warn_extrapolated=False)
        self.assertEqual(state.rho.name, "rho")
        frame["rho"] = state.rho  # aligned on the index: no reordering, no NaN
        self.assertEqual(frame.loc["well A", "rho"], RHO_20)

    def test_series_that_do_not_line_up(self):
        a = pd.Series([1e5, 1e5], index=[0, 1])
        rows = [
            (lambda: hydrix.dylqh2o(a, pd.Series([20.0, 30.0], index=[1, 0])), "align them"),
            (lambda: hydrix.dylqh2o(a, [[20.0], [30.0]]), "arrays of its length 2"),
            (lambda: hydrix.dylqh2o(pd.Series(["1e5"]), 20.0), "str"),
        ]
        for call, words in rows:
            with self.subTest(words=words):
                with self.assertRaises((ValueError, TypeError)) as caught:
                    call()
                self.assertIn(words, str(caught.exception))


def _import_with(library):
    """`import hydrix` in a fresh process with HYDRIX_LIBRARY=library."""
    env = dict(os.environ, HYDRIX_LIBRARY=library, PYTHONPATH=HERE)
    return subprocess.run([sys.executable, "-c", "import hydrix; print(hydrix.__version__)"],
                          env=env, capture_output=True, text=True, timeout=60)


class LibraryFiles(unittest.TestCase):
    """14: the file is looked at before it is loaded, and the error says
    what is wrong with it."""

    def test_bad_files(self):
        good = _library.PATH
        with open(good, "rb") as f:
            data = f.read()
        with tempfile.TemporaryDirectory() as tmp:
            def fixture(name, content):
                path = os.path.join(tmp, name)
                with open(path, "wb") as f:
                    f.write(content)
                return path
            # The same bytes with one exported name changed: a library that
            # lacks hydrix_check_range_array and has everything else.
            lacking = data.replace(b"hydrix_check_range_array\0", b"hydrix_check_range_arrax\0")
            self.assertNotEqual(lacking, data)
            # And one whose hydrix_version() is no release number.
            release = b"\0" + hydrix.__version__.encode() + b"\0"
            self.assertIn(release, data)
            unversioned = data.replace(release, b"\0" + b"?" * (len(release) - 2) + b"\0")
            rows = [
                ("truncated", fixture("cut.so", data[:len(data) // 3]),
                 ["truncated", f"{len(data) // 3} bytes"]),
                ("cut in its header", fixture("head.so", data[:40]), ["truncated"]),
                ("empty", fixture("empty.so", b""), ["empty file"]),
                ("text", fixture("text.so", b"not a library\n"), ["not a shared library"]),
                ("lacks a symbol", fixture("lack.so", lacking),
                 ["lacks hydrix_check_range_array", "older than the package"]),
                ("no release", fixture("noversion.so", unversioned),
                 ["hydrix_version() gives", "not a release number"]),
                ("libm", "libm.so.6", ["libm.so.6 is not the hydrix library"]),
                ("missing", os.path.join(tmp, "none.so"), ["none.so", "cannot be read"]),
            ]
            for what, path, words in rows:
                with self.subTest(file=what):
                    done = _import_with(path)
                    self.assertEqual(done.returncode, 1, done.stderr)  # an exception, no signal
                    last = done.stderr.strip().splitlines()[-1]
                    self.assertIn("LibraryError", last)
                    for w in words:
                        self.assertIn(w, last)
                    self.assertNotIn("32-bit", last)
            copy = fixture("libhydrix.so", data)
            done = _import_with(copy)
            self.assertEqual(done.returncode, 0, done.stderr)
            self.assertEqual(done.stdout.strip(), hydrix.__version__)


class Docstrings(unittest.TestCase):
    def test_every_function_names_its_units_and_errors(self):
        units = {"p": "Pa", "tc": "degC", "wtpct": "weight percent", "h": "J/kg",
                 "tguess": "degC"}
        for name in hydrix.__all__:
            fn = getattr(hydrix, name)
            if not inspect.isfunction(fn) or name in ("status_meaning",):
                continue
            doc = inspect.getdoc(fn)
            with self.subTest(function=name):
                params = inspect.signature(fn).parameters
                for p in params:
                    if p in units:
                        self.assertRegex(doc, rf"\b{p}\b.*{units[p]}")
                if "errors" in params:
                    self.assertIn("errors:", doc)
                if "warn_extrapolated" in params:
                    default = params["warn_extrapolated"].default
                    self.assertIn(f"default {'on' if default else 'off'}", doc)


if __name__ == "__main__":
    unittest.main()
