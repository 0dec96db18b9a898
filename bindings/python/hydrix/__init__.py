"""Properties of water, steam and NaCl brine (IFC-67, Haas) from the hydrix library.

One function per procedure of the library, with the same name, the inputs in
the same order and units (temperatures ``tc`` in degrees Celsius, pressures
``p`` absolute in Pa, ``wtpct`` in weight percent NaCl) and a named tuple of
the outputs in SI units. A failure status raises :class:`HydrixError`.

    >>> import hydrix
    >>> hydrix.dylqh2o(1e5, 20.0).rho            # kg/m3
    998.32...

The library is found through the environment variable HYDRIX_LIBRARY (the
path of libhydrix.so or hydrix.dll), else next to this package, else by the
system's loader. Uses ctypes only: ``CDLL`` on Linux, ``WinDLL`` for the
stdcall procedures of the 32-bit Windows DLL (which needs a 32-bit Python).
"""

import ctypes
import functools
import os
import sys
from collections import namedtuple

__all__ = [
    "HydrixError", "status_meaning",
    "saprh2o", "sateh2o", "surftenh2o",
    "dylqh2o", "complqh2o", "enlqh2o", "vdilqh2o", "vkilqh2o",
    "dyvph2o", "compvph2o", "envph2o", "vdivph2o", "vkivph2o",
    "saprbrinehaas1976", "dylqbrinehaas1970",
]

_MEANINGS = {
    0: "success",
    2: "outside the validity of the formulation",
    3: "saturation temperature did not converge",
    4: "brine temperature outside 75 to 325 \u00b0C",
    5: "brine molality outside 0 to 7.3 mol/kg",
}


def status_meaning(status):
    """What a status code of the library means, as one line of text."""
    return _MEANINGS.get(status, "unknown status")


class HydrixError(Exception):
    """A procedure reported a failure status; its outputs are not valid."""

    def __init__(self, procedure, status):
        self.procedure = procedure
        self.status = status
        self.meaning = status_meaning(status)
        super().__init__(f"{procedure}: status {status}, {self.meaning}")


# Outputs of each procedure, named as in the C header.
SaturationPressure = namedtuple("SaturationPressure", "psat dpsatdt")
SaturationTemperature = namedtuple("SaturationTemperature", "tsat dtsatdp")
SurfaceTension = namedtuple("SurfaceTension", "sigma")
Density = namedtuple("Density", "rho drhodp drhodt")
Compressibility = namedtuple("Compressibility", "kappa")
Enthalpy = namedtuple("Enthalpy", "h dhdp dhdt")
Viscosity = namedtuple("Viscosity", "mu dmudp dmudt")
KinematicViscosity = namedtuple("KinematicViscosity", "nu")
BrineVapourPressure = namedtuple("BrineVapourPressure", "psat")
BrineDensity = namedtuple("BrineDensity", "rho")

_D = ctypes.POINTER(ctypes.c_double)
_I = ctypes.POINTER(ctypes.c_int32)
_FLAG = ctypes.c_int32

# Argument lists: every real by reference, deriv by value, ierr by reference.
_ARGTYPES = {
    "saprh2o": (_D, _D, _FLAG, _D),
    "sateh2o": (_D, _D, _D, _D, _I),
    "surftenh2o": (_D, _D),
    "dylqh2o": (_D, _D, _D, _FLAG, _D, _D, _I),
    "complqh2o": (_D, _D, _D, _I),
    "enlqh2o": (_D, _D, _D, _FLAG, _D, _D, _I),
    "vdilqh2o": (_D, _D, _D, _FLAG, _D, _D),
    "vkilqh2o": (_D, _D, _D, _I),
    "dyvph2o": (_D, _D, _D, _FLAG, _D, _D),
    "compvph2o": (_D, _D, _D),
    "envph2o": (_D, _D, _D, _FLAG, _D, _D),
    "vdivph2o": (_D, _D, _D, _FLAG, _D, _D),
    "vkivph2o": (_D, _D, _D),
    "saprbrinehaas1976": (_D, _D, _D),
    "dylqbrinehaas1970": (_D, _D, _D, _D, _I),
}

_WINDOWS = sys.platform == "win32"
_FILE = "hydrix.dll" if _WINDOWS else "libhydrix.so"


def _candidates():
    env = os.environ.get("HYDRIX_LIBRARY")
    if env:
        return [env]  # an explicit choice: no fallback that could hide a mistake
    here = os.path.dirname(os.path.abspath(__file__))
    beside = [os.path.join(d, _FILE) for d in (here, os.path.dirname(here))]
    return [p for p in beside if os.path.exists(p)] + [_FILE if _WINDOWS else "libhydrix.so.0"]


@functools.lru_cache(maxsize=None)
def _lib():
    loader = ctypes.WinDLL if _WINDOWS else ctypes.CDLL
    errors = []
    for path in _candidates():
        try:
            lib = loader(path)
        except OSError as e:
            errors.append(f"{path}: {e}")
            continue
        for name, argtypes in _ARGTYPES.items():
            fn = getattr(lib, name)
            fn.argtypes = argtypes
            fn.restype = None
        return lib
    raise OSError("hydrix library not found (set HYDRIX_LIBRARY to the path of "
                  f"{_FILE}): " + "; ".join(errors))


def _real(x=0.0):
    return ctypes.c_double(float(x))


def _flag(deriv):
    return 1 if deriv else 0


def _check(procedure, ierr):
    if ierr.value != 0:
        raise HydrixError(procedure, ierr.value)


def _sloped(procedure, kind, p, tc, deriv, with_status):
    value, ddp, ddt, ierr = _real(), _real(), _real(), ctypes.c_int32(0)
    args = (value, ddp, ddt, _flag(deriv), _real(p), _real(tc))
    getattr(_lib(), procedure)(*(args + (ierr,) if with_status else args))
    _check(procedure, ierr)
    if not deriv:
        return kind(value.value, None, None)
    return kind(value.value, ddp.value, ddt.value)


def _single(procedure, kind, p, tc, with_status):
    value, ierr = _real(), ctypes.c_int32(0)
    args = (value, _real(p), _real(tc))
    getattr(_lib(), procedure)(*(args + (ierr,) if with_status else args))
    _check(procedure, ierr)
    return kind(value.value)


# Saturation line of pure water.

def saprh2o(tc, deriv=True):
    """Saturation pressure psat (Pa) at tc (degC), slope dpsatdt (Pa/K)."""
    psat, dpsatdt = _real(), _real()
    _lib().saprh2o(psat, dpsatdt, _flag(deriv), _real(tc))
    return SaturationPressure(psat.value, dpsatdt.value if deriv else None)


def sateh2o(p, tguess=0.0):
    """Saturation temperature tsat (degC) at p (Pa), slope dtsatdp (K/Pa).

    A tguess below 1 starts from the built-in estimate. Raises HydrixError with
    status 2 for p outside 50 kPa to 100 MPa, 3 when the iteration fails."""
    tsat, dtsatdp, ierr = _real(), _real(), ctypes.c_int32(0)
    _lib().sateh2o(tsat, dtsatdp, _real(p), _real(tguess), ierr)
    _check("sateh2o", ierr)
    return SaturationTemperature(tsat.value, dtsatdp.value)


def surftenh2o(tc):
    """Surface tension sigma (N/m) at tc (degC); 0 at and above 374.15 degC."""
    sigma = _real()
    _lib().surftenh2o(sigma, _real(tc))
    return SurfaceTension(sigma.value)


# Compressed liquid water, IFC-67 sub-region 1: status 2 outside it.

def dylqh2o(p, tc, deriv=True):
    """Liquid density rho (kg/m3), drhodp (kg/m3 per Pa), drhodt (kg/m3 per K)."""
    return _sloped("dylqh2o", Density, p, tc, deriv, True)


def complqh2o(p, tc):
    """Liquid isothermal compressibility kappa (1/Pa)."""
    return _single("complqh2o", Compressibility, p, tc, True)


def enlqh2o(p, tc, deriv=True):
    """Liquid enthalpy h (J/kg), dhdp (m3/kg), dhdt (J/(kg K))."""
    return _sloped("enlqh2o", Enthalpy, p, tc, deriv, True)


def vdilqh2o(p, tc, deriv=True):
    """Liquid dynamic viscosity mu (Pa s) and its slopes; no validity test."""
    return _sloped("vdilqh2o", Viscosity, p, tc, deriv, False)


def vkilqh2o(p, tc):
    """Liquid kinematic viscosity nu (m2/s)."""
    return _single("vkilqh2o", KinematicViscosity, p, tc, True)


# Superheated steam, IFC-67 sub-region 2: no validity test, no status.

def dyvph2o(p, tc, deriv=True):
    """Steam density rho (kg/m3), drhodp (kg/m3 per Pa), drhodt (kg/m3 per K)."""
    return _sloped("dyvph2o", Density, p, tc, deriv, False)


def compvph2o(p, tc):
    """Steam isothermal compressibility kappa (1/Pa)."""
    return _single("compvph2o", Compressibility, p, tc, False)


def envph2o(p, tc, deriv=True):
    """Steam enthalpy h (J/kg), dhdp (m3/kg), dhdt (J/(kg K))."""
    return _sloped("envph2o", Enthalpy, p, tc, deriv, False)


def vdivph2o(p, tc, deriv=True):
    """Steam dynamic viscosity mu (Pa s) and its slopes."""
    return _sloped("vdivph2o", Viscosity, p, tc, deriv, False)


def vkivph2o(p, tc):
    """Steam kinematic viscosity nu (m2/s)."""
    return _single("vkivph2o", KinematicViscosity, p, tc, False)


# Sodium-chloride brine, wtpct in weight percent NaCl.

def saprbrinehaas1976(wtpct, tc):
    """Brine vapour pressure psat (Pa) after Haas (1976); no range test."""
    psat = _real()
    _lib().saprbrinehaas1976(_real(wtpct), psat, _real(tc))
    return BrineVapourPressure(psat.value)


def dylqbrinehaas1970(wtpct, p, tc):
    """Brine liquid density rho (kg/m3) after Haas (1970).

    Raises HydrixError with status 4 for tc outside 75 to 325 degC, 5 for a
    molality outside 0 to 7.3 mol/kg, 2 when the water density rejects (p, tc)."""
    rho, ierr = _real(), ctypes.c_int32(0)
    _lib().dylqbrinehaas1970(_real(wtpct), rho, _real(p), _real(tc), ierr)
    _check("dylqbrinehaas1970", ierr)
    return BrineDensity(rho.value)
