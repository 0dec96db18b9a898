"""The fifteen procedures of the library, for scalars and numpy arrays.

A scalar call is one call of the procedure. Its arguments are references into
a set of cells made once (a pool of them, so that threads never share one),
so a call costs the procedure and little more. An array call is one call of
hydrix_procedure_array over the whole broadcast array.
"""
import ctypes
import math
import struct

from . import _library as L
from ._common import (ARRAYS_MISSING, REALS, Batch, address, arguments_doc, check_errors,
                      HydrixError, numpy, result_type, scalars)
from ._validity import warn_outside

# Outputs of each procedure, named as in the C header.
SaturationPressure = result_type("SaturationPressure", "psat dpsatdt",
                                 "Saturation pressure psat (Pa), slope dpsatdt (Pa/K).")
SaturationTemperature = result_type("SaturationTemperature", "tsat dtsatdp",
                                    "Saturation temperature tsat (degC), slope dtsatdp (K/Pa).")
SurfaceTension = result_type("SurfaceTension", "sigma", "Surface tension sigma (N/m).")
Density = result_type("Density", "rho drhodp drhodt",
                      "Density rho (kg/m3), slopes drhodp (per Pa) and drhodt (per K).")
Compressibility = result_type("Compressibility", "kappa", "Isothermal compressibility (1/Pa).")
Enthalpy = result_type("Enthalpy", "h dhdp dhdt",
                       "Enthalpy h (J/kg), slopes dhdp (per Pa) and dhdt (per K).")
Viscosity = result_type("Viscosity", "mu dmudp dmudt",
                        "Dynamic viscosity mu (Pa s), slopes dmudp (per Pa) and dmudt (per K).")
KinematicViscosity = result_type("KinematicViscosity", "nu", "Kinematic viscosity nu (m2/s).")
BrineVapourPressure = result_type("BrineVapourPressure", "psat", "Brine vapour pressure (Pa).")
BrineDensity = result_type("BrineDensity", "rho", "Brine liquid density (kg/m3).")

_NAN = math.nan
_new = tuple.__new__
_unpack3 = struct.Struct("3d").unpack_from

# Offsets in a set of cells: three outputs, three inputs, the status.
_Y0, _Y1, _Y2, _X0, _X1, _X2, _E = 0, 8, 16, 24, 32, 40, 48


# Each procedure keeps a list of sets of cells. Taking from and giving back to
# a list are atomic under the GIL: a thread, or a signal handler that calls
# hydrix, takes a set no one else holds.
class Cells:
    """The doubles and the status one call needs, and the procedure's
    argument lists pointing into them, made once: `layout` is the offset of
    each argument in order ("deriv" where the flag goes), `args[flag]` the
    arguments with the flag 0 or 1."""
    __slots__ = ("buffer", "d", "e", "args")

    def __init__(self, layout):
        self.buffer = (ctypes.c_double * 7)()
        raw = memoryview(self.buffer).cast("B")
        self.d = raw.cast("d")                # y0 y1 y2 x0 x1 x2 by index 0 to 5
        self.e = raw[_E:_E + 4].cast("i")     # the status, at index 0
        refs = [None if k == "deriv" else ctypes.byref(self.buffer, k) for k in layout]
        self.args = tuple(tuple(flag if r is None else r for r in refs) for flag in (0, 1))


# Selectors of hydrix_procedure_array (hydrix_ext.h).
_SELECTOR = {name: i + 1 for i, name in enumerate(L.PROCEDURES)}


def _refused(name, kind, status, errors, values):
    """A scalar call whose procedure refused the state."""
    if errors == "nan":
        result = _new(kind, values)
        result.status = status
        return result
    raise HydrixError(name, status)


def _array(name, kind, inputs, n_out, first_slope, deriv, errors):
    """One call of hydrix_procedure_array over the broadcast inputs."""
    np = numpy()
    batch = Batch(name, inputs)
    xs, n = batch.arrays, batch.n
    slopes = bool(deriv)
    ys = [np.empty(n) if k < first_slope or slopes else None for k in range(n_out)]
    status = np.empty(n, dtype=np.int32)
    if L.procedure_array is None:
        raise NotImplementedError(ARRAYS_MISSING)
    in_ptrs = (ctypes.c_void_p * len(xs))(*(address(x) for x in xs))
    out_ptrs = (ctypes.c_void_p * n_out)(*(None if y is None else address(y) for y in ys))
    refused = L.procedure_array(_SELECTOR[name], n, 1 if slopes else 0, in_ptrs, out_ptrs,
                                address(status))
    if refused and errors == "raise" and batch.refused(status):
        batch.raise_first(status)
    result = _new(kind, [None if y is None else batch.result(y, f)
                         for y, f in zip(ys, kind._fields)])
    result.status = batch.result(status, "status")
    return result


def _scalars(name, values):
    """The inputs as floats when every one is a single number, else None."""
    return scalars(name, values)


def _sloped(name, kind, has_status, range, doc):
    """A procedure of (p, tc) with a value and two slopes."""
    c_fn = L.scalar[name]
    pool = []
    layout = (_Y0, _Y1, _Y2, "deriv", _X0, _X1) + ((_E,) if has_status else ())

    def procedure(p, tc, deriv=True, errors=None, warn_extrapolated=False):
        if errors is not None:
            check_errors(errors)
        if type(p) not in REALS or type(tc) not in REALS:
            scalars = _scalars(name, (p, tc))
            if scalars is None:
                result = _array(name, kind, (p, tc), 3, 1, deriv, errors)
                if warn_extrapolated:
                    warn_outside(name, range, p, tc, status=result.status)
                return result
            p, tc = scalars
        c = pool.pop() if pool else Cells(layout)
        d = c.d
        d[3] = p
        d[4] = tc
        c_fn(*c.args[1 if deriv else 0])
        if c.e[0]:
            status = c.e[0]
            c.e[0] = 0  # the liquid procedures only ever write a failure
            pool.append(c)
            return _refused(name, kind, status, errors,
                            (_NAN, _NAN, _NAN) if deriv else (_NAN, None, None))
        result = _new(kind, _unpack3(c.buffer) if deriv else (d[0], None, None))
        pool.append(c)
        if warn_extrapolated:
            warn_outside(name, range, p, tc, status=result.status)
        return result

    procedure.__name__ = procedure.__qualname__ = name
    procedure.__doc__ = doc + arguments_doc("p", "tc", slopes="deriv")
    return procedure


def _single(name, kind, has_status, range, doc):
    """A procedure of (p, tc) with one value and no slopes."""
    c_fn = L.scalar[name]
    pool = []
    layout = (_Y0, _X0, _X1) + ((_E,) if has_status else ())

    def procedure(p, tc, errors=None, warn_extrapolated=False):
        if errors is not None:
            check_errors(errors)
        if type(p) not in REALS or type(tc) not in REALS:
            scalars = _scalars(name, (p, tc))
            if scalars is None:
                result = _array(name, kind, (p, tc), 1, 1, False, errors)
                if warn_extrapolated:
                    warn_outside(name, range, p, tc, status=result.status)
                return result
            p, tc = scalars
        c = pool.pop() if pool else Cells(layout)
        d = c.d
        d[3] = p
        d[4] = tc
        c_fn(*c.args[0])
        if c.e[0]:
            status = c.e[0]
            c.e[0] = 0
            pool.append(c)
            return _refused(name, kind, status, errors, (_NAN,))
        result = _new(kind, (d[0],))
        pool.append(c)
        if warn_extrapolated:
            warn_outside(name, range, p, tc, status=result.status)
        return result

    procedure.__name__ = procedure.__qualname__ = name
    procedure.__doc__ = doc + arguments_doc("p", "tc")
    return procedure


def _finish(name, kind, result, status, errors):
    if status:
        return _refused(name, kind, status, errors,
                        tuple(None if v is None else _NAN for v in result))
    return _new(kind, result)


# Saturation line of pure water.
_saprh2o = L.scalar["saprh2o"]
_saprh2o_layout = (_Y0, _Y1, "deriv", _X0)
_saprh2o_pool = []


def saprh2o(tc, deriv=True, errors=None, warn_extrapolated=False):
    """Saturation pressure psat (Pa) at tc (degC), slope dpsatdt (Pa/K)."""
    if errors is not None:
        check_errors(errors)
    if type(tc) not in REALS:
        scalars = _scalars("saprh2o", (tc,))
        if scalars is None:
            result = _array("saprh2o", SaturationPressure, (tc,), 2, 1, deriv, errors)
            if warn_extrapolated:
                warn_outside("saprh2o", "saturation", None, tc, status=result.status)
            return result
        tc, = scalars
    pool = _saprh2o_pool
    c = pool.pop() if pool else Cells(_saprh2o_layout)
    d = c.d
    d[3] = tc
    _saprh2o(*c.args[1 if deriv else 0])
    result = _new(SaturationPressure, (d[0], d[1]) if deriv else (d[0], None))
    pool.append(c)
    if warn_extrapolated:
        warn_outside("saprh2o", "saturation", None, tc, status=result.status)
    return result


_sateh2o = L.scalar["sateh2o"]
_sateh2o_layout = (_Y0, _Y1, _X0, _X1, _E)
_sateh2o_pool = []


def sateh2o(p, tguess=0.0, errors=None, warn_extrapolated=False):
    """Saturation temperature tsat (degC) at p (Pa), slope dtsatdp (K/Pa).

    A tguess below 1 starts from the built-in estimate. Status 2 for p outside
    50 kPa to 100 MPa, 3 when the iteration fails."""
    if errors is not None:
        check_errors(errors)
    if type(p) not in REALS or type(tguess) not in REALS:
        scalars = _scalars("sateh2o", (p, tguess))
        if scalars is None:
            result = _array("sateh2o", SaturationTemperature, (p, tguess), 2, 2, True, errors)
            if warn_extrapolated:
                warn_outside("sateh2o", "saturation_pressure", p, None, status=result.status)
            return result
        p, tguess = scalars
    pool = _sateh2o_pool
    c = pool.pop() if pool else Cells(_sateh2o_layout)
    d = c.d
    d[3] = p
    d[4] = tguess
    _sateh2o(*c.args[0])
    result, status = (d[0], d[1]), c.e[0]
    pool.append(c)  # its own cells: it writes the status on every call
    result = _finish("sateh2o", SaturationTemperature, result, status, errors)
    if warn_extrapolated:
        warn_outside("sateh2o", "saturation_pressure", p, None, status=result.status)
    return result


_surftenh2o = L.scalar["surftenh2o"]
_surftenh2o_layout = (_Y0, _X0)
_surftenh2o_pool = []


def surftenh2o(tc, errors=None, warn_extrapolated=False):
    """Surface tension sigma (N/m) at tc (degC); 0 at and above 374.15 degC."""
    if errors is not None:
        check_errors(errors)
    if type(tc) not in REALS:
        scalars = _scalars("surftenh2o", (tc,))
        if scalars is None:
            result = _array("surftenh2o", SurfaceTension, (tc,), 1, 1, False, errors)
            if warn_extrapolated:
                warn_outside("surftenh2o", "saturation", None, tc, status=result.status)
            return result
        tc, = scalars
    pool = _surftenh2o_pool
    c = pool.pop() if pool else Cells(_surftenh2o_layout)
    d = c.d
    d[3] = tc
    _surftenh2o(*c.args[0])
    result = _new(SurfaceTension, (d[0],))
    pool.append(c)
    if warn_extrapolated:
        warn_outside("surftenh2o", "saturation", None, tc, status=result.status)
    return result


# Compressed liquid water, IFC-67 sub-region 1: status 2 outside it.
dylqh2o = _sloped("dylqh2o", Density, True, "liquid",
                  "Liquid density rho (kg/m3), drhodp (kg/m3 per Pa), drhodt (kg/m3 per K).")
complqh2o = _single("complqh2o", Compressibility, True, "liquid",
                    "Liquid isothermal compressibility kappa (1/Pa).")
enlqh2o = _sloped("enlqh2o", Enthalpy, True, "liquid",
                  "Liquid enthalpy h (J/kg), dhdp (m3/kg), dhdt (J/(kg K)).")
vdilqh2o = _sloped("vdilqh2o", Viscosity, False, "liquid",
                   "Liquid dynamic viscosity mu (Pa s) and its slopes; no validity test.")
vkilqh2o = _single("vkilqh2o", KinematicViscosity, True, "liquid",
                   "Liquid kinematic viscosity nu (m2/s).")

# Superheated steam, IFC-67 sub-region 2: no validity test, no status.
dyvph2o = _sloped("dyvph2o", Density, False, "steam",
                  "Steam density rho (kg/m3), drhodp (kg/m3 per Pa), drhodt (kg/m3 per K).")
compvph2o = _single("compvph2o", Compressibility, False, "steam",
                    "Steam isothermal compressibility kappa (1/Pa).")
envph2o = _sloped("envph2o", Enthalpy, False, "steam",
                  "Steam enthalpy h (J/kg), dhdp (m3/kg), dhdt (J/(kg K)).")
vdivph2o = _sloped("vdivph2o", Viscosity, False, "steam",
                   "Steam dynamic viscosity mu (Pa s) and its slopes.")
vkivph2o = _single("vkivph2o", KinematicViscosity, False, "steam",
                   "Steam kinematic viscosity nu (m2/s).")


# Sodium-chloride brine, wtpct in weight percent NaCl.
_saprbrinehaas1976 = L.scalar["saprbrinehaas1976"]
_saprbrinehaas1976_layout = (_X0, _Y0, _X1)
_saprbrinehaas1976_pool = []


def saprbrinehaas1976(wtpct, tc, errors=None, warn_extrapolated=False):
    """Brine vapour pressure psat (Pa) after Haas (1976); no range test."""
    if errors is not None:
        check_errors(errors)
    if type(wtpct) not in REALS or type(tc) not in REALS:
        scalars = _scalars("saprbrinehaas1976", (wtpct, tc))
        if scalars is None:
            result = _array("saprbrinehaas1976", BrineVapourPressure, (wtpct, tc), 1, 1, False,
                            errors)
            if warn_extrapolated:
                warn_outside("saprbrinehaas1976", "brine_vapour_pressure", None, tc, wtpct,
                             status=result.status)
            return result
        wtpct, tc = scalars
    pool = _saprbrinehaas1976_pool
    c = pool.pop() if pool else Cells(_saprbrinehaas1976_layout)
    d = c.d
    d[3] = wtpct
    d[4] = tc
    _saprbrinehaas1976(*c.args[0])
    result = _new(BrineVapourPressure, (d[0],))
    pool.append(c)
    if warn_extrapolated:
        warn_outside("saprbrinehaas1976", "brine_vapour_pressure", None, tc, wtpct,
                     status=result.status)
    return result


_dylqbrinehaas1970 = L.scalar["dylqbrinehaas1970"]
_dylqbrinehaas1970_layout = (_X0, _Y0, _X1, _X2, _E)
_dylqbrinehaas1970_pool = []


def dylqbrinehaas1970(wtpct, p, tc, errors=None, warn_extrapolated=False):
    """Brine liquid density rho (kg/m3) after Haas (1970).

    Status 4 for tc outside 75 to 325 degC, 5 for a molality outside 0 to 7.3
    mol/kg, 2 when the water density rejects (p, tc)."""
    if errors is not None:
        check_errors(errors)
    if type(wtpct) not in REALS or type(p) not in REALS or type(tc) not in REALS:
        scalars = _scalars("dylqbrinehaas1970", (wtpct, p, tc))
        if scalars is None:
            result = _array("dylqbrinehaas1970", BrineDensity, (wtpct, p, tc), 1, 1, False,
                            errors)
            if warn_extrapolated:
                warn_outside("dylqbrinehaas1970", "brine", p, tc, wtpct, status=result.status)
            return result
        wtpct, p, tc = scalars
    pool = _dylqbrinehaas1970_pool
    c = pool.pop() if pool else Cells(_dylqbrinehaas1970_layout)
    d = c.d
    d[3] = wtpct
    d[4] = p
    d[5] = tc
    _dylqbrinehaas1970(*c.args[0])
    result, status = (d[0],), c.e[0]
    pool.append(c)  # its own cells: it writes the status on every call
    result = _finish("dylqbrinehaas1970", BrineDensity, result, status, errors)
    if warn_extrapolated:
        warn_outside("dylqbrinehaas1970", "brine", p, tc, wtpct, status=result.status)
    return result


saprh2o.__doc__ += arguments_doc("tc", slopes="deriv")
sateh2o.__doc__ += arguments_doc("p", "tguess")
surftenh2o.__doc__ += arguments_doc("tc")
saprbrinehaas1976.__doc__ += arguments_doc("wtpct", "tc")
dylqbrinehaas1970.__doc__ += arguments_doc("wtpct", "p", "tc")
