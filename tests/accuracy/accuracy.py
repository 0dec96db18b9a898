#!/usr/bin/python3
"""Accuracy of every hydrix output against the exact value of its equations.

For a dense grid over the range of each formulation, every output of the
fifteen procedures, of the whole-state calls and of the array calls is
compared with its exact value (tests/accuracy/exact.py, mpmath). The error of
an output is |computed - exact| in ulps of the exact value; per call and
output the table gives the worst error and its 99.9th percentile. The array
calls are also compared with the scalar calls they stand for: the share of
bit-identical elements and the largest difference in ulps. The inputs of the
worst state are printed beside each row (tc; p; p, tc; wtpct, tc; wtpct, p, tc).

    /usr/bin/python3 tests/accuracy/accuracy.py --library .../libhydrix.so [--quick]
        [--jobs N] [--write BASELINE] [--check BASELINE]

--check fails when an output's worst error or 99.9th percentile exceeds the
baseline's, or an array element lies more than 1 ulp from its scalar call.
--write records the figures of this run.

The grids are built from exact values rounded once to double (fractions and
60-digit mpmath), never by numpy's or the C library's exp and log, whose
bits depend on the CPU they run on: every machine tests the same states.
"""
import argparse
import ctypes as C
import math
import multiprocessing
import os
import sys
from fractions import Fraction

import numpy as np

sys.path.insert(0, os.path.dirname(__file__))
import exact  # noqa: E402
from mpmath import mp, mpf  # noqa: E402

# --- grids: inputs as doubles, within the range of each formulation ---------


def psat_double(tc):
    return float(exact.psat(mpf(tc)))


def linspace(a, b, n):
    """n doubles from a to b in equal steps, each the double nearest its exact
    value (numpy's linspace rounds by its SIMD kernels, which differ by CPU)."""
    a, b = Fraction(a), Fraction(b)
    return [float(a + (b - a) * i / (n - 1)) for i in range(n)]


def geomspace(a, b, n):
    """n doubles from a to b in equal ratios, each the double nearest its
    exact value (evaluated at 60 digits; numpy's geomspace goes through the
    C library's or its own SIMD exp and log, whose bits differ by CPU)."""
    with mp.workdps(60):
        la, lb = mp.log(mpf(a)), mp.log(mpf(b))
        inner = [mp.exp(la + (lb - la) * i / (n - 1)) for i in range(1, n - 1)]
    # mpf -> exact Fraction -> float: Python rounds a Fraction to nearest.
    return [float(a)] + [float(Fraction(x.man_exp[0]) * Fraction(2) ** x.man_exp[1])
                         for x in inner] + [float(b)]


def grids(quick):
    """name -> list of input tuples (doubles)."""
    n = (lambda full, q: q) if quick else (lambda full, q: full)
    g = {}
    g["saturation"] = [(t,) for t in linspace(0.01, 374.15, n(20001, 2001))]
    g["saturation_pressure"] = [(p,) for p in geomspace(5e4, 1e8, n(20001, 1001))]
    g["saturation_line"] = [(p,) for p in geomspace(psat_double(0.0), psat_double(350.0),
                                                    n(20001, 1001))]
    states = []
    for tc in linspace(0.0, 350.0, n(151, 41)):
        lo = psat_double(tc)
        states += [(p, tc) for p in geomspace(lo, 1e8, n(151, 41))]
    g["liquid"] = states
    states = []
    L = [15.74373327, -34.17061978, 19.31380707]
    for tc in linspace(0.0, 800.0, n(161, 41)):
        th = (tc + 273.15) / 647.3
        hi = psat_double(tc) if tc <= 350.0 else min(22120000.0 * (L[0] + L[1] * th + L[2] * th * th), 1e8)
        states += [(p, tc) for p in geomspace(100.0, hi, n(141, 41))]
    g["steam"] = states
    # (p, h): the states of both grids away from their ends (on the
    # saturation line the state at h' is two-phase; at 0, 350 and 800 degC
    # and on the boundary L the root may round beyond the range), h the
    # exact enthalpy rounded once; the temperature beside them starts the
    # exact root.
    for region, enthalpy in (("liquid", exact.liquid_h), ("steam", exact.steam_h)):
        tcs = {s[1] for s in g[region]}
        ends = {min(tcs), max(tcs)}
        line = {}
        for pp, tc in g[region]:
            line.setdefault(tc, []).append(pp)
        edge = {(min(v) if region == "liquid" else max(v)) for v in line.values()}
        g["ph_" + region] = [(pp, float(enthalpy(mpf(pp), mpf(tc))), tc) for pp, tc in g[region]
                             if tc not in ends and pp not in edge]
    g["brine_vapour"] = [(w, tc) for w in linspace(0.0, 29.9, n(151, 41))
                         for tc in linspace(75.0, 325.0, n(151, 41))]
    states = []
    for tc in linspace(75.0, 325.0, n(31, 9)):
        lo = psat_double(tc)
        for p in geomspace(lo, 1e8, n(25, 9)):
            states += [(w, p, tc) for w in linspace(0.0, 29.9, n(31, 7))]
    g["brine_density"] = states
    return g


# --- exact values, in worker processes --------------------------------------


def split(x):
    """An mpf as a double and the double of what it misses."""
    if x is None:
        return (math.nan, math.nan)
    hi = float(x)
    return (hi, float(x - hi))


def exact_of(job):
    name, inputs = job
    m = [mpf(v) for v in inputs]
    if name == "saturation":
        (tc,) = m
        return {"psat": split(exact.psat(tc)), "dpsatdt": split(exact.dpsat(tc)),
                "sigma": split(exact.surface_tension(tc))}
    if name == "saturation_pressure":
        r = exact.saturation_temperature(m[0])
        return {"tsat": split(r[0] if r else None), "dtsatdp": split(r[1] if r else None)}
    if name == "saturation_line":
        t, dt = exact.saturation_root(m[0])
        return {"tc": split(t), "dtc_dp": split(dt)}
    if name == "liquid":
        return {k: split(v) for k, v in exact.liquid_state(*m).items()}
    if name == "steam":
        return {k: split(v) for k, v in exact.steam_state(*m).items()}
    if name in ("ph_liquid", "ph_steam"):
        return {k: split(v) for k, v in exact.ph_state(name == "ph_liquid", *m).items()}
    if name == "brine_vapour":
        return {"psat": split(exact.brine_psat(*m))}
    if name == "brine_density":
        return {"rho": split(exact.brine_rho(*m))}
    raise ValueError(name)


def exact_values(grid, jobs):
    out = {}
    with multiprocessing.Pool(jobs) as pool:
        for name, states in grid.items():
            rows = pool.map(exact_of, [(name, s) for s in states], chunksize=16)
            out[name] = {k: np.array([r[k] for r in rows]) for k in rows[0]}
    return out


# --- the library ------------------------------------------------------------

D = C.c_double
I32 = C.c_int32
P = C.POINTER(D)
FIELDS = ["rho", "drho_dp", "drho_dt", "h", "dh_dp", "dh_dt", "mu", "dmu_dp", "dmu_dt", "nu",
          "kappa"]


# hydrix_ph_state after phase, x and the quality's slopes.
PH_FIELDS = ["tc", "dtc_dp", "dtc_dh", "rho", "drho_dp", "drho_dh"]


class Properties(C.Structure):
    _fields_ = [(f, D) for f in FIELDS]


def library_values(lib, grid):
    """call name -> (formulation, {output: array}); NaN where refused."""
    nan = math.nan
    r = {}

    def scalar(fn, states, nout, deriv=None, status=False):
        res = np.full((len(states), nout), nan)
        for i, s in enumerate(states):
            outs = [D(nan) for _ in range(nout)]
            ins = [D(v) for v in s]
            ierr = I32(0)
            args = [C.byref(o) for o in outs]
            if deriv is not None:
                args.append(I32(deriv))
            args += [C.byref(v) for v in ins]
            if status:
                args.append(C.byref(ierr))
            fn(*args)
            if ierr.value == 0:
                res[i] = [o.value for o in outs]
        return res

    sat = grid["saturation"]
    v = scalar(lib.saprh2o, sat, 2, deriv=1)
    r["saprh2o"] = ("saturation", {"psat": v[:, 0], "dpsatdt": v[:, 1]})
    r["surftenh2o"] = ("saturation", {"sigma": scalar(lib.surftenh2o, sat, 1)[:, 0]})
    tc = np.array([s[0] for s in sat])
    ps, dps = np.full(len(tc), nan), np.full(len(tc), nan)
    st = np.zeros(len(tc), dtype=np.int32)
    lib.hydrix_procedure_array(1, len(tc), 1, (P * 1)(tc.ctypes.data_as(P)),
                               (P * 2)(ps.ctypes.data_as(P), dps.ctypes.data_as(P)),
                               st.ctypes.data_as(C.POINTER(I32)))
    r["saprh2o array"] = ("saturation", {"psat": ps, "dpsatdt": dps})

    sp = grid["saturation_pressure"]
    v = scalar(lib.sateh2o, [(s[0], 0.0) for s in sp], 2, status=True)
    r["sateh2o"] = ("saturation_pressure", {"tsat": v[:, 0], "dtsatdp": v[:, 1]})
    p = np.array([s[0] for s in sp])
    guess = np.zeros(len(p))
    ts, dts = np.full(len(p), nan), np.full(len(p), nan)
    st = np.zeros(len(p), dtype=np.int32)
    lib.hydrix_procedure_array(2, len(p), 0, (P * 2)(p.ctypes.data_as(P), guess.ctypes.data_as(P)),
                               (P * 2)(ts.ctypes.data_as(P), dts.ctypes.data_as(P)),
                               st.ctypes.data_as(C.POINTER(I32)))
    r["sateh2o array"] = ("saturation_pressure", {"tsat": ts, "dtsatdp": dts})

    sl = grid["saturation_line"]
    v = np.full((len(sl), 2), nan)
    t, dt = D(nan), D(nan)
    for i, (pp,) in enumerate(sl):
        if lib.hydrix_saturation_temperature(D(pp), C.byref(t), C.byref(dt)) == 0:
            v[i] = [t.value, dt.value]
    r["hydrix_saturation_temperature"] = ("saturation_line", {"tc": v[:, 0], "dtc_dp": v[:, 1]})
    p = np.array([s[0] for s in sl])
    ts, dts = np.full(len(p), nan), np.full(len(p), nan)
    st = np.zeros(len(p), dtype=np.int32)
    lib.hydrix_saturation_temperature_array(C.c_size_t(len(p)), p.ctypes.data_as(P),
                                            ts.ctypes.data_as(P), dts.ctypes.data_as(P),
                                            st.ctypes.data_as(C.POINTER(I32)))
    r["hydrix_saturation_temperature array"] = ("saturation_line", {"tc": ts, "dtc_dp": dts})

    for region, names in (("liquid", ("dylqh2o", "complqh2o", "enlqh2o", "vdilqh2o", "vkilqh2o")),
                          ("steam", ("dyvph2o", "compvph2o", "envph2o", "vdivph2o", "vkivph2o"))):
        states = grid[region]
        liquid = region == "liquid"
        dens, comp, enth, visc, kin = (getattr(lib, n) for n in names)
        v = scalar(dens, states, 3, deriv=1, status=liquid)
        r[names[0]] = (region, {"rho": v[:, 0], "drho_dp": v[:, 1], "drho_dt": v[:, 2]})
        r[names[1]] = (region, {"kappa": scalar(comp, states, 1, status=liquid)[:, 0]})
        v = scalar(enth, states, 3, deriv=1, status=liquid)
        r[names[2]] = (region, {"h": v[:, 0], "dh_dp": v[:, 1], "dh_dt": v[:, 2]})
        v = scalar(visc, states, 3, deriv=1)
        r[names[3]] = (region, {"mu": v[:, 0], "dmu_dp": v[:, 1], "dmu_dt": v[:, 2]})
        r[names[4]] = (region, {"nu": scalar(kin, states, 1, status=liquid)[:, 0]})

        one = getattr(lib, "hydrix_%s_state" % region)
        res = np.full((len(states), 11), nan)
        o = Properties()
        for i, (pp, tt) in enumerate(states):
            if one(D(pp), D(tt), I32(1), C.byref(o)) == 0:
                res[i] = [getattr(o, f) for f in FIELDS]
        r["hydrix_%s_state" % region] = (region, {f: res[:, j] for j, f in enumerate(FIELDS)})

        arr = getattr(lib, "hydrix_%s_state_array" % region)
        pa = np.array([s[0] for s in states])
        ta = np.array([s[1] for s in states])
        out = (Properties * len(states))()
        st = np.zeros(len(states), dtype=np.int32)
        arr(C.c_size_t(len(states)), pa.ctypes.data_as(P), ta.ctypes.data_as(P), I32(1), out,
            st.ctypes.data_as(C.POINTER(I32)))
        res = np.frombuffer(out, dtype=np.float64).reshape(len(states), 11).copy()
        res[st != 0] = nan
        r["hydrix_%s_state_array" % region] = (region, {f: res[:, j] for j, f in enumerate(FIELDS)})

    # The (p, h) state with its slopes; a state given back in another phase
    # than its sub-region's counts as refused.
    ph = C.create_string_buffer(80)
    for region, phase in (("liquid", 1), ("steam", 3)):
        states = grid["ph_" + region]
        res = np.full((len(states), len(PH_FIELDS)), nan)
        for i, s in enumerate(states):
            if lib.hydrix_state_at_ph(D(s[0]), D(s[1]), I32(1), ph) == 0:
                f = np.frombuffer(ph.raw, dtype=np.float64, count=9, offset=8)
                if np.frombuffer(ph.raw, dtype=np.int32, count=1)[0] == phase:
                    res[i] = f[3:]
        r["hydrix_state_at_ph " + region] = ("ph_" + region,
                                             {k: res[:, j] for j, k in enumerate(PH_FIELDS)})

    bv = grid["brine_vapour"]
    r["saprbrinehaas1976"] = ("brine_vapour", {"psat": np.array([
        _brine_psat(lib, w, t) for w, t in bv])})
    bd = grid["brine_density"]
    r["dylqbrinehaas1970"] = ("brine_density", {"rho": np.array([
        _brine_rho(lib, w, pp, t) for w, pp, t in bd])})
    return r


def _brine_psat(lib, w, tc):
    out = D(math.nan)
    lib.saprbrinehaas1976(C.byref(D(w)), C.byref(out), C.byref(D(tc)))
    return out.value


def _brine_rho(lib, w, p, tc):
    out, ierr = D(math.nan), I32(0)
    lib.dylqbrinehaas1970(C.byref(D(w)), C.byref(out), C.byref(D(p)), C.byref(D(tc)),
                          C.byref(ierr))
    return out.value if ierr.value == 0 else math.nan


# --- errors -----------------------------------------------------------------

ARRAYS = {"saprh2o array": ["saprh2o", "saprh2o", "surftenh2o"],
          "sateh2o array": ["sateh2o"],
          "hydrix_saturation_temperature array": ["hydrix_saturation_temperature"],
          "hydrix_liquid_state_array": ["hydrix_liquid_state"],
          "hydrix_steam_state_array": ["hydrix_steam_state"]}


def ulp_of(x):
    _, e = np.frexp(x)
    return np.ldexp(1.0, e - 53)


def ulp_errors(got, hi_lo):
    hi, lo = hi_lo[:, 0], hi_lo[:, 1]
    valid = np.isfinite(hi) & np.isfinite(got)
    err = np.full(len(got), np.nan)
    with np.errstate(divide="ignore", invalid="ignore"):
        zero = valid & (hi == 0)
        err[zero] = np.where(got[zero] == 0, 0.0, np.inf)
        nz = valid & (hi != 0)
        err[nz] = np.abs(((got[nz] - hi[nz]) - lo[nz]) / ulp_of(hi[nz]))
    return err, int(np.sum(np.isfinite(hi) & ~np.isfinite(got)))


def table(exacts, values, grid):
    rows = []
    for call, (region, outs) in values.items():
        for out, got in outs.items():
            err, missing = ulp_errors(got, exacts[region][out])
            seen = np.isfinite(err) | np.isinf(err)
            e = err[seen]
            where = grid[region][int(np.flatnonzero(seen)[np.argmax(e)])]
            rows.append((call, out, len(e), missing, float(np.max(e)),
                         float(np.percentile(e, 99.9)), where))
    return rows


def array_against_scalar(values):
    rows = []
    for arr, (scalar_calls) in ARRAYS.items():
        for out, got in values[arr][1].items():
            scalar = next(values[c][1][out] for c in scalar_calls if out in values[c][1])
            both = np.isfinite(got) & np.isfinite(scalar)
            same = np.sum(both & (got.view(np.int64) == scalar.view(np.int64)))
            with np.errstate(divide="ignore", invalid="ignore"):
                diff = np.abs(got[both] - scalar[both]) / ulp_of(scalar[both])
            diff = diff[np.isfinite(diff)]
            refusals = int(np.sum(np.isfinite(got) != np.isfinite(scalar)))
            rows.append((arr, out, int(np.sum(both)), float(same) / max(1, np.sum(both)),
                         float(np.max(diff)) if len(diff) else 0.0, refusals))
    return rows


def read_baseline(path, mode):
    base = {}
    with open(path) as f:
        for line in f:
            parts = line.split()
            if len(parts) == 5 and parts[0] == mode:
                base[(parts[1], parts[2])] = (float(parts[3]), float(parts[4]))
    return base


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--library", required=True)
    ap.add_argument("--quick", action="store_true")
    ap.add_argument("--jobs", type=int, default=min(6, os.cpu_count() or 1))
    ap.add_argument("--write")
    ap.add_argument("--check")
    a = ap.parse_args()
    mode = "quick" if a.quick else "full"

    lib = C.CDLL(os.path.abspath(a.library))
    grid = grids(a.quick)
    values = library_values(lib, grid)
    exacts = exact_values(grid, a.jobs)
    rows = table(exacts, values, grid)

    print(f"{'call':28} {'output':8} {'states':>7} {'worst':>9} {'99.9%':>8}  (ulps of the exact value; worst at)")
    for call, out, n, missing, worst, p999, where in rows:
        extra = f"  {missing} refused inside the grid" if missing else ""
        at = " ".join(f"{v:.6g}" for v in where)
        print(f"{call:28} {out:8} {n:7d} {worst:9.2f} {p999:8.2f}  ({at}){extra}")
    print()
    print(f"{'array call':28} {'output':8} {'states':>7} {'identical':>9} {'max ulps':>8}  (against the scalar call)")
    failures = []
    for arr, out, n, same, worst, refusals in array_against_scalar(values):
        print(f"{arr:28} {out:8} {n:7d} {100 * same:8.3f}% {worst:8.2f}")
        if worst > 1.0:
            failures.append(f"{arr} {out}: {worst:.2f} ulps from the scalar call")
        if refusals:
            failures.append(f"{arr} {out}: {refusals} elements refused differently")

    if a.write:
        keep = []
        if os.path.exists(a.write):
            with open(a.write) as f:
                keep = [ln for ln in f if ln.split()[:1] != [mode] and not ln.startswith("#")]
        with open(a.write, "w") as f:
            f.write("# mode call output worst_ulps p99.9_ulps, by tests/accuracy/accuracy.py\n")
            f.writelines(keep)
            for call, out, n, missing, worst, p999, _ in rows:
                f.write(f"{mode} {call.replace(' ', '_')} {out} {worst:.3f} {p999:.3f}\n")
    if a.check:
        base = read_baseline(a.check, mode)
        for call, out, n, missing, worst, p999, _ in rows:
            key = (call.replace(" ", "_"), out)
            if key not in base:
                failures.append(f"{call} {out}: not in {a.check}")
                continue
            bw, bp = base[key]
            # The baseline holds three decimals: compare at that resolution.
            if round(worst, 3) > bw or round(p999, 3) > bp:
                failures.append(f"{call} {out}: worst {worst:.2f} (baseline {bw:.2f}), "
                                f"99.9% {p999:.2f} (baseline {bp:.2f})")
            if missing:
                failures.append(f"{call} {out}: {missing} states refused inside the range")
    for f in failures:
        print("FAIL", f)
    return 1 if failures else 0


# --- the table of docs/dev/accuracy.md --------------------------------------
#
#     accuracy.py --doc PAGE [--baseline FILE] [--doc-check]
#
# writes the figures of the baseline's full grids into PAGE, between the two
# marker lines, beside the hand-written "why" of each row (kept by call and
# output); --doc-check fails instead when PAGE is not what it would write, or
# a row of more than WHY_NEEDED ulps has no why. A whole-state or array output
# gets a row of its own only where its figures differ from the procedure's.

DOC_BEGIN = ("<!-- accuracy table: written by tests/accuracy/accuracy.py --doc from the full "
             "grids of tests/accuracy/baseline.txt; edit only the why column -->")
DOC_END = "<!-- end of the accuracy table -->"
WHY_NEEDED = 100.0
STATE_FIELDS = {
    "hydrix_liquid_state": {"rho": "dylqh2o", "drho_dp": "dylqh2o", "drho_dt": "dylqh2o",
                            "h": "enlqh2o", "dh_dp": "enlqh2o", "dh_dt": "enlqh2o",
                            "mu": "vdilqh2o", "dmu_dp": "vdilqh2o", "dmu_dt": "vdilqh2o",
                            "nu": "vkilqh2o", "kappa": "complqh2o"},
    "hydrix_steam_state": {"rho": "dyvph2o", "drho_dp": "dyvph2o", "drho_dt": "dyvph2o",
                           "h": "envph2o", "dh_dp": "envph2o", "dh_dt": "envph2o",
                           "mu": "vdivph2o", "dmu_dp": "vdivph2o", "dmu_dt": "vdivph2o",
                           "nu": "vkivph2o", "kappa": "compvph2o"},
}


def procedure_of(call, out):
    """The call whose output a whole-state or array field is (the call itself otherwise)."""
    scalar = call[:-len("_array")] if call.endswith("_array") else call
    return STATE_FIELDS.get(scalar, {}).get(out, scalar)


def ulps_text(x):
    return f"{x:,.0f}" if x >= 100 else f"{x:.2f}"


def doc_rows(base):
    rows = []
    for (call, out), figures in base.items():
        own = procedure_of(call, out)
        if own == call or base.get((own, out)) != figures:
            rows.append((call, out) + figures)
    return rows


def doc_text(page_text, base):
    """page_text with its table rewritten from base; the rows of more than
    WHY_NEEDED ulps that have no why."""
    lines = page_text.split("\n")
    begin, end = lines.index(DOC_BEGIN), lines.index(DOC_END)
    whys = {}
    for line in lines[begin + 1:end]:
        cells = [c.strip() for c in line.strip().strip("|").split("|")]
        if len(cells) == 5 and cells[0].startswith("`"):
            whys[(cells[0].strip("`"), cells[1].strip("`"))] = cells[4]
    table = ["| call | output | worst, ulps | 99.9 %, ulps | why |", "|---|---|---:|---:|---|"]
    unexplained = []
    for call, out, worst, p999 in doc_rows(base):
        why = whys.get((call, out), "")
        if worst > WHY_NEEDED and not why:
            unexplained.append(f"{call} {out}")
        table.append(f"| `{call}` | `{out}` | {ulps_text(worst)} | {ulps_text(p999)} | {why} |")
    return "\n".join(lines[:begin + 1] + table + lines[end:]), unexplained


def doc_main(argv):
    ap = argparse.ArgumentParser()
    ap.add_argument("--doc", required=True)
    ap.add_argument("--baseline", default=os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                                       "baseline.txt"))
    ap.add_argument("--doc-check", action="store_true")
    a = ap.parse_args(argv)
    with open(a.doc, encoding="utf-8") as f:
        old = f.read()
    new, unexplained = doc_text(old, read_baseline(a.baseline, "full"))
    for row in unexplained:
        print(f"FAIL {a.doc}: {row} lies above {WHY_NEEDED:g} ulps and has no why")
    if a.doc_check:
        if new != old:
            import difflib
            sys.stdout.writelines(difflib.unified_diff(
                old.splitlines(True), new.splitlines(True), a.doc, "written from " + a.baseline))
            print(f"FAIL {a.doc} is not the table of {a.baseline}: "
                  f"/usr/bin/python3 tests/accuracy/accuracy.py --doc {a.doc}")
            return 1
    else:
        with open(a.doc, "w", encoding="utf-8") as f:
            f.write(new)
    return 1 if unexplained else 0


if __name__ == "__main__":
    sys.exit(doc_main(sys.argv[1:]) if "--doc" in sys.argv[1:] else main())
