"""Whole states, the saturated phases and the state at pressure and enthalpy:
each one call of the library, for scalars and numpy arrays alike.

Every field of a result is a value: NaN where the state was refused, and for
the slopes when they were not asked for (slopes=False).
"""
import ctypes
import math

from . import _library as L
from ._common import (ARRAYS_MISSING, Batch, address, arguments_doc, check_errors, HydrixError,
                      numpy, result_type, scalars)
from ._validity import check_range, inside, warn_outside

_new = tuple.__new__
_NAN = math.nan


def _validity(self):
    found = self.__dict__.get("_validity")
    if found is None:
        found = self.__dict__["_validity"] = check_range(*self._query)
    return found


def _inside(self):
    found = self.__dict__.get("_validity")
    if found is not None:
        return found.inside
    found = self.__dict__.get("_inside")
    if found is None:
        found = self.__dict__["_inside"] = inside(*self._query)
    return found


def _with_validity(cls):
    cls.validity = property(_validity, doc="Whether the state lies inside the range of the "
                                           "formulation: a Validity (computed when asked for).")
    cls.inside = property(_inside,
                          doc="True (or a bool array) where the state lies inside the range.")
    return cls


Properties = _with_validity(result_type(
    "Properties", [f for f, _ in L.Properties._fields_],
    "Every property of one phase: density rho (kg/m3), enthalpy h (J/kg), dynamic "
    "viscosity mu (Pa s), each with its slopes per Pa and per K (drho_dp, drho_dt, ...), "
    "kinematic viscosity nu (m2/s) and isothermal compressibility kappa (1/Pa)."))
Saturated = _with_validity(result_type(
    "Saturated", [f for f, _ in L.Saturated._fields_],
    "Saturated liquid (_l) and vapour (_v) at tc (degC) and p (Pa): densities, enthalpies, "
    "viscosities, the latent heat h_lv and the surface tension sigma, each with its slope "
    "along the saturation line (per K); dp_dt is dpsat/dT (Pa/K)."))
PhState = result_type(
    "PhState", [f for f, _ in L.PhState._fields_],
    "The state at (p, h): phase (LIQUID, TWO_PHASE, STEAM; 0 refused), quality x, temperature "
    "tc (degC) and density rho (kg/m3), each with its slopes per Pa at constant h and per "
    "J/kg at constant p.")

LIQUID, TWO_PHASE, STEAM = 1, 2, 3
SaturationLine = result_type(
    "SaturationLine", "tc dtc_dp",
    "The saturation temperature tc (degC) at a pressure and its slope dtc_dp (K/Pa).")


def _reuse(what, kind, out, n):
    """The result struct array and status array of `out`, a result of an
    earlier array call of the same function over n elements."""
    buffers = getattr(out, "_buffers", None) if isinstance(out, kind) else None
    if buffers is None:
        raise TypeError(f"{what}: out= takes a result of an earlier array call of {what}, "
                        f"not {type(out).__name__}")
    if buffers[0].size != n:
        raise ValueError(f"{what}: out= holds {buffers[0].size} states, the inputs give {n}")
    return buffers


def _call(what, kind, struct, scalar_fn, array_fn, inputs, slopes, errors, query=None,
          out=None):
    check_errors(errors)
    flag = 1 if slopes else 0
    if scalar_fn is None:
        raise NotImplementedError(ARRAYS_MISSING)
    values = scalars(what, inputs) if out is None else None
    if values is not None:
        result_struct = struct()
        status = scalar_fn(*values, flag, result_struct)
        if status and errors != "nan":
            raise HydrixError(what, status)
        result = _new(kind, [getattr(result_struct, f) for f in kind._fields])
        if status:
            result.status = status
    else:
        np = numpy()
        batch = Batch(what, inputs)
        n = batch.n
        if out is None:
            array = np.empty(n, dtype=np.dtype(struct))
            status = np.empty(n, dtype=np.int32)
        else:
            array, status = _reuse(what, kind, out, n)
        refused = array_fn(n, *(address(x) for x in batch.arrays), flag, address(array),
                           address(status))
        if refused and errors == "raise" and batch.refused(status):
            batch.raise_first(status)
        if out is not None and out._form == (batch.shape, batch.mask is None, batch.index is None):
            # The same views into the same arrays, which now hold this call's
            # results: nothing is allocated for them.
            result = out
            for cached in ("_validity", "_inside"):
                result.__dict__.pop(cached, None)
        else:
            # Each field a view into the array of structs, with no copy.
            result = _new(kind, [batch.result(array[f], f) for f in kind._fields])
            result.status = batch.result(status, "status")
        result._buffers = (array, status)
        result._form = (batch.shape, batch.mask is None, batch.index is None)
    if query is not None:
        result._query = query
    return result


def liquid_state(p, tc, slopes=True, errors=None, warn_extrapolated=True, out=None):
    """Compressed liquid water (IFC-67 sub-region 1) at p (Pa) and tc (degC):
    every property from one evaluation, the values of the liquid procedures.
    Status 2 where a liquid procedure refuses the state."""
    result = _call("liquid_state", Properties, L.Properties, L.liquid_state,
                   L.liquid_state_array, (p, tc), slopes, errors, ("liquid", p, tc), out)
    if warn_extrapolated:
        warn_outside("liquid_state", "liquid", p, tc, status=result.status)
    return result


def steam_state(p, tc, slopes=True, errors=None, warn_extrapolated=True, out=None):
    """Superheated steam (IFC-67 sub-region 2) at p (Pa) and tc (degC): every
    property from one evaluation, the values of the steam procedures."""
    result = _call("steam_state", Properties, L.Properties, L.steam_state,
                   L.steam_state_array, (p, tc), slopes, errors, ("steam", p, tc), out)
    if warn_extrapolated:
        warn_outside("steam_state", "steam", p, tc, status=result.status)
    return result


def saturated_at_temperature(tc, slopes=True, errors=None, warn_extrapolated=True, out=None):
    """The saturated liquid and vapour at tc (degC). Status 2 above 350 degC,
    where sub-region 1 no longer reaches the saturation line."""
    result = _call("saturated_at_temperature", Saturated, L.Saturated,
                   L.saturated_at_temperature, L.saturated_at_temperature_array, (tc,), slopes,
                   errors, ("saturation", _NAN, tc), out)
    if warn_extrapolated:
        warn_outside("saturated_at_temperature", "saturation", None, tc, status=result.status)
    return result


def saturated_at_pressure(p, slopes=True, errors=None, warn_extrapolated=True, out=None):
    """The saturated liquid and vapour at p (Pa)."""
    result = _call("saturated_at_pressure", Saturated, L.Saturated, L.saturated_at_pressure,
                   L.saturated_at_pressure_array, (p,), slopes, errors,
                   ("saturation_pressure", p, _NAN), out)
    if warn_extrapolated:
        warn_outside("saturated_at_pressure", "saturation_pressure", p, None, status=result.status)
    return result


def saturation_temperature(p, errors=None):
    """The saturation temperature at p (Pa), the root of the IFC-67
    saturation line without iteration, with its slope: within an ulp of the
    exact root from psat(0 degC) = 610.8 Pa to psat(350 degC) = 16.54 MPa,
    status 2 outside. (sateh2o is the procedure's Newton iteration.)"""
    check_errors(errors)
    if L.saturation_temperature is None:
        raise NotImplementedError(ARRAYS_MISSING)
    values = scalars("saturation_temperature", (p,))
    if values is not None:
        tc, dtc_dp = ctypes.c_double(), ctypes.c_double()
        status = L.saturation_temperature(values[0], ctypes.byref(tc), ctypes.byref(dtc_dp))
        if status and errors != "nan":
            raise HydrixError("saturation_temperature", status)
        result = _new(SaturationLine, (tc.value, dtc_dp.value))
        if status:
            result.status = status
        return result
    np = numpy()
    batch = Batch("saturation_temperature", (p,))
    n = batch.n
    tc, dtc_dp = np.empty(n), np.empty(n)
    status = np.empty(n, dtype=np.int32)
    refused = L.saturation_temperature_array(n, address(batch.arrays[0]), address(tc),
                                             address(dtc_dp), address(status))
    if refused and errors == "raise" and batch.refused(status):
        batch.raise_first(status)
    result = _new(SaturationLine, (batch.result(tc, "tc"), batch.result(dtc_dp, "dtc_dp")))
    result.status = batch.result(status, "status")
    return result


def state_at_ph(p, h, slopes=True, errors=None, out=None):
    """The state at p (Pa) and specific enthalpy h (J/kg): phase, quality x,
    temperature tc and density rho, with their slopes. A state outside the
    ranges of the formulations is refused (its status), never given a phase."""
    return _call("state_at_ph", PhState, L.PhState, L.state_at_ph, L.state_at_ph_array,
                 (p, h), slopes, errors, out=out)


# Whole states and the saturated phases warn of extrapolation by default; the
# (p, h) state refuses what lies outside the ranges instead.
liquid_state.__doc__ += arguments_doc("p", "tc", slopes="slopes", warns=True)
steam_state.__doc__ += arguments_doc("p", "tc", slopes="slopes", warns=True)
saturated_at_temperature.__doc__ += arguments_doc("tc", slopes="slopes", warns=True)
saturated_at_pressure.__doc__ += arguments_doc("p", slopes="slopes", warns=True)
state_at_ph.__doc__ += arguments_doc("p", "h", slopes="slopes", warns=None)
saturation_temperature.__doc__ += arguments_doc("p", warns=None)

# The array calls write into the arrays of an earlier result, in numpy's
# manner, so that a loop over time steps allocates nothing for its results.
_OUT_DOC = """
    out: a result of an earlier array call of the same function over as many
        states; this call's results go into its arrays, and it is returned
        (its fields are the same arrays). With warn_extrapolated off, where
        there is one, a call with out= allocates nothing for its results."""
for _f in (liquid_state, steam_state, saturated_at_temperature, saturated_at_pressure,
           state_at_ph):
    _f.__doc__ += _OUT_DOC
