"""numpy arrays, statuses, whole states, threads and the version, against the
Linux library (HYDRIX_LIBRARY)."""
import math
import os
import pickle
import re
import threading
import unittest

import numpy as np

import hydrix

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, os.pardir)

# For every procedure: its inputs as (name, values) over states that it
# accepts and states that it refuses, and whether it takes `deriv`.
STATES_P = [1e5, 1e5, 25e6, 1e7, 1e5, 2e7, 1e9, 40e6]
STATES_TC = [20.0, 350.0, 500.0, 100.0, 200.0, 300.0, 20.0, 374.0]
PROCEDURES = {
    "saprh2o": ([[0.01, 100.0, 374.15, -50.0, 1000.0, np.nan]], True),
    "sateh2o": ([[1e5, 49999.99, 1e6, 1e8, 101325.0, np.nan], [0.0, 0.0, 0.0, 0.0, 1.0, 0.0]],
                False),
    "surftenh2o": ([[20.0, 100.0, 374.15, 400.0, np.nan]], False),
    "saprbrinehaas1976": ([[0.0, 10.0, 20.0, 150.0, -5.0], [100.0, 100.0, 150.0, 100.0, 50.0]],
                          False),
    "dylqbrinehaas1970": ([[10.0, 10.0, 30.0, 10.0, 0.0, 150.0],
                           [2e7, 2e7, 2e7, 1e5, 1e7, 1e7],
                           [300.0, 50.0, 100.0, 325.0, 75.0, 100.0]], False),
}
for _name in ("dylqh2o", "enlqh2o", "vdilqh2o", "dyvph2o", "envph2o", "vdivph2o"):
    PROCEDURES[_name] = ([STATES_P, STATES_TC], True)
for _name in ("complqh2o", "vkilqh2o", "compvph2o", "vkivph2o"):
    PROCEDURES[_name] = ([STATES_P, STATES_TC], False)
WITH_STATUS = {"sateh2o", "dylqh2o", "complqh2o", "enlqh2o", "vkilqh2o", "dylqbrinehaas1970"}


def same(a, b):
    """Equal bit for bit as doubles, NaN equal to NaN."""
    return np.array_equal(np.asarray(a, dtype=np.float64), np.asarray(b, dtype=np.float64),
                          equal_nan=True)


def scalar_or_refused(fn, args, **kw):
    """A scalar call; a refused state as (NaN outputs, status)."""
    try:
        return tuple(fn(*args, **kw)), 0
    except hydrix.HydrixError as e:
        return None, e.status


class ArrayCalls(unittest.TestCase):
    def test_every_procedure_gives_its_scalar_results_element_by_element(self):
        for name, (inputs, has_deriv) in PROCEDURES.items():
            fn = getattr(hydrix, name)
            for deriv in ((True, False) if has_deriv else (None,)):
                kw = {} if deriv is None else {"deriv": deriv}
                with self.subTest(procedure=name, deriv=deriv):
                    result = fn(*(np.array(x) for x in inputs), **kw)
                    self.assertIsInstance(result, type(fn(*(x[0] for x in inputs), **kw)))
                    self.assertEqual(result.status.dtype, np.int32)
                    for i, args in enumerate(zip(*inputs)):
                        values, status = scalar_or_refused(fn, args, **kw)
                        self.assertEqual(result.status[i], status, f"element {i}: {args}")
                        for k, field in enumerate(result._fields):
                            got = getattr(result, field)
                            if k > 0 and deriv is False:
                                self.assertIsNone(got, field)
                                continue
                            expected = math.nan if status else values[k]
                            self.assertTrue(same(got[i], expected),
                                            f"element {i} {args}, {field}: {got[i]!r} vs "
                                            f"{expected!r}")
                    if name in WITH_STATUS:
                        self.assertTrue(result.status.any() and not result.status.all(),
                                        "the table should hold accepted and refused states")
                    else:
                        self.assertFalse(result.status.any())

    def test_broadcasting_follows_numpy(self):
        # (call, expected shape)
        p = np.array([1e5, 1e6, 1e7])
        cases = [
            (lambda: hydrix.dylqh2o(p, 20.0), (3,)),
            (lambda: hydrix.dylqh2o(1e5, [[20.0], [30.0]]), (2, 1)),
            (lambda: hydrix.dylqh2o(p, np.array([[20.0], [30.0]])), (2, 3)),
            (lambda: hydrix.dylqbrinehaas1970([[10.0], [20.0]], p, 150.0), (2, 3)),
            (lambda: hydrix.sateh2o(p), (3,)),
            (lambda: hydrix.saprh2o(np.zeros((2, 0))), (2, 0)),
            (lambda: hydrix.liquid_state(p, [[20.0], [30.0]]), (2, 3)),
            (lambda: hydrix.steam_state(p[:, None, None], np.full((1, 2, 4), 400.0)), (3, 2, 4)),
        ]
        for i, (call, shape) in enumerate(cases):
            with self.subTest(row=i):
                result = call()
                self.assertEqual(result.status.shape, shape)
                self.assertEqual(result[0].shape, shape)
        grid = hydrix.dylqh2o(p, np.array([[20.0], [30.0]]))
        for (i, j), rho in np.ndenumerate(grid.rho):
            self.assertEqual(rho, hydrix.dylqh2o(p[j], [20.0, 30.0][i]).rho)
        with self.assertRaises(ValueError):
            hydrix.dylqh2o([1e5, 2e5], [20.0, 30.0, 40.0])

    def test_single_numbers_of_any_kind_are_scalar_calls(self):
        expected = hydrix.dylqh2o(1e5, 20.0)
        for p, tc in ((100000, 20), (np.float64(1e5), np.float32(20.0)), (np.array(1e5), 20.0),
                      (np.int64(100000), np.array(20))):
            with self.subTest(p=type(p).__name__, tc=type(tc).__name__):
                got = hydrix.dylqh2o(p, tc)
                self.assertEqual(got, expected)
                self.assertIs(type(got.rho), float)
                self.assertEqual(got.status, 0)
        self.assertEqual(hydrix.dylqh2o([1e5], [20.0]).rho.shape, (1,))

    def test_inputs_of_other_layouts_and_types(self):
        p = np.linspace(1e5, 1e7, 12).reshape(3, 4)
        tc = np.linspace(10.0, 300.0, 12).reshape(4, 3).T  # not contiguous
        before = p.copy(), tc.copy()
        result = hydrix.enlqh2o(p, tc)
        self.assertTrue(same(p, before[0]) and same(tc, before[1]), "inputs must stay")
        for (i, j), h in np.ndenumerate(result.h):
            self.assertEqual(h, hydrix.enlqh2o(p[i, j], tc[i, j]).h)
        as_lists = hydrix.enlqh2o(p.tolist(), tc.tolist())
        self.assertTrue(same(as_lists.h, result.h))
        single = hydrix.enlqh2o(p.astype(np.float32), 20)
        self.assertTrue(same(single.h, hydrix.enlqh2o(p.astype(np.float32).astype(float), 20.0).h))

    def test_errors_chooses_between_raising_and_nan(self):
        p, tc = [1e5, 1e5, 1e5], [20.0, 350.0, 360.0]
        self.assertEqual(hydrix.dylqh2o(p, tc).status.tolist(), [0, 2, 2])  # arrays: nan
        with self.assertRaises(hydrix.HydrixError) as caught:
            hydrix.dylqh2o(p, tc, errors="raise")
        e = caught.exception
        self.assertEqual((e.status, e.index, e.count), (2, (1,), 2))
        self.assertIn("at index (1,)", str(e))
        with self.assertRaises(hydrix.HydrixError) as caught:
            hydrix.dylqbrinehaas1970([[10.0, 10.0], [30.0, 10.0]], 2e7, 100.0, errors="raise")
        self.assertEqual((caught.exception.status, caught.exception.index), (5, (1, 0)))
        with self.assertRaises(hydrix.HydrixError):
            hydrix.dylqh2o(1e5, 350.0)  # scalars: raise
        refused = hydrix.dylqh2o(1e5, 350.0, errors="nan")
        self.assertEqual(refused.status, 2)
        self.assertTrue(all(math.isnan(v) for v in refused))
        self.assertEqual(hydrix.dylqh2o(1e5, 350.0, deriv=False, errors="nan")[1:], (None, None))
        self.assertEqual(hydrix.sateh2o(1e3, errors="nan").status, 2)
        self.assertEqual(hydrix.dylqbrinehaas1970(10.0, 2e7, 50.0, errors="nan").status, 4)
        for bad in ("ignore", "NaN", 0):
            for call in (lambda: hydrix.dylqh2o([1e5], [20.0], errors=bad),
                         lambda: hydrix.dylqh2o(1e5, 20.0, errors=bad),
                         lambda: hydrix.sateh2o(1e5, errors=bad),
                         lambda: hydrix.liquid_state(1e5, 20.0, errors=bad)):
                with self.subTest(errors=bad), self.assertRaises(ValueError):
                    call()

    def test_cells_carry_no_status_from_one_call_to_the_next(self):
        # sateh2o and dylqbrinehaas1970 write a status on every call, the
        # liquid procedures only a failure: a failure must not stay behind.
        sequence = [
            (lambda: hydrix.sateh2o(1e3, errors="nan"), 2),
            (lambda: hydrix.sateh2o(1e5), 0),
            (lambda: hydrix.dylqbrinehaas1970(30.0, 2e7, 100.0, errors="nan"), 5),
            (lambda: hydrix.dylqbrinehaas1970(10.0, 2e7, 100.0), 0),
            (lambda: hydrix.vkilqh2o(1e5, 350.0, errors="nan"), 2),
            (lambda: hydrix.vkilqh2o(1e5, 20.0), 0),
            (lambda: hydrix.dylqh2o(1e5, 350.0, errors="nan"), 2),
            (lambda: hydrix.dylqh2o(1e5, 20.0), 0),
            (lambda: hydrix.enlqh2o(1e5, 20.0, deriv=False), 0),
        ]
        for i, (call, status) in enumerate(sequence * 2):
            with self.subTest(step=i):
                self.assertEqual(call().status, status)

    def test_results_pickle_with_their_status(self):
        # As results travel between processes (multiprocessing, Dask).
        for result in (hydrix.dylqh2o(1e5, [20.0, 350.0]), hydrix.dylqh2o(1e5, 350.0, errors="nan"),
                       hydrix.sateh2o(1e5),
                       hydrix.liquid_state([1e5], [200.0], warn_extrapolated=False)):
            with self.subTest(result=type(result).__name__):
                again = pickle.loads(pickle.dumps(result))
                self.assertIs(type(again), type(result))
                self.assertTrue(all(same(a, b) for a, b in zip(again, result)))
                self.assertTrue(same(again.status, result.status))

    def test_threads_get_their_own_results(self):
        p = np.linspace(1e5, 1e7, 50)
        tc = np.linspace(1.0, 340.0, 50)
        expected = [hydrix.dylqh2o(a, b) for a, b in zip(p.tolist(), tc.tolist())]
        failures = []

        def work(shift):
            for _ in range(200):
                for k in range(50):
                    i = (k + shift) % 50
                    if hydrix.dylqh2o(float(p[i]), float(tc[i])) != expected[i]:
                        failures.append(i)
                if not same(hydrix.dylqh2o(p, tc).rho, [e.rho for e in expected]):
                    failures.append("array")

        threads = [threading.Thread(target=work, args=(s,)) for s in range(8)]
        for t in threads:
            t.start()
        for t in threads:
            t.join()
        self.assertEqual(failures, [])


class WholeStates(unittest.TestCase):
    # (field of the whole state, procedure, field of its result)
    LIQUID = [("rho", "dylqh2o", "rho"), ("drho_dp", "dylqh2o", "drhodp"),
              ("drho_dt", "dylqh2o", "drhodt"), ("h", "enlqh2o", "h"), ("dh_dp", "enlqh2o", "dhdp"),
              ("dh_dt", "enlqh2o", "dhdt"), ("mu", "vdilqh2o", "mu"),
              ("dmu_dp", "vdilqh2o", "dmudp"), ("dmu_dt", "vdilqh2o", "dmudt"),
              ("nu", "vkilqh2o", "nu"), ("kappa", "complqh2o", "kappa")]

    def check_against_procedures(self, state, phase, p, tc):
        result = state(p, tc)
        for field, procedure, output in self.LIQUID:
            name = procedure.replace("lq", phase)
            expected = getattr(getattr(hydrix, name)(p, tc), output)
            with self.subTest(state=state.__name__, field=field):
                self.assertTrue(same(getattr(result, field), expected),
                                f"{getattr(result, field)} vs {expected}")

    def test_the_values_of_the_procedures(self):
        p, tc = np.array([1e5, 5e6, 2e7, 1e8]), np.array([0.5, 100.0, 250.0, 340.0])
        self.check_against_procedures(hydrix.liquid_state, "lq", p, tc)
        self.check_against_procedures(hydrix.steam_state, "vp", p / 100.0, tc + 300.0)
        scalar = hydrix.liquid_state(1e5, 20.0)
        self.assertEqual(scalar.rho, hydrix.dylqh2o(1e5, 20.0).rho)
        self.assertEqual(scalar.status, 0)
        self.assertIs(type(scalar.kappa), float)

    def test_slopes_left_out_are_nan(self):
        for result in (hydrix.liquid_state(1e5, 20.0, slopes=False),
                       hydrix.steam_state([1e5, 1e6], 400.0, slopes=False)):
            with self.subTest(result=type(result.rho).__name__):
                for field in result._fields:
                    value = np.asarray(getattr(result, field))
                    self.assertEqual(bool(np.isnan(value).all()), field.startswith("d"), field)

    def test_refused_states(self):
        with self.assertRaises(hydrix.HydrixError) as caught:
            hydrix.liquid_state(1e5, 350.0)
        self.assertEqual(caught.exception.status, 2)
        refused = hydrix.liquid_state([1e5, 1e5], [20.0, 350.0])
        self.assertEqual(refused.status.tolist(), [0, 2])
        self.assertTrue(all(np.isnan(v[1]) and not np.isnan(v[0]) for v in refused))


class SaturationTemperature(unittest.TestCase):
    # The ends of the range (the doubles psat(0 degC), psat(350 degC)), one
    # atmosphere, the ulps just outside, NaN.
    P_MIN, P_MAX = float.fromhex("0x1.31667aecd7dbfp+9"), float.fromhex("0x1.f89ca81cddc6bp+23")
    INSIDE = [P_MIN, 101325.0, 5e6, P_MAX]
    OUTSIDE = [math.nextafter(P_MIN, 0.0), math.nextafter(P_MAX, math.inf), np.nan, -1.0]

    def test_elements_are_the_scalar_calls_and_the_ends_are_included(self):
        p = np.array(self.INSIDE + self.OUTSIDE)
        r = hydrix.saturation_temperature(p)
        self.assertEqual(r.status.tolist(), [0] * 4 + [2] * 4)
        for i, x in enumerate(self.INSIDE):
            one = hydrix.saturation_temperature(x)
            self.assertEqual((one.tc, one.dtc_dp), (r.tc[i], r.dtc_dp[i]))
        self.assertTrue(np.isnan(r.tc[4:]).all() and np.isnan(r.dtc_dp[4:]).all())
        self.assertTrue(0.0 <= r.tc[0] < 1e-12 and abs(r.tc[3] - 350.0) < 1e-9, r.tc)

    def test_agrees_with_the_newton_iteration_and_its_slope(self):
        for p in (5e4, 101325.0, 1e6, 1.6e7):
            r, n = hydrix.saturation_temperature(p), hydrix.sateh2o(p, 0.0)
            self.assertAlmostEqual(r.tc, n.tsat, delta=1e-6)
            self.assertAlmostEqual(r.dtc_dp / n.dtsatdp, 1.0, delta=1e-6)

    def test_refusal_raises_for_one_state_and_gives_nan_on_request(self):
        with self.assertRaises(hydrix.HydrixError) as e:
            hydrix.saturation_temperature(100.0)
        self.assertEqual(e.exception.status, 2)
        r = hydrix.saturation_temperature(100.0, errors="nan")
        self.assertEqual(r.status, 2)
        self.assertTrue(math.isnan(r.tc))
        with self.assertRaises(hydrix.HydrixError):
            hydrix.saturation_temperature([1e5, 100.0], errors="raise")


class ReusedResults(unittest.TestCase):
    """out=: a loop over time steps writes into the arrays of the first
    result and allocates nothing for its results."""

    def setUp(self):
        n = 20000
        self.p = np.linspace(1e5, 5e7, n)
        self.tc = np.linspace(5.0, 340.0, n)

    def test_results_go_into_the_given_arrays_and_match_a_fresh_call(self):
        first = hydrix.liquid_state(self.p, self.tc, warn_extrapolated=False)
        rho = first.rho
        again = hydrix.liquid_state(self.p, self.tc[::-1].copy(), warn_extrapolated=False,
                                    out=first)
        self.assertIs(again, first)
        self.assertIs(again.rho, rho)
        fresh = hydrix.liquid_state(self.p, self.tc[::-1].copy(), warn_extrapolated=False)
        for f in fresh._fields:
            np.testing.assert_array_equal(getattr(again, f), getattr(fresh, f), err_msg=f)
        np.testing.assert_array_equal(again.status, fresh.status)
        h = np.linspace(1e5, 3e6, self.p.size)
        ph = hydrix.state_at_ph(self.p, h)
        self.assertIs(hydrix.state_at_ph(self.p, h[::-1].copy(), out=ph), ph)
        np.testing.assert_array_equal(ph.tc, hydrix.state_at_ph(self.p, h[::-1].copy()).tc)

    def test_a_loop_with_out_allocates_nothing_per_call(self):
        import tracemalloc
        result = hydrix.liquid_state(self.p, self.tc, warn_extrapolated=False)
        hydrix.liquid_state(self.p, self.tc, warn_extrapolated=False, out=result)
        tracemalloc.start()
        try:
            base = tracemalloc.get_traced_memory()[0]
            tracemalloc.reset_peak()
            for step in range(50):
                hydrix.liquid_state(self.p, self.tc, warn_extrapolated=False, out=result)
            now, peak = tracemalloc.get_traced_memory()
        finally:
            tracemalloc.stop()
        # One fresh result is 20000 x 88 bytes (1.76 MB): small objects are
        # all that come and go (numpy's and ctypes' caches of them fill up
        # over the first calls).
        self.assertLess(peak - base, 64 * 1024)
        self.assertLess(now - base, 64 * 1024)

    def test_out_of_another_size_or_kind_is_refused(self):
        result = hydrix.liquid_state(self.p, self.tc, warn_extrapolated=False)
        with self.assertRaises(ValueError):
            hydrix.liquid_state(self.p[:10], self.tc[:10], out=result)
        with self.assertRaises(TypeError):
            hydrix.state_at_ph(self.p, self.p, out=result)
        with self.assertRaises(TypeError):
            hydrix.liquid_state(self.p, self.tc, out=np.empty(self.p.size))


class Version(unittest.TestCase):
    def test_version_is_the_projects(self):
        with open(os.path.join(ROOT, "CMakeLists.txt"), encoding="utf-8") as f:
            project = re.search(r"project\(hydrix\s+VERSION\s+([0-9.]+)", f.read()).group(1)
        self.assertEqual(hydrix.__version__, ".".join(project.split(".")[:3]))


if __name__ == "__main__":
    unittest.main()
