"""The ranges of validity of the formulations, from the library's own
description of them."""
import ctypes
import enum
import warnings
from collections import namedtuple

from . import _library as L
from ._common import ExtrapolationWarning, HydrixError, Batch, address, numpy, scalars

_NAN = float("nan")

# The formulations, by name as the functions take them, and their codes.
RANGES = {
    "saturation": 1,           # the saturation line, by temperature (p ignored)
    "liquid": 2,               # IFC-67 sub-region 1
    "steam": 3,                # IFC-67 sub-region 2
    "brine": 4,                # Haas brine, with wtpct
    "saturation_pressure": 5,  # the saturation line, by pressure (tc ignored)
    "brine_vapour_pressure": 6,  # Haas (1976) brine vapour pressure (p ignored)
}


class Reason(enum.IntEnum):
    """Which bound a state lies beyond (and what unit `bound` has)."""
    INSIDE = 0
    NOT_A_NUMBER = 1        # an input is NaN or infinite
    BELOW_TEMPERATURE = 2   # bound: the lowest temperature, degC
    ABOVE_TEMPERATURE = 3   # bound: the highest temperature, degC
    BELOW_PRESSURE = 4      # bound: the lowest pressure, Pa
    ABOVE_PRESSURE = 5      # bound: the highest pressure, Pa
    VAPOUR_SIDE = 6         # liquid asked below the saturation pressure; bound: psat, Pa
    LIQUID_SIDE = 7         # steam asked above the saturation pressure; bound: psat, Pa
    ABOVE_BOUNDARY = 8      # steam above the sub-region 2/3 boundary; bound: its pressure, Pa
    ABOVE_MOLALITY = 9      # brine above 7.3 mol/kg; bound: the weight percent
    SALINITY_AS_WATER = 10  # wtpct outside 0 to 100, counted as pure water; bound: 0 or 100
    UNKNOWN_RANGE = 11      # the range asked about does not exist


Validity = namedtuple("Validity", "inside reason bound text")
Validity.__doc__ = """Whether a state lies inside a formulation's range: `inside` (bool),
`reason` (a Reason), `bound` (the number it lies beyond, NaN inside) and `text`
("inside", or the reason in words with the bound and its unit)."""
Validity.__module__ = "hydrix"


def _code(range):
    if isinstance(range, str):
        try:
            return RANGES[range]
        except KeyError:
            raise ValueError(f"unknown range {range!r}; one of {', '.join(RANGES)}") from None
    return int(range)


def _one(code, p, tc, wtpct, out):
    status = L.check_range(code, p, tc, wtpct, out)
    if status != 0:
        raise HydrixError("check_range", status)
    return bool(out.inside), Reason(out.reason), out.bound, out.text.decode("utf-8")


# An array query runs through hydrix_check_range_array in blocks of this many
# states, into one reused block of result structs (176 bytes each): memory
# stays that of the inputs and of the arrays returned, whatever the size.
_BLOCK = 4096


def _block_type(np):
    """hydrix_range_check as a numpy record, its text one bytes field."""
    kind = np.dtype([("inside", np.int32), ("reason", np.int32), ("bound", np.float64),
                     ("text", "S160")])
    assert kind.itemsize == ctypes.sizeof(L.RangeCheck)
    return kind


def _decode(text, decoded):
    found = decoded.get(text)
    if found is None:
        found = decoded[text] = text.decode("utf-8")
    return found


def _query_array(code, p, tc, wtpct, texts, batch=None):
    """The query over broadcast inputs: (batch, inside, reason, bound, text),
    each flat, text None unless `texts`."""
    np = numpy()
    if batch is None:
        batch = Batch("check_range", (p, tc, wtpct))
    n = batch.n
    inside = np.empty(n, dtype=bool)
    reason = np.empty(n, dtype=np.int32)
    bound = np.empty(n, dtype=np.float64)
    text = np.empty(n, dtype=object) if texts else None
    block = np.empty(min(n, _BLOCK), dtype=_block_type(np))
    at = [address(x) for x in batch.arrays]
    out = address(block)
    decoded = {}  # one str per distinct text
    for start in range(0, n, _BLOCK):
        k = min(n - start, _BLOCK)
        if L.check_range_array(code, k, at[0] + 8 * start, at[1] + 8 * start, at[2] + 8 * start,
                               out, None):
            raise HydrixError("check_range", 6)
        b = block[:k]
        inside[start:start + k] = b["inside"] != 0
        reason[start:start + k] = b["reason"]
        bound[start:start + k] = b["bound"]
        if texts:  # "inside" shared, the others decoded once each
            part = text[start:start + k]
            within = inside[start:start + k]
            part[within] = "inside"
            part[~within] = [_decode(t, decoded) for t in b["text"][~within].tolist()]
    return batch, inside, reason, bound, text


def _outside_array(what, code, inputs):
    """(batch, outside, full): outside a flat bool array, True where the
    element lies outside the range, from one library call that forms no
    texts; full(i) gives element i's (p, tc, wtpct). An input given as None
    is one the range ignores: it takes no part in the broadcast and goes to
    the library as a null array (no n-element copy of a scalar)."""
    np = numpy()
    given = [x for x in inputs if x is not None]
    batch = Batch(what, given)
    arrays = iter(batch.arrays)
    flat = [next(arrays) if x is not None else None for x in inputs]
    reason = np.empty(batch.n, dtype=np.int32)
    if L.range_reason_array(code, batch.n, *(address(x) if x is not None else None for x in flat),
                            address(reason), None):
        raise HydrixError(what, 6)

    def full(i):
        return tuple(float(x[i]) if x is not None else _NAN for x in flat)
    return batch, reason != 0, full


def check_range(range, p, tc, wtpct=0.0):
    """Whether (p, tc[, wtpct]) lies inside the range of a formulation.

    `range` is "liquid", "steam", "saturation" (by temperature; p ignored),
    "saturation_pressure" (tc ignored), "brine" or "brine_vapour_pressure"
    (p ignored). p in Pa (absolute), tc in degC, wtpct in weight percent NaCl.
    Returns a Validity. The inputs broadcast like numpy ufuncs; an array
    query gives arrays (text an array of str) from one library call per
    block of 4096 states.

        >>> hydrix.check_range("liquid", 1e5, 200.0).text
        'vapour side: p below the saturation pressure 1.5549 MPa at 200 °C'
    """
    code = _code(range)
    if L.check_range is None:
        raise HydrixError("check_range", 6)
    values = scalars("check_range", (p, tc, wtpct))
    if values is not None:
        return Validity(*_one(code, *values, L.RangeCheck()))
    batch, inside, reason, bound, text = _query_array(code, p, tc, wtpct, True)
    return Validity(batch.result(inside, "inside"), batch.result(reason, "reason"),
                    batch.result(bound, "bound"), batch.result(text, "text"))


def inside(range, p, tc, wtpct=0.0):
    """Only the `inside` of check_range: a bool, or a bool array, without
    the texts."""
    code = _code(range)
    if L.check_range is None:
        raise HydrixError("check_range", 6)
    values = scalars("check_range", (p, tc, wtpct))
    if values is not None:
        return _one(code, *values, L.RangeCheck())[0]
    batch, outside, _ = _outside_array("check_range", code, (p, tc, wtpct))
    return batch.result(~outside, "inside")


validity = check_range


def warn_outside(what, range, p, tc, wtpct=None, status=0, stacklevel=3):
    """Warns with ExtrapolationWarning when the state (or any element) whose
    status is 0 lies outside the range: a refused state is no extrapolated
    value, nor is a masked one. An array warns once, with the count and the
    first reason. An input the range ignores is passed as None."""
    code = _code(range)
    inputs = (p, tc, wtpct)
    values = scalars(what, [x for x in inputs if x is not None])
    if values is not None:
        if status:
            return
        given = iter(values)
        out = L.RangeCheck()  # the text decoded only for a warning
        if L.check_range(code, *(next(given) if x is not None else _NAN for x in inputs),
                         out) == 0 and not out.inside:
            warnings.warn(f"{what}: extrapolated: {out.text.decode('utf-8')}",
                          ExtrapolationWarning, stacklevel)
        return
    np = numpy()
    batch, outside, full = _outside_array(what, code, inputs)
    if np.ndim(status):
        outside &= np.asarray(status).reshape(-1) == 0
    if batch.mask is not None:
        outside &= ~batch.mask
    count = int(outside.sum())
    if count:
        first = int(np.flatnonzero(outside)[0])
        text = check_range(code, *full(first)).text
        warnings.warn(f"{what}: {count} of {outside.size} states extrapolated, the first: {text}",
                      ExtrapolationWarning, stacklevel)
