"""What every function of the package shares: statuses and errors, result
types, and the step from Python inputs to arrays for one C call."""
import importlib
import numbers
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


# Inputs: one rule for every function of the package. An input is a real
# number (int, float, a numpy integer or floating scalar, any numbers.Real)
# or an array of them (a list, a tuple, a numpy array of integer or floating
# dtype, a pandas Series); NaN marks a missing value. Anything else is
# refused before the library is called: TypeError for what is no real number
# (None, str and bytes even when they read as a number, bool, complex, an
# array of such), ValueError for a real number no double holds (10**400).
# A masked array's masked elements count as missing, and the results keep
# the mask; a Series gives Series with its index.
REALS = (float,)  # the types the scalar paths take as they are


def _argument_names(what, count):
    """The names of the first `count` inputs of the public function `what`
    (only asked for on the way to an error message)."""
    try:
        import inspect
        import sys
        fn = getattr(sys.modules[__name__.rpartition(".")[0]], what)
        names = [n for n in inspect.signature(fn).parameters if n != "range"]
        return names[:count] if len(names) >= count else None
    except Exception:
        return None


def _refuse(what, k, count, value, kind, index=None):
    names = _argument_names(what, count)
    name = names[k] if names else f"input {k + 1}"
    where = "" if index is None else f" at index {index}"
    shown = repr(value)
    if len(shown) > 60:
        shown = shown[:57] + "..."
    if kind is ValueError:
        return ValueError(f"{what}: {name}{where} is {shown}, beyond the range of a double "
                          "(about 1.8e308)")
    hint = ("; NaN marks a missing value" if value is None else
            "; convert text with float() first" if isinstance(value, (str, bytes)) else "")
    return TypeError(f"{what}: {name}{where} must be a real number or an array of them, not "
                     f"{type(value).__name__} {shown}{hint}")


def _real(what, k, count, v, index=None):
    """One element: its float, or the error the rule gives."""
    if type(v) is float:
        return v
    if isinstance(v, numbers.Real) and not isinstance(v, bool):
        try:
            return float(v)
        except OverflowError:
            raise _refuse(what, k, count, v, ValueError, index) from None
    raise _refuse(what, k, count, v, TypeError, index)


def scalars(what, values):
    """The inputs as floats when every one is a single real number, None when
    any is an array (the call is then an array call, see Batch). Raises
    TypeError or ValueError for an input that breaks the rule above."""
    out = []
    count = len(values)
    for k, v in enumerate(values):
        t = type(v)
        if t is float:
            out.append(v)
        elif t is int:
            out.append(_real(what, k, count, v))
        elif v is None or t is str or t is bytes or t is bool or t is complex:
            raise _refuse(what, k, count, v, TypeError)
        elif isinstance(v, numbers.Real) and not isinstance(v, numpy().bool_):
            out.append(_real(what, k, count, v))  # numpy scalars, Fraction
        elif isinstance(v, numpy().ndarray) and v.ndim == 0 and not numpy().ma.isMaskedArray(v):
            out.append(_real(what, k, count, _element(what, k, count, v)))
        elif isinstance(v, numbers.Number) or isinstance(v, numpy().generic):
            raise _refuse(what, k, count, v, TypeError)  # complex, numpy bool and the like
        else:
            return None
    return tuple(out)


def all_scalar(values):
    """Whether every input is a single number (a Python or numpy scalar, or
    a 0-d array): such a call is a scalar call."""
    for v in values:
        if type(v) is not float and numpy().ndim(v) != 0:
            return False
    return True


def _element(what, k, count, a):
    """A 0-d array as a Python scalar, refused unless of a real dtype."""
    if a.dtype.kind in "fiu":
        return a.item() if a.dtype.kind != "f" else float(a)
    if a.dtype.kind == "O":
        return a.item()
    raise _refuse(what, k, count, a.item(), TypeError)


def _pandas_series(v):
    """Whether v is a pandas Series (pandas itself not imported for it)."""
    return type(v).__module__.startswith("pandas") and type(v).__name__ == "Series"


def _as_array(what, k, count, v):
    """One input as a float64 array, its mask (or None) and its index (a
    Series' index, or None). Aligned and in native byte order: the library
    reads doubles at their natural alignment."""
    np = numpy()
    mask = index = None
    if _pandas_series(v):
        index = v.index
        if isinstance(v.dtype, np.dtype):
            v = v.to_numpy()
        elif v.dtype.kind in "fiu":  # pandas' nullable Float64, Int64...: NA is missing
            v = v.to_numpy(dtype=np.float64, na_value=np.nan)
        else:
            v = v.to_numpy(dtype=object)
    elif np.ma.isMaskedArray(v):
        mask = np.ma.getmaskarray(v)
        v = np.ma.getdata(v)
    try:
        a = np.asarray(v)
    except ValueError:  # nested lists of unequal lengths
        names = _argument_names(what, count)
        raise ValueError(f"{what}: {names[k] if names else f'input {k + 1}'} is not a regular "
                         "array (nested lists of unequal lengths)") from None
    kind = a.dtype.kind
    if kind == "O":
        flat = [_real(what, k, count, x, _position(a.shape, i))
                for i, x in enumerate(a.reshape(-1).tolist())]
        a = np.array(flat, dtype=np.float64).reshape(a.shape)
    elif kind not in "fiu":
        first = a.reshape(-1)[0].item() if a.size else a.dtype
        raise _refuse(what, k, count, first, TypeError, _position(a.shape, 0) if a.size else None)
    a = np.require(a, dtype=np.float64, requirements=("A",))
    if mask is not None and mask.any():
        a = a.copy()
        a[mask] = np.nan
    elif mask is not None:
        mask = None
    return a, mask, index


def _position(shape, flat):
    np = numpy()
    if not shape:
        return None
    return tuple(int(i) for i in np.unravel_index(flat, shape)) if len(shape) > 1 else flat


class Batch:
    """The array inputs of one call, made ready for the library.

    `arrays` are flat, contiguous, aligned float64 arrays of `n` elements
    each, broadcast to `shape` as a numpy ufunc broadcasts; `mask` is the
    union of the masked arrays' masks (None without any) and `index` the
    index of the Series among the inputs (None without any). `result()` gives
    an output in the caller's form: reshaped, masked where an input was, a
    Series on that index. Raises TypeError or ValueError for an input that
    breaks the rule above."""
    __slots__ = ("what", "shape", "arrays", "n", "mask", "index")

    def __init__(self, what, values):
        np = numpy()
        self.what = what
        count = len(values)
        converted = [_as_array(what, k, count, v) for k, v in enumerate(values)]
        try:
            broadcast = np.broadcast_arrays(*(a for a, _, _ in converted))
        except ValueError:
            shapes = ", ".join(str(a.shape) for a, _, _ in converted)
            raise ValueError(f"{what}: the input shapes {shapes} do not broadcast together") \
                from None
        self.shape = broadcast[0].shape
        self.arrays = [np.ascontiguousarray(a).reshape(-1) for a in broadcast]
        self.n = self.arrays[0].size
        masks = [np.broadcast_to(m, self.shape) for _, m, _ in converted if m is not None]
        self.mask = np.logical_or.reduce(masks).reshape(-1) if masks else None
        self.index = None
        for _, _, index in converted:
            if index is None:
                continue
            if self.index is not None and not self.index.equals(index):
                raise ValueError(f"{what}: the Series inputs have different indexes; align them "
                                 "first (Series.align)")
            self.index = index
        if self.index is not None and self.shape != (len(self.index),):
            raise ValueError(f"{what}: a Series broadcasts only against single numbers and "
                             f"arrays of its length {len(self.index)}, not to {self.shape}")

    def result(self, flat, name=None):
        """A flat output (n elements) in the caller's form."""
        out = flat.reshape(self.shape)
        if self.mask is not None:
            out = numpy().ma.masked_array(out, mask=self.mask.reshape(self.shape))
        if self.index is not None:
            import pandas
            out = pandas.Series(out, index=self.index, name=name)
        return out

    def refused(self, status):
        """Whether any element the caller did not mask was refused."""
        if self.mask is None:
            return bool(status.any())
        return bool(status[~self.mask].any())

    def raise_first(self, status):
        """Raises HydrixError for the first refused element that is not masked."""
        if self.mask is not None:
            status = numpy().where(self.mask, 0, status)
        raise_first(self.what, status, self.shape)


def check_errors(errors):
    if errors not in (None, "raise", "nan"):
        raise ValueError(f"errors must be 'raise' or 'nan', not {errors!r}")


def broadcast(values, what="hydrix"):
    """The inputs as flat, contiguous float64 arrays of one broadcast shape."""
    batch = Batch(what, values)
    return batch.shape, batch.arrays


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

# The inputs every function may take, with their units.
_UNITS = {
    "p": "pressure, Pa (absolute)",
    "tc": "temperature, degC",
    "tguess": "first guess of the saturation temperature, degC (below 1: the built-in one)",
    "wtpct": "salinity, weight percent NaCl",
    "h": "specific enthalpy, J/kg",
}


def arguments_doc(*names, slopes=None, warns=False):
    """The part of a docstring that says what the inputs are, in which units,
    and what `errors=` and `warn_extrapolated=` do; `slopes` names the slope
    flag (deriv, slopes) where there is one, `warns` is the default of
    warn_extrapolated (None: no such argument)."""
    import textwrap
    items = [("", "Inputs: real numbers or arrays of them, broadcast like a numpy ufunc; NaN "
                  "for a missing value; a masked element stays masked, a pandas Series gives "
                  "Series on its index.")]
    items += [(n, _UNITS[n]) for n in names]
    if slopes:
        items.append((slopes, "compute the slopes (default True); without, they are "
                              + ("None" if slopes == "deriv" else "NaN")))
    items.append(("errors", '"raise" (the default for a single state) raises HydrixError '
                            'for a refused state; "nan" (the default for arrays) gives NaN '
                            "there, with the element's status in .status"))
    if warns is not None:
        items.append(("warn_extrapolated", "an ExtrapolationWarning for a state computed "
                                           "outside the range of its formulation (default "
                                           f"{'on' if warns else 'off'})"))
    text = [""]
    for name, what in items:
        first = f"{name}: " if name else ""
        text.append(textwrap.fill(first + what, 76, initial_indent="    " if name else "",
                                  subsequent_indent="        " if name else ""))
    # Indented as a docstring's own lines are, so that help() shows one margin.
    return "\n\n" + textwrap.indent("\n".join(text).lstrip("\n"), "    ")


ARRAYS_MISSING = ("this library has the fifteen procedures alone (the 32-bit hydrix.dll): "
                  "array calls and whole states need libhydrix.so or a 64-bit hydrix.dll")
