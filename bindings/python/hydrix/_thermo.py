"""Entropy and the properties derived from the slopes (cp, cv, the speed of
sound, the expansion coefficient, the isothermal compressibility), the state
at (p, tc) in the phase the formulation gives it, the saturated phases'
entropy and the state at pressure and entropy: each one call of the library,
for scalars and numpy arrays alike.

Every field of a result is a value: NaN where the state was refused, and for
the slopes when they were not asked for (slopes=False).
"""
import ctypes

from . import _library as L
from ._common import (ARRAYS_MISSING, Batch, address, arguments_doc, check_errors, HydrixError, numpy,
                      result_type, scalars)
from ._states import _call
from ._validity import warn_outside

_D = ctypes.c_double
_I = ctypes.c_int32
_new = tuple.__new__

_PROPS = [f for f, _ in L.Properties._fields_]
_THERMO = "s ds_dp ds_dt cp cv w alpha kappa_t".split()


class _Thermo(ctypes.Structure):
    _fields_ = [(n, _D) for n in _THERMO]


class _PtState(ctypes.Structure):
    _fields_ = [("phase", _I), ("reason", _I), ("props", L.Properties), ("thermo", _Thermo)]


class _SaturatedEntropy(ctypes.Structure):
    _fields_ = [(n, _D) for n in "tc p s_l ds_l_dt s_v ds_v_dt s_lv ds_lv_dt".split()]


class _PsState(ctypes.Structure):
    _fields_ = [("phase", _I)] + [
        (n, _D) for n in "x dx_dp dx_ds tc dtc_dp dtc_ds h dh_dp dh_ds rho drho_dp drho_ds".split()]


def _declare(name, restype, *argtypes):
    fn = getattr(L.lib, name, None)  # absent from the 32-bit DLL
    if fn is not None:
        fn.restype = restype
        fn.argtypes = argtypes
    return fn


_ARRAY = ctypes.c_void_p
_state_at_pt = _declare("hydrix_state_at_pt", _I, _D, _D, _I, ctypes.POINTER(_PtState))
_state_at_pt_array = _declare("hydrix_state_at_pt_array", ctypes.c_size_t, ctypes.c_size_t,
                              _ARRAY, _ARRAY, _I, _ARRAY, _ARRAY)
_liquid_thermo = _declare("hydrix_liquid_thermo", _I, _D, _D, _I, ctypes.POINTER(_PtState))
_steam_thermo = _declare("hydrix_steam_thermo", _I, _D, _D, _I, ctypes.POINTER(_PtState))
_sat_s_t = _declare("hydrix_saturated_entropy_at_temperature", _I, _D, _I,
                    ctypes.POINTER(_SaturatedEntropy))
_sat_s_p = _declare("hydrix_saturated_entropy_at_pressure", _I, _D, _I,
                    ctypes.POINTER(_SaturatedEntropy))
_sat_s_t_array = _declare("hydrix_saturated_entropy_at_temperature_array", ctypes.c_size_t,
                          ctypes.c_size_t, _ARRAY, _I, _ARRAY, _ARRAY)
_sat_s_p_array = _declare("hydrix_saturated_entropy_at_pressure_array", ctypes.c_size_t,
                          ctypes.c_size_t, _ARRAY, _I, _ARRAY, _ARRAY)
_state_at_ps = _declare("hydrix_state_at_ps", _I, _D, _D, _I, ctypes.POINTER(_PsState))
_state_at_ps_array = _declare("hydrix_state_at_ps_array", ctypes.c_size_t, ctypes.c_size_t,
                              _ARRAY, _ARRAY, _I, _ARRAY, _ARRAY)

PtState = result_type(
    "PtState", ["phase", "reason"] + _PROPS + _THERMO,
    "The state at (p, tc) in its phase: phase (LIQUID or STEAM; 0 refused), reason (0, or "
    "the bound that refused it, as Reason of check_range), the whole state of the phase "
    "(rho, h, mu with their slopes, nu, kappa: those of liquid_state / steam_state), the "
    "specific entropy s (J/(kg K)) with ds_dp and ds_dt, the isobaric and isochoric heat "
    "capacities cp and cv (J/(kg K)), the speed of sound w (m/s), the isobaric expansion "
    "coefficient alpha (1/K) and the isothermal compressibility kappa_t (1/Pa).")
SaturatedEntropy = result_type(
    "SaturatedEntropy", [f for f, _ in _SaturatedEntropy._fields_],
    "The entropy of the saturated liquid s_l and vapour s_v and their difference s_lv "
    "(J/(kg K)) at tc (degC) and p (Pa), each with its slope along the saturation line (per K).")
PsState = result_type(
    "PsState", [f for f, _ in _PsState._fields_],
    "The state at (p, s): phase (LIQUID, TWO_PHASE, STEAM; 0 refused), quality x, temperature "
    "tc (degC), enthalpy h (J/kg) and density rho (kg/m3), each with its slopes per Pa at "
    "constant s and per J/(kg K) at constant p.")


def _pt_call(what, scalar_fn, array_fn, p, tc, slopes, errors):
    check_errors(errors)
    if scalar_fn is None:
        raise NotImplementedError(ARRAYS_MISSING)
    flag = 1 if slopes else 0
    values = scalars(what, (p, tc))
    if values is not None:
        out = _PtState()
        status = scalar_fn(*values, flag, out)
        if status and errors != "nan":
            raise HydrixError(what, status)
        result = _new(PtState, [out.phase, out.reason] + [getattr(out.props, f) for f in _PROPS]
                      + [getattr(out.thermo, f) for f in _THERMO])
        if status:
            result.status = status
        return result
    np = numpy()
    batch = Batch(what, (p, tc))
    n = batch.n
    out = np.empty(n, dtype=np.dtype(_PtState))
    status = np.empty(n, dtype=np.int32)
    xs = batch.arrays
    if array_fn is not None:
        refused = array_fn(n, address(xs[0]), address(xs[1]), flag, address(out),
                           address(status))
    else:
        # One phase over an array: the scalar call per element.
        one = _PtState()
        refused = 0
        for i in range(n):
            status[i] = scalar_fn(float(xs[0][i]), float(xs[1][i]), flag, one)
            out[i] = np.frombuffer(bytes(one), dtype=out.dtype)[0]
            refused += status[i] != 0
    if refused and errors == "raise" and batch.refused(status):
        batch.raise_first(status)
    columns = [out["phase"], out["reason"]] + [out["props"][f] for f in _PROPS] + [
        out["thermo"][f] for f in _THERMO]
    result = _new(PtState, [batch.result(c, f) for c, f in zip(columns, PtState._fields)])
    result.status = batch.result(status, "status")
    return result


def state_at_pt(p, tc, slopes=True, errors=None):
    """The state at p (Pa) and tc (degC) in the phase the formulation gives
    it: liquid (sub-region 1) up to 350 degC where p >= psat(tc) (p exactly
    at psat: the saturated liquid), steam (sub-region 2) below psat(tc), and
    above 350 degC up to the boundary pressure. Elsewhere refused (status 2)
    with its reason; above 350 degC and the boundary the reason is
    Reason.ABOVE_BOUNDARY, the near-critical region that neither sub-region
    covers."""
    return _pt_call("state_at_pt", _state_at_pt, _state_at_pt_array, p, tc, slopes, errors)


def liquid_thermo(p, tc, slopes=True, errors=None, warn_extrapolated=True):
    """liquid_state at p (Pa) and tc (degC) with entropy, cp, cv, w, alpha
    and kappa_t: sub-region 1 with no phase test (a vapour state is
    extrapolated)."""
    result = _pt_call("liquid_thermo", _liquid_thermo, None, p, tc, slopes, errors)
    if warn_extrapolated:
        warn_outside("liquid_thermo", "liquid", p, tc, status=getattr(result, "status", 0))
    return result


def steam_thermo(p, tc, slopes=True, errors=None, warn_extrapolated=True):
    """steam_state at p (Pa) and tc (degC) with entropy, cp, cv, w, alpha and
    kappa_t: sub-region 2 with no phase test (a liquid state is
    extrapolated)."""
    result = _pt_call("steam_thermo", _steam_thermo, None, p, tc, slopes, errors)
    if warn_extrapolated:
        warn_outside("steam_thermo", "steam", p, tc, status=getattr(result, "status", 0))
    return result


def saturated_entropy_at_temperature(tc, slopes=True, errors=None):
    """The saturated phases' entropy at tc (degC), 0 to 350 degC."""
    return _call("saturated_entropy_at_temperature", SaturatedEntropy, _SaturatedEntropy,
                 _sat_s_t, _sat_s_t_array, (tc,), slopes, errors)


def saturated_entropy_at_pressure(p, slopes=True, errors=None):
    """The saturated phases' entropy at p (Pa), psat(0 degC) to psat(350 degC)."""
    return _call("saturated_entropy_at_pressure", SaturatedEntropy, _SaturatedEntropy,
                 _sat_s_p, _sat_s_p_array, (p,), slopes, errors)


def state_at_ps(p, s, slopes=True, errors=None):
    """The state at p (Pa) and specific entropy s (J/(kg K)): phase, quality
    x, temperature tc, enthalpy h and density rho, with their slopes; the
    ranges of state_at_ph. The outlet of an isentropic expansion:
    state_at_ps(p_out, state_at_pt(p_in, tc_in).s).

    s: specific entropy, J/(kg K), zero for the saturated liquid at the
        triple point."""
    return _call("state_at_ps", PsState, _PsState, _state_at_ps, _state_at_ps_array, (p, s),
                 slopes, errors)



for _fn, _names, _warns in ((state_at_pt, ("p", "tc"), None), (liquid_thermo, ("p", "tc"), True),
                            (steam_thermo, ("p", "tc"), True),
                            (saturated_entropy_at_temperature, ("tc",), None),
                            (saturated_entropy_at_pressure, ("p",), None), (state_at_ps, ("p",), None)):
    _fn.__doc__ += arguments_doc(*_names, slopes="slopes", warns=_warns)
