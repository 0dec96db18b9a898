"""The fifteen procedures of hydrix.h, once: the one table that every front end
is made from or checked against (procedure_fronts.py does both).

A row: the plain name; the ordinal of that name in the 32-bit export table
(its decorated twin _name@N has the next one); the arguments in the order the
procedure takes them, each with its kind and unit; which status codes the
procedure writes and whether it writes 0 on entry; the range of validity it
belongs to (HYDRIX_RANGE_* of hydrix_ext.h); and a one-line description, the
one the command line's `call` shows.

Kinds of argument, each one 4-byte slot on 32-bit Windows:
    out     a real output, double* (a slope output names the input it is the
            slope with respect to: "p" at constant temperature, "tc" at
            constant pressure)
    in      a real input, const double*
    deriv   the derivative request flag, int32_t by value; a procedure that
            takes it writes its slopes only on request
    status  ierr, int32_t*
The selector of hydrix_procedure_array is the row's place in this table,
counted from 1. Units are ASCII here; the front ends that show text to a
reader spell degC as they do elsewhere.
"""
from collections import namedtuple

Arg = namedtuple("Arg", "name kind unit slope")
Status = namedtuple("Status", "zero_on_entry codes")
Procedure = namedtuple("Procedure", "name ordinal args status range description")


def out(name, unit, slope=None):
    return Arg(name, "out", unit, slope)


def inp(name, unit):
    return Arg(name, "in", unit, None)


DERIV = Arg("deriv", "deriv", "", None)
IERR = Arg("ierr", "status", "", None)
TC = inp("tc", "degC")
P = inp("p", "Pa")
WTPCT = inp("wtpct", "wt% NaCl")

# sateh2o writes 0 on entry, then 2 (p outside 5e4 to 1e8 Pa) or 3 (not
# converged); the four compressed-liquid procedures only ever write 2; the
# brine density writes 0 on entry, then 2, 4 (tc) or 5 (molality).
SATURATION = Status(True, (2, 3))
LIQUID = Status(False, (2,))
BRINE = Status(True, (2, 4, 5))


def _phase(value, unit, per_p, per_t):
    return [out(value, unit), out("d%sdp" % value, per_p, "p"), out("d%sdt" % value, per_t, "tc")]


_RHO = _phase("rho", "kg/m3", "kg/m3 per Pa", "kg/m3 per K")
_H = _phase("h", "J/kg", "m3/kg", "J/(kg K)")
_MU = _phase("mu", "Pa s", "Pa s per Pa", "Pa s per K")
_KAPPA = out("kappa", "1/Pa")
_NU = out("nu", "m2/s")

PROCEDURES = (
    Procedure("saprh2o", 17, (out("psat", "Pa"), out("dpsatdt", "Pa/K", "tc"), DERIV, TC),
              None, "saturation", "saturation pressure"),
    Procedure("sateh2o", 19,
              (out("tsat", "degC"), out("dtsatdp", "K/Pa", "p"), P, inp("tguess", "degC"), IERR),
              SATURATION, "saturation_pressure",
              "saturation temperature (tguess below 1: built-in start)"),
    Procedure("surftenh2o", 21, (out("sigma", "N/m"), TC), None, "saturation", "surface tension"),
    Procedure("dylqh2o", 7, (*_RHO, DERIV, P, TC, IERR), LIQUID, "liquid", "liquid density"),
    Procedure("complqh2o", 1, (_KAPPA, P, TC, IERR), LIQUID, "liquid", "liquid compressibility"),
    Procedure("enlqh2o", 11, (*_H, DERIV, P, TC, IERR), LIQUID, "liquid", "liquid enthalpy"),
    Procedure("vdilqh2o", 23, (*_MU, DERIV, P, TC), None, "liquid", "liquid dynamic viscosity"),
    Procedure("vkilqh2o", 27, (_NU, P, TC, IERR), LIQUID, "liquid", "liquid kinematic viscosity"),
    Procedure("dyvph2o", 9, (*_RHO, DERIV, P, TC), None, "steam", "steam density"),
    Procedure("compvph2o", 3, (_KAPPA, P, TC), None, "steam", "steam compressibility"),
    Procedure("envph2o", 13, (*_H, DERIV, P, TC), None, "steam", "steam enthalpy"),
    Procedure("vdivph2o", 25, (*_MU, DERIV, P, TC), None, "steam", "steam dynamic viscosity"),
    Procedure("vkivph2o", 29, (_NU, P, TC), None, "steam", "steam kinematic viscosity"),
    Procedure("saprbrinehaas1976", 15, (WTPCT, out("psat", "Pa"), TC), None,
              "brine_vapour_pressure", "brine vapour pressure, Haas (1976)"),
    Procedure("dylqbrinehaas1970", 5, (WTPCT, out("rho", "kg/m3"), P, TC, IERR), BRINE, "brine",
              "brine liquid density, Haas (1970)"),
)
