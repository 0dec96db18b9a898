"""Finding and loading the library; the ctypes declarations of its calls.

Everything here is set up once, at import: the argument and result types of
every function, and two handles on the library. Array and whole-state calls go
through a handle that releases the GIL, so threads can run them side by side;
the fifteen procedures' scalar calls go through one that keeps it (a call of
some tens of nanoseconds gains nothing from giving the GIL away and back).
"""
import ctypes
import os
import sys

WINDOWS = sys.platform == "win32"
FILE = "hydrix.dll" if WINDOWS else "libhydrix.so"

c_double = ctypes.c_double
c_int32 = ctypes.c_int32
c_size_t = ctypes.c_size_t
c_void_p = ctypes.c_void_p


def _candidates():
    env = os.environ.get("HYDRIX_LIBRARY")
    if env:
        return [env]  # an explicit choice: no fallback that could hide a mistake
    here = os.path.dirname(os.path.abspath(__file__))
    # The copy installed inside the package first, then one beside it (a
    # source tree), then whatever the system's loader finds.
    beside = [os.path.join(d, FILE) for d in (here, os.path.dirname(here))]
    return [p for p in beside if os.path.exists(p)] + [FILE if WINDOWS else "libhydrix.so.0"]


def _load():
    loader = ctypes.WinDLL if WINDOWS else ctypes.CDLL
    errors = []
    for path in _candidates():
        try:
            return path, loader(path)
        except OSError as e:
            errors.append(f"{path}: {e}")
    raise OSError("hydrix library not found (set HYDRIX_LIBRARY to the path of "
                  f"{FILE}): " + "; ".join(errors))


PATH, lib = _load()
# The 32-bit DLL keeps the stdcall convention, which PyDLL does not speak.
fast = lib if WINDOWS else ctypes.PyDLL(PATH)

# The fifteen procedures, scalar path: called with references made once per
# set of cells (see _procedures.Cells), so no argument types are declared;
# ctypes passes those references as they are, its cheapest conversion.
PROCEDURES = ("saprh2o", "sateh2o", "surftenh2o", "dylqh2o", "complqh2o", "enlqh2o",
              "vdilqh2o", "vkilqh2o", "dyvph2o", "compvph2o", "envph2o", "vdivph2o",
              "vkivph2o", "saprbrinehaas1976", "dylqbrinehaas1970")
scalar = {}
for _name in PROCEDURES:
    _fn = getattr(fast, _name)
    _fn.restype = None
    scalar[_name] = _fn


class Properties(ctypes.Structure):
    _fields_ = [(n, c_double) for n in
                "rho drho_dp drho_dt h dh_dp dh_dt mu dmu_dp dmu_dt nu kappa".split()]


class Saturated(ctypes.Structure):
    _fields_ = [(n, c_double) for n in
                ("tc p dp_dt rho_l drho_l_dt rho_v drho_v_dt h_l dh_l_dt h_v dh_v_dt "
                 "h_lv dh_lv_dt mu_l dmu_l_dt mu_v dmu_v_dt sigma dsigma_dt").split()]


class PhState(ctypes.Structure):
    _fields_ = [("phase", c_int32)] + [
        (n, c_double) for n in "x dx_dp dx_dh tc dtc_dp dtc_dh rho drho_dp drho_dh".split()]


class RangeCheck(ctypes.Structure):
    _fields_ = [("inside", c_int32), ("reason", c_int32), ("bound", c_double),
                ("text", ctypes.c_char * 160)]


def _declare(name, restype, *argtypes):
    fn = getattr(lib, name, None)  # absent from the 32-bit DLL
    if fn is not None:
        fn.restype = restype
        fn.argtypes = argtypes
    return fn


_D = c_double
_ARRAY = c_void_p  # the address of a numpy array's data

version = _declare("hydrix_version", ctypes.c_char_p)
procedure_array = _declare("hydrix_procedure_array", c_size_t, c_int32, c_size_t, c_int32,
                           ctypes.POINTER(c_void_p), ctypes.POINTER(c_void_p), _ARRAY)
liquid_state = _declare("hydrix_liquid_state", c_int32, _D, _D, c_int32,
                        ctypes.POINTER(Properties))
steam_state = _declare("hydrix_steam_state", c_int32, _D, _D, c_int32,
                       ctypes.POINTER(Properties))
liquid_state_array = _declare("hydrix_liquid_state_array", c_size_t, c_size_t, _ARRAY, _ARRAY,
                              c_int32, _ARRAY, _ARRAY)
steam_state_array = _declare("hydrix_steam_state_array", c_size_t, c_size_t, _ARRAY, _ARRAY,
                             c_int32, _ARRAY, _ARRAY)
saturated_at_temperature = _declare("hydrix_saturated_at_temperature", c_int32, _D, c_int32,
                                    ctypes.POINTER(Saturated))
saturated_at_pressure = _declare("hydrix_saturated_at_pressure", c_int32, _D, c_int32,
                                 ctypes.POINTER(Saturated))
saturated_at_temperature_array = _declare("hydrix_saturated_at_temperature_array", c_size_t,
                                          c_size_t, _ARRAY, c_int32, _ARRAY, _ARRAY)
saturated_at_pressure_array = _declare("hydrix_saturated_at_pressure_array", c_size_t,
                                       c_size_t, _ARRAY, c_int32, _ARRAY, _ARRAY)
state_at_ph = _declare("hydrix_state_at_ph", c_int32, _D, _D, c_int32, ctypes.POINTER(PhState))
state_at_ph_array = _declare("hydrix_state_at_ph_array", c_size_t, c_size_t, _ARRAY, _ARRAY,
                             c_int32, _ARRAY, _ARRAY)
check_range = _declare("hydrix_check_range", c_int32, c_int32, _D, _D, _D,
                       ctypes.POINTER(RangeCheck))
check_range_array = _declare("hydrix_check_range_array", c_size_t, c_int32, c_size_t, _ARRAY,
                             _ARRAY, _ARRAY, _ARRAY, _ARRAY)
