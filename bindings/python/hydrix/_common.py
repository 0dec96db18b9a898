"""What every function of the package shares: statuses and errors, result
types, and the step from Python inputs to arrays for one C call."""
import importlib
from collections import namedtuple

_MEANINGS = {
    0: "success",
    2: "outside the validity of the formulation",
    3: "saturation temperature did not converge",
    4: "brine temperature outside 75 to 325 \u00b0C",
    5: "brine molality outside 0 to 7.3 mol/kg",
    6: "invalid argument",
}


def status_meaning(status):
    """What a status code of the library means, as one line of text."""
    return _MEANINGS.get(int(status), "unknown status")


class HydrixError(Exception):
    """A call reported a failure status; its outputs are not valid.

    ``status`` is the code and ``meaning`` its text; for an array call they
    are those of the first refused element, ``index`` its position (a tuple)
    and ``count`` the number of refused elements (both None for a scalar)."""

    def __init__(self, procedure, status, index=None, count=None):
        self.procedure = procedure
        self.status = int(status)
        self.meaning = status_meaning(status)
        self.index = index
        self.count = count
        where = "" if index is None else f" at index {index} ({count} refused)"
        super().__init__(f"{procedure}: status {self.status}, {self.meaning}{where}")


class ExtrapolationWarning(UserWarning):
    """A value was computed for a state outside the range of its formulation."""


def result_type(name, fields, doc):
    """A named tuple of the outputs with a `status` attribute beside them:
    0 for a scalar result (a class attribute, so that the common case costs
    nothing), an int32 array for an array result. Unpacking gives the outputs
    alone, as before `status` existed."""
    base = namedtuple(name, fields)
    cls = type(name, (base,), {"__doc__": doc, "status": 0, "__module__": "hydrix"})
    return cls


_numpy = None


def numpy():
    """numpy, imported on the first array call: scalar calls never need it."""
    global _numpy
    if _numpy is None:
        _numpy = importlib.import_module("numpy")
    return _numpy


REALS = (float, int)


def all_scalar(values):
    """Whether every input is a single number (a Python or numpy scalar, or
    a 0-d array): such a call is a scalar call."""
    for v in values:
        if type(v) not in REALS and numpy().ndim(v) != 0:
            return False
    return True


def check_errors(errors):
    if errors not in (None, "raise", "nan"):
        raise ValueError(f"errors must be 'raise' or 'nan', not {errors!r}")


def broadcast(values):
    """The inputs as flat, contiguous float64 arrays of one broadcast shape."""
    np = numpy()
    arrays = np.broadcast_arrays(*(np.asarray(v, dtype=np.float64) for v in values))
    shape = arrays[0].shape
    return shape, [np.ascontiguousarray(a).reshape(-1) for a in arrays]


def address(array):
    """Where a numpy array's data begins (cheaper than array.ctypes.data)."""
    return array.__array_interface__["data"][0]


def raise_first(procedure, status, shape):
    """Raises HydrixError for the first refused element of an array call."""
    np = numpy()
    refused = np.flatnonzero(status)
    first = int(refused[0])
    index = tuple(int(i) for i in np.unravel_index(first, shape)) if shape else ()
    raise HydrixError(procedure, status.reshape(-1)[first], index, refused.size)

ARRAYS_MISSING = ("this library has the fifteen procedures alone (the 32-bit hydrix.dll): "
                  "array calls and whole states need libhydrix.so or a 64-bit hydrix.dll")
