"""Speed of the Python package, in one run: a scalar call of dylqh2o, the same
call as the package made it before (a fresh ctypes double for every argument,
the function looked up on each call), and array calls, per element (the
liquid state without and with its range check, the range query).

    HYDRIX_LIBRARY=build/native/src/boundary/libhydrix.so PYTHONPATH=bindings/python \\
        /usr/bin/python3 bindings/python/speed.py [--check]

With --check it exits 1 unless an array element costs at most 1/40 of the
former scalar call (the scalar figure is printed, not checked: it depends on
the machine far more than the ratio does).
"""
import ctypes
import functools
import sys
import timeit
import warnings

import numpy as np

import hydrix
from hydrix import _library


# The scalar call as the package made it before the array work, its code
# path kept line for line: a library handle from a cached lookup, a fresh
# ctypes double for every argument, the function found by name on each call.
_D = ctypes.POINTER(ctypes.c_double)


@functools.lru_cache(maxsize=None)
def _lib():
    lib = ctypes.CDLL(_library.PATH)
    lib.dylqh2o.argtypes = (_D, _D, _D, ctypes.c_int32, _D, _D, ctypes.POINTER(ctypes.c_int32))
    lib.dylqh2o.restype = None
    return lib


def _real(x=0.0):
    return ctypes.c_double(float(x))


def _flag(deriv):
    return 1 if deriv else 0


def _check(procedure, ierr):
    if ierr.value != 0:
        raise hydrix.HydrixError(procedure, ierr.value)


def _sloped(procedure, kind, p, tc, deriv, with_status):
    value, ddp, ddt, ierr = _real(), _real(), _real(), ctypes.c_int32(0)
    args = (value, ddp, ddt, _flag(deriv), _real(p), _real(tc))
    getattr(_lib(), procedure)(*(args + (ierr,) if with_status else args))
    _check(procedure, ierr)
    if not deriv:
        return kind(value.value, None, None)
    return kind(value.value, ddp.value, ddt.value)


def former_dylqh2o(p, tc, deriv=True):
    return _sloped("dylqh2o", hydrix.Density, p, tc, deriv, True)


SCALAR_CALLS = [("saprh2o", (100.0,)), ("sateh2o", (1e5,)), ("surftenh2o", (20.0,))] + [
    (name, (1e5, 20.0)) for name in ("dylqh2o", "complqh2o", "enlqh2o", "vdilqh2o", "vkilqh2o")
] + [(name, (1e5, 200.0)) for name in ("dyvph2o", "compvph2o", "envph2o", "vdivph2o", "vkivph2o")
     ] + [("saprbrinehaas1976", (10.0, 100.0)), ("dylqbrinehaas1970", (10.0, 1e7, 100.0))]


def per_call(fn, number):
    """Best of seven repeats, seconds per call."""
    return min(timeit.repeat(fn, number=number, repeat=7)) / number


def main():
    n = 100_000
    rng = np.random.default_rng(1)
    p = rng.uniform(1e5, 1e7, n)
    tc = rng.uniform(10.0, 300.0, n)
    assert former_dylqh2o(1e5, 20.0) == hydrix.dylqh2o(1e5, 20.0)
    scalar = per_call(lambda: hydrix.dylqh2o(1e5, 20.0), 200_000)
    former = per_call(lambda: former_dylqh2o(1e5, 20.0), 200_000)
    element = per_call(lambda: hydrix.dylqh2o(p, tc), 20) / n
    state = per_call(lambda: hydrix.liquid_state(p, tc, warn_extrapolated=False), 20) / n
    with warnings.catch_warnings():
        warnings.simplefilter("ignore", hydrix.ExtrapolationWarning)
        checked = per_call(lambda: hydrix.liquid_state(p, tc), 20) / n
    inside = per_call(lambda: hydrix.check_range("liquid", p, tc), 5) / n
    print(f"dylqh2o scalar call:         {scalar * 1e9:7.0f} ns")
    print(f"dylqh2o former scalar call:  {former * 1e9:7.0f} ns")
    print(f"dylqh2o array, per element:  {element * 1e9:7.1f} ns "
          f"({former / element:.0f} times cheaper than the former scalar call)")
    print(f"liquid_state array, per element: {state * 1e9:7.1f} ns "
          f"({checked * 1e9:.1f} ns with its default range check)")
    print(f"check_range array, per element:  {inside * 1e9:7.1f} ns")
    calls = [(name, args) for name, args in SCALAR_CALLS]
    slowest = max((per_call(lambda: getattr(hydrix, name)(*args), 50_000), name)
                  for name, args in calls)
    print(f"slowest scalar call of the fifteen: {slowest[1]}, {slowest[0] * 1e9:.0f} ns")
    if "--check" in sys.argv and former / element < 40:
        print("an array element costs more than 1/40 of the former scalar call")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
