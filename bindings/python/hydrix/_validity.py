"""The ranges of validity of the formulations, from the library's own
description of them."""
import enum
import warnings
from collections import namedtuple

from . import _library as L
from ._common import ExtrapolationWarning, HydrixError, all_scalar, broadcast, numpy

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


def check_range(range, p, tc, wtpct=0.0):
    """Whether (p, tc[, wtpct]) lies inside the range of a formulation.

    `range` is "liquid", "steam", "saturation" (by temperature; p ignored),
    "saturation_pressure" (tc ignored), "brine" or "brine_vapour_pressure"
    (p ignored). Returns a Validity. The inputs broadcast like numpy ufuncs;
    an array query gives arrays (text an array of str), one library call per
    element.

        >>> hydrix.check_range("liquid", 1e5, 200.0).text
        'vapour side: p below the saturation pressure 1.5549 MPa at 200 °C'
    """
    code = _code(range)
    if L.check_range is None:
        raise HydrixError("check_range", 6)
    out = L.RangeCheck()
    if all_scalar((p, tc, wtpct)):
        return Validity(*_one(code, float(p), float(tc), float(wtpct), out))
    np = numpy()
    shape, (ps, ts, ws) = broadcast((p, tc, wtpct))
    rows = [_one(code, a, b, c, out) for a, b, c in zip(ps.tolist(), ts.tolist(), ws.tolist())]
    inside = np.array([r[0] for r in rows], dtype=bool).reshape(shape)
    reason = np.array([int(r[1]) for r in rows], dtype=np.int32).reshape(shape)
    bound = np.array([r[2] for r in rows], dtype=np.float64).reshape(shape)
    text = np.array([r[3] for r in rows], dtype=object).reshape(shape)
    return Validity(inside, reason, bound, text)


validity = check_range


def warn_outside(what, range, p, tc, wtpct=0.0, status=0, stacklevel=3):
    """Warns with ExtrapolationWarning when the state (or any element) whose
    status is 0 lies outside the range: a refused state is no extrapolated
    value. An array warns once, with the count and the first reason."""
    v = check_range(range, p, tc, wtpct)
    if v.inside is True or v.inside is False:
        if not v.inside and not status:
            warnings.warn(f"{what}: extrapolated: {v.text}", ExtrapolationWarning, stacklevel)
        return
    np = numpy()
    outside = ~v.inside & (np.asarray(status) == 0)
    count = int(outside.sum())
    if count:
        first = v.text[outside].flat[0]
        warnings.warn(f"{what}: {count} of {outside.size} states extrapolated, the first: {first}",
                      ExtrapolationWarning, stacklevel)
