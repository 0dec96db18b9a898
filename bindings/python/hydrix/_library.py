"""Finding and loading the library; the ctypes declarations of its calls.

Everything here is set up once, at import: the argument and result types of
every function, and two handles on the library. Array and whole-state calls go
through a handle that releases the GIL, so threads can run them side by side;
the fifteen procedures' scalar calls go through one that keeps it (a call of
some tens of nanoseconds gains nothing from giving the GIL away and back).
"""
import ctypes
import os
import re
import sys

WINDOWS = sys.platform == "win32"
FILE = "hydrix.dll" if WINDOWS else "libhydrix.so"

c_double = ctypes.c_double
c_int32 = ctypes.c_int32
c_size_t = ctypes.c_size_t
c_void_p = ctypes.c_void_p


class LibraryError(OSError):
    """The library was not found, or the file found is not a usable hydrix
    library (truncated, another library, an older release)."""


def _source_tree_builds(here):
    """Libraries built in the source tree this package lies in
    (bindings/python/hydrix of a checkout; build/<name>/src/boundary), the
    most recent first."""
    root = os.path.dirname(os.path.dirname(os.path.dirname(here)))
    build = os.path.join(root, "build")
    if WINDOWS or not os.path.isfile(os.path.join(root, "CMakeLists.txt")) \
            or not os.path.isdir(build):
        return []
    found = []
    for d in sorted(os.listdir(build)):
        path = os.path.join(build, d, "src", "boundary", FILE)
        if os.path.isfile(path) and not _sanitized(os.path.join(build, d)):
            found.append(path)
    return sorted(found, key=os.path.getmtime, reverse=True)


def _sanitized(build):
    """Whether the build in that directory has sanitizers, whose runtime has
    to be loaded before anything else (a Python process cannot load it)."""
    try:
        with open(os.path.join(build, "CMakeCache.txt"), encoding="utf-8") as f:
            return any(line.startswith("HYDRIX_SANITIZE:") and line.split("=", 1)[1].strip()
                       for line in f)
    except OSError:
        return False


def _installed_copy(here):
    """The library inside an installed hydrix package other than this one:
    run from a source tree, the tree's package comes first on sys.path and
    hides the installed one, whose library is the one to use."""
    try:
        from importlib.metadata import distributions
        # Every one of that name: a build in the source tree leaves
        # metadata there (hydrix.egg-info) that lists no library.
        for dist in distributions():
            if (dist.metadata["Name"] or "").lower() != "hydrix":
                continue
            for f in dist.files or ():
                if f.name == FILE and f.parent.name == "hydrix":
                    path = os.path.abspath(str(f.locate()))
                    if os.path.dirname(path) != here and os.path.isfile(path):
                        return [path]
    except Exception:
        pass
    return []


def _candidates():
    env = os.environ.get("HYDRIX_LIBRARY")
    if env:
        return [env]  # an explicit choice: no fallback that could hide a mistake
    here = os.path.dirname(os.path.abspath(__file__))
    # The copy installed inside the package first, then one beside it; in a
    # source tree its builds, then an installed package's copy; then whatever
    # the system's loader finds.
    beside = [os.path.join(d, FILE) for d in (here, os.path.dirname(here))]
    return ([p for p in beside if os.path.exists(p)] + _source_tree_builds(here)
            + _installed_copy(here) + [FILE if WINDOWS else "libhydrix.so.0"])


def check_file(path):
    """Why the file at `path` cannot be the library, or None. Read before
    loading it: the loader maps a shared object without looking at its size,
    so a truncated file would end the process with SIGBUS at the first page
    past its end instead of raising."""
    import struct
    try:
        size = os.path.getsize(path)
        with open(path, "rb") as f:
            head = f.read(64)
            if head[:2] == b"MZ":
                return None  # a Windows DLL: its loader checks the sizes itself
            if head[:4] != b"\x7fELF":
                return (f"not a shared library ({size} bytes, no ELF header)" if size
                        else "an empty file")
            if len(head) < 52 or head[4] not in (1, 2) or head[5] not in (1, 2):
                return f"truncated: {size} bytes, too short for its ELF header"
            wide = head[4] == 2
            order = "<" if head[5] == 1 else ">"
            if wide:
                phoff, shoff = struct.unpack_from(order + "QQ", head, 0x20)
                phentsize, phnum, shentsize, shnum = struct.unpack_from(order + "HHHH", head, 0x36)
            else:
                phoff, shoff = struct.unpack_from(order + "II", head, 0x1C)
                phentsize, phnum, shentsize, shnum = struct.unpack_from(order + "HHHH", head, 0x2A)
            needed = max(phoff + phnum * phentsize, shoff + shnum * shentsize if shoff else 0)
            if needed <= size:
                f.seek(phoff)
                table = f.read(phnum * phentsize)
                for k in range(phnum):
                    at = k * phentsize
                    if wide:
                        kind, = struct.unpack_from(order + "I", table, at)
                        offset, = struct.unpack_from(order + "Q", table, at + 8)
                        filesz, = struct.unpack_from(order + "Q", table, at + 32)
                    else:
                        kind, offset = struct.unpack_from(order + "II", table, at)
                        filesz, = struct.unpack_from(order + "I", table, at + 16)
                    if kind == 1:  # PT_LOAD: the loader maps these bytes
                        needed = max(needed, offset + filesz)
            if needed > size:
                return (f"truncated: {size} bytes where its ELF header describes {needed} "
                        "(an interrupted copy or build?)")
    except OSError as e:
        return f"cannot be read ({e.strerror or e})"
    return None


def _system_file(name):
    """Where the system's loader would find a bare library name, as far as
    the usual folders tell (LD_LIBRARY_PATH, the multiarch and plain lib
    folders), or None: that file is checked before the loader maps it."""
    if WINDOWS:
        return None
    import sysconfig
    arch = sysconfig.get_config_var("MULTIARCH") or ""
    folders = [d for d in os.environ.get("LD_LIBRARY_PATH", "").split(":") if d]
    folders += [f"/usr/local/lib/{arch}", "/usr/local/lib", f"/usr/lib/{arch}", "/usr/lib",
                f"/lib/{arch}", "/lib"]
    for d in folders:
        path = os.path.join(d, name)
        if os.path.isfile(path):
            return path
    return None


def _load():
    loader = ctypes.WinDLL if WINDOWS else ctypes.CDLL
    errors = []
    for path in _candidates():
        file = path if os.sep in path or os.path.exists(path) else _system_file(path)
        if file is not None:
            wrong = check_file(file)
            if wrong:
                errors.append(f"{file}: {wrong}")
                if os.environ.get("HYDRIX_LIBRARY"):
                    raise LibraryError(f"HYDRIX_LIBRARY={path}: {wrong}")
                continue
        try:
            return path, loader(path)
        except OSError as e:
            errors.append(f"{path}: {e}")
    raise LibraryError("hydrix library not found (set HYDRIX_LIBRARY to the path of "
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
# The 32-bit DLL has the fifteen procedures alone; every other build of the
# library has the hydrix_ functions of hydrix_ext.h as well.
ONLY_PROCEDURES = WINDOWS and ctypes.sizeof(ctypes.c_void_p) == 4
_lacking = [n for n in PROCEDURES if not hasattr(lib, n)]
if _lacking:
    raise LibraryError(
        f"{PATH} is not the hydrix library: " +
        ("it has none of its procedures (saprh2o, dylqh2o, ...)" if len(_lacking) == len(PROCEDURES)
         else f"it lacks {', '.join(_lacking)}"))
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


_missing = []


def _declare(name, restype, *argtypes):
    fn = getattr(lib, name, None)  # absent from the 32-bit DLL
    if fn is not None:
        fn.restype = restype
        fn.argtypes = argtypes
    elif not ONLY_PROCEDURES:
        _missing.append(name)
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
saturation_temperature = _declare("hydrix_saturation_temperature", c_int32, _D,
                                  ctypes.POINTER(_D), ctypes.POINTER(_D))
saturation_temperature_array = _declare("hydrix_saturation_temperature_array", c_size_t,
                                        c_size_t, _ARRAY, _ARRAY, _ARRAY, _ARRAY)
state_at_ph = _declare("hydrix_state_at_ph", c_int32, _D, _D, c_int32, ctypes.POINTER(PhState))
state_at_ph_array = _declare("hydrix_state_at_ph_array", c_size_t, c_size_t, _ARRAY, _ARRAY,
                             c_int32, _ARRAY, _ARRAY)
check_range = _declare("hydrix_check_range", c_int32, c_int32, _D, _D, _D,
                       ctypes.POINTER(RangeCheck))
check_range_array = _declare("hydrix_check_range_array", c_size_t, c_int32, c_size_t, _ARRAY,
                             _ARRAY, _ARRAY, _ARRAY, _ARRAY)
range_reason_array = _declare("hydrix_range_reason_array", c_size_t, c_int32, c_size_t, _ARRAY,
                              _ARRAY, _ARRAY, _ARRAY, _ARRAY)


def _version_of_library():
    try:
        return version().decode("ascii", "replace") if version is not None else None
    except Exception:
        return None


_release = _version_of_library()
if version is not None and not re.fullmatch(r"[0-9]+\.[0-9]+\.[0-9]+", _release or ""):
    raise LibraryError(f"{PATH}: hydrix_version() gives {_release!r}, not a release number "
                       "MAJOR.MINOR.PATCH: not a hydrix library this package can use")
if _missing:
    # A library that has the procedures but not every hydrix_ function the
    # package calls: an older release, or a build of other sources.
    raise LibraryError(
        f"{PATH}{f' (release {_release})' if _release else ''} lacks "
        f"{', '.join(_missing)}, which this hydrix package calls: the library is older than the "
        "package or not built from the same sources (set HYDRIX_LIBRARY to a matching "
        f"{FILE})")
