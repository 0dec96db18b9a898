"""Properties of water, steam and NaCl brine (IFC-67, Haas) from the hydrix library.

One function per procedure of the library, with the same name, the inputs in
the same order and units (temperatures ``tc`` in degrees Celsius, pressures
``p`` absolute in Pa, ``wtpct`` in weight percent NaCl) and a named tuple of
the outputs in SI units; beside them whole states (liquid_state, steam_state),
the saturated phases (saturated_at_temperature, saturated_at_pressure), the
state at pressure and enthalpy (state_at_ph) and the ranges of validity
(check_range).

Every function takes real numbers or arrays of them (lists, numpy arrays,
pandas Series), which broadcast as in a numpy ufunc, NaN for a missing value;
anything else raises TypeError or ValueError. A masked array gives masked
results, a Series gives Series on its index. An array call is one call of the
library over the whole array. Each
result carries ``status``: 0 for a scalar that succeeded, an int32 array for
an array call. ``errors="raise"`` (the default for scalars) raises
:class:`HydrixError` for a refused state; ``errors="nan"`` (the default for
arrays) gives NaN there, with the element's status.

    >>> import hydrix
    >>> hydrix.dylqh2o(1e5, 20.0).rho                      # kg/m3
    998.32...
    >>> hydrix.dylqh2o(1e5, [20.0, 350.0]).status
    array([0, 2], dtype=int32)

The library comes inside the installed package. The environment variable
HYDRIX_LIBRARY (the path of libhydrix.so or hydrix.dll) overrides it; in a
source tree the package also looks beside itself, in the tree's builds and in
an installed package, then asks the system's loader. A file that is no
usable hydrix library (truncated, another library, an older release) stops
the import with a LibraryError that says what is wrong. The library keeps no state, so any call may come from any thread or
process. ctypes only: ``CDLL`` on Linux, ``WinDLL`` for the stdcall
procedures of the 32-bit Windows DLL (which needs a 32-bit Python and has the
fifteen procedures alone, for scalars).
"""
from . import _library
from ._common import ExtrapolationWarning, HydrixError, status_meaning
from ._procedures import (BrineDensity, BrineVapourPressure, Compressibility, Density, Enthalpy,
                          KinematicViscosity, SaturationPressure, SaturationTemperature,
                          SurfaceTension, Viscosity, complqh2o, compvph2o, dylqbrinehaas1970,
                          dylqh2o, dyvph2o, enlqh2o, envph2o, saprbrinehaas1976, saprh2o, sateh2o,
                          surftenh2o, vdilqh2o, vdivph2o, vkilqh2o, vkivph2o)
from ._states import (LIQUID, STEAM, TWO_PHASE, PhState, Properties, Saturated, SaturationLine,
                      liquid_state, saturated_at_pressure, saturated_at_temperature,
                      saturation_temperature, state_at_ph, steam_state)
from ._validity import RANGES, Reason, Validity, check_range, validity
from ._thermo import (PsState, PtState, SaturatedEntropy, liquid_thermo, saturated_entropy_at_pressure,
                      saturated_entropy_at_temperature, state_at_ps, state_at_pt, steam_thermo)


def _version():
    if _library.version is not None:
        return _library.version().decode("ascii")
    try:  # the 32-bit DLL has no version call: the installed package's
        from importlib.metadata import version
        return version("hydrix")
    except Exception:
        return "unknown"


__version__ = _version()

__all__ = [
    "__version__", "HydrixError", "ExtrapolationWarning", "status_meaning",
    "saprh2o", "sateh2o", "surftenh2o",
    "dylqh2o", "complqh2o", "enlqh2o", "vdilqh2o", "vkilqh2o",
    "dyvph2o", "compvph2o", "envph2o", "vdivph2o", "vkivph2o",
    "saprbrinehaas1976", "dylqbrinehaas1970",
    "liquid_state", "steam_state", "saturated_at_temperature", "saturated_at_pressure",
    "state_at_ph", "LIQUID", "TWO_PHASE", "STEAM", "saturation_temperature", "SaturationLine",
    "check_range", "validity", "RANGES", "Reason", "Validity",
    "SaturationPressure", "SaturationTemperature", "SurfaceTension", "Density",
    "Compressibility", "Enthalpy", "Viscosity", "KinematicViscosity", "BrineVapourPressure",
    "BrineDensity", "Properties", "Saturated", "PhState",
    "state_at_pt", "liquid_thermo", "steam_thermo", "saturated_entropy_at_temperature",
    "saturated_entropy_at_pressure", "state_at_ps", "PtState", "SaturatedEntropy", "PsState",
]
