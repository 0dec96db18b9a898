#!/usr/bin/env python3
"""Mutation check of the formula coefficients.

Every floating-point literal in the initialiser of a named constexpr constant
or constexpr table of the formula files is changed, one at a time, in three
ways:
  (a) its leading digit (d -> d+1, 9 -> 8; a zero becomes one),
  (b) by a factor of ten (one more power of ten),
  (c) its last given digit, the last non-zero digit of the mantissa
      (d -> d+1, 9 -> 8; skipped where it is also the leading digit).
The library is rebuilt with that one change and the fast native unit tests
(the tests beside the code, the reference tables included) are run. A mutant
is caught when a test fails or the build fails. For every survivor a probe
evaluates all procedures over dense grids of their ranges and reports the
largest relative change of any output against the unchanged library.

Each worker owns a copy of the source tree and a build tree; a mutant
rebuilds only what depends on its file. Results are kept in
OUT/results.json, keyed by the mutant and by the contents of the formula
file and of the tests, so a rerun only does what changed (--fresh redoes the
selected mutants).
"""

import argparse
import array
import hashlib
import json
import math
import os
import queue
import re
import shutil
import subprocess
import sys
import threading
import time

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
# The formula files: every source and header of these folders but the tests.
FORMULA_FOLDERS = ["src/ifc67", "src/saturation", "src/liquid", "src/steam", "src/brine"]


def formula_files(root):
    files = []
    for folder in FORMULA_FOLDERS:
        for name in sorted(os.listdir(os.path.join(root, folder))):
            if name.endswith((".cpp", ".h")) and not name.endswith("_test.cpp"):
                files.append(f"{folder}/{name}")
    return files


# The fast native unit tests: every test binary beside the code, that is
# every executable src/<folder>/<name>_test of the build (found in the build
# tree, so that tests added later are run too).
TEST_BINARY = re.compile(r"^(src/[^/]+)/(\w+_test): \w*EXECUTABLE")


def test_targets(build):
    r = run(["ninja", "-C", build, "-t", "targets", "all"])
    found = []
    for line in r.stdout.decode().splitlines():
        m = TEST_BINARY.match(line)
        if m:
            found.append((m.group(1), m.group(2)))
    return sorted(set(found))
# Whatever the tests read, and this check itself: a change here invalidates
# the kept results.
TEST_INPUTS = [
    "tests/mutation",
    "tests/data",
    "tests/support",
    "tests/abi/reference_eval.c",
    "tests/abi/reference_eval.h",
    "src",
]

FLOAT = re.compile(
    r"(?<![\w.])((?:\d+\.\d*|\.\d+)(?:[eE][+-]?\d+)?|\d+[eE][+-]?\d+)(?![\w.])")
DECL = re.compile(r"\bconstexpr\b([^;{}()=]*?)\b(\w+)\s*(\[[^\]]*\])?\s*=")


def blank_comments(text):
    """The text with // and /* */ comments replaced by spaces (offsets kept)."""
    out = list(text)
    i = 0
    n = len(text)
    while i < n:
        if text.startswith("//", i):
            j = text.find("\n", i)
            j = n if j < 0 else j
            for k in range(i, j):
                out[k] = " "
            i = j
        elif text.startswith("/*", i):
            j = text.find("*/", i + 2)
            j = n if j < 0 else j + 2
            for k in range(i, j):
                if out[k] != "\n":
                    out[k] = " "
            i = j
        else:
            i += 1
    return "".join(out)


def initialiser_end(code, start):
    """Offset of the ';' that ends the initialiser beginning at `start`."""
    depth = 0
    for i in range(start, len(code)):
        c = code[i]
        if c in "({[":
            depth += 1
        elif c in ")}]":
            depth -= 1
        elif c == ";" and depth == 0:
            return i
    return len(code)


def split_literal(lit):
    m = re.match(r"^([0-9.]+)([eE][+-]?\d+)?$", lit)
    return m.group(1), m.group(2) or ""


def bump(d):
    return "8" if d == "9" else str(int(d) + 1)


def leading_digit(lit):
    mant, exp = split_literal(lit)
    for i, c in enumerate(mant):
        if c.isdigit() and c != "0":
            return mant[:i] + bump(c) + mant[i + 1:] + exp
    i = next(i for i, c in enumerate(mant) if c.isdigit())
    return mant[:i] + "1" + mant[i + 1:] + exp  # zero: becomes one


def factor_ten(lit):
    mant, exp = split_literal(lit)
    if float(lit) == 0.0:
        return None
    e = int(exp[1:]) + 1 if exp else 1
    return f"{mant}e{e}"


def last_digit(lit):
    mant, exp = split_literal(lit)
    nz = [i for i, c in enumerate(mant) if c.isdigit() and c != "0"]
    if len(nz) < 2:
        return None  # the last given digit is the leading one: same as (a)
    i = nz[-1]
    return mant[:i] + bump(mant[i]) + mant[i + 1:] + exp


KINDS = [("a", leading_digit), ("b", factor_ten), ("c", last_digit)]

# Constants no test can see, by folder and name, with the reason: a mutant of
# one of these that survives is reported as equivalent, not as a gap.
EQUIVALENT = {
    ("src/saturation", "iterate_min"):
        "the lower bound of the iterate window is never reached: psat is increasing and, but "
        "for 0.2 K below the critical point, convex, so Newton's iterates do not go below the "
        "smaller of the start (75.8 °C or more from the estimate, 1 °C or more from a host) and "
        "the root; over every accepted pressure and starts from 1 to 5000 °C the lowest "
        "iterate is 81.3 °C",
    ("src/liquid", "theta_0"):
        "the point about which the enthalpy's temperature polynomial is summed: any point gives "
        "the same polynomial, and the outputs move by rounding alone (at most 1.1e-10 of h where "
        "h is near 0 at 0 °C: 1.2e-10 J/kg of 1.1 J/kg)",
    ("src/brine", "expm1_zmin"):
        "the lower end of the short expm1 of the brine vapour pressure: past it the equation is "
        "evaluated as it stands, the same function to rounding, and over the correlation's range "
        "z stays above -0.036",
}


def find_mutants(root):
    mutants = []
    for rel in formula_files(root):
        text = open(os.path.join(root, rel)).read()
        code = blank_comments(text)
        for m in DECL.finditer(code):
            typ, name, table = m.group(1), m.group(2), m.group(3)
            if "double" not in typ and not table:
                continue
            end = initialiser_end(code, m.end())
            for lit in FLOAT.finditer(code, m.end(), end):
                line = text.count("\n", 0, lit.start()) + 1
                for kind, fn in KINDS:
                    new = fn(lit.group(1))
                    if new is None:
                        continue
                    mutants.append({
                        "file": rel,
                        "line": line,
                        "name": name + ("[]" if table else ""),
                        "offset": lit.start(),
                        "literal": lit.group(1),
                        "kind": kind,
                        "replacement": new,
                    })
    return mutants


# Coefficients of each formulation that the finder must see in its folder, by
# the name of their constant or table: a rewrite of a formula file that hides
# them from it (another declaration syntax, say) fails the check below.
MUST_FIND = {
    "src/ifc67": "T0 Tc pc vc pcvc",
    "src/saturation":
        "k1 k2 k3 k4 k5 k6 k7 k8 k9 pmin pmax est_num est_const tol "
        "sigma0 sigma_exp sigma_lin",
    "src/liquid":
        "a1 a2 a3 a4 a5 a6 a7 a8 a9 a10 a11 a12 A0 A1 A3 A4 A5 A6 A7 A8 A9 A10 "
        "A11 A12 A13 A14 A15 A16 A17 A18 A19 A20 A21 A22 mu_a mu_b mu_c mu_d mu_e",
    "src/steam":
        "b I1 L0 L1 L2 Bz[] bx[] B9[] B0 B01 B03 B04 B05 mu_0 mu_t mu_rho mu_rhot "
        "tc_branch mu_poly[]",
    "src/brine":
        "wtpct_max molar_mass_kg vc molar_mass_g tc_min tc_max molality_max a2 a3 a4 b2 b3 b4 b5 b6 "
        "b[] c[]",
}


def check_finder(root):
    """Every formula file yields mutants, among them every name of MUST_FIND,
    and each mutant's literal sits where the finder says."""
    mutants = find_mutants(root)
    ok = True
    for rel, names in MUST_FIND.items():
        found = {m["name"] for m in mutants if os.path.dirname(m["file"]) == rel}
        missing = [n for n in names.split() if n not in found]
        if missing:
            print(f"{rel}: no mutants for {' '.join(missing)}")
            ok = False
    for m in mutants:
        text = open(os.path.join(root, m["file"])).read()
        if text[m["offset"]:m["offset"] + len(m["literal"])] != m["literal"]:
            print(f"{m['file']}:{m['line']}: literal {m['literal']} not at its offset")
            ok = False
        if float(m["replacement"]) == float(m["literal"]):
            print(f"{m['file']}:{m['line']}: {m['literal']} -> {m['replacement']} changes nothing")
            ok = False
    files = sorted({m["file"] for m in mutants})
    print(f"{len(mutants)} mutants in {', '.join(files)}" + ("" if ok else ": FAILED"))
    return 0 if ok else 1


def digest_paths(root, paths):
    formula = {os.path.join(root, f) for f in formula_files(root)}
    h = hashlib.sha1()
    for p in paths:
        full = os.path.join(root, p)
        files = []
        if os.path.isdir(full):
            for d, _, names in os.walk(full):
                files += [os.path.join(d, n) for n in names]
        else:
            files.append(full)
        for f in sorted(files):
            if f in formula:
                continue  # the formula files count in each mutant's own key
            h.update(f.encode())
            h.update(open(f, "rb").read())
    return h.hexdigest()


def key_of(m, file_digest, tests_digest):
    return "|".join([m["file"], str(m["offset"]), m["literal"], m["replacement"],
                     file_digest[m["file"]], tests_digest])


def run(cmd, cwd=None, timeout=600):
    return subprocess.run(cmd, cwd=cwd, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                          timeout=timeout)


class Worker:
    def __init__(self, out, index, args):
        self.src = os.path.join(out, f"w{index}", "src")
        self.build = os.path.join(out, f"w{index}", "build")
        self.probe = os.path.join(out, f"w{index}", "probe")
        self.args = args

    def prepare(self):
        # A copy of the working tree (without build folders and history).
        if os.path.isdir(self.src):
            shutil.rmtree(self.src)
        # Fresh modification times (no copy2): a build tree left from an
        # earlier run must not take its objects of a mutated file for current.
        out = os.path.abspath(self.args.out)

        def ignore(folder, names):
            top = os.path.abspath(folder) == ROOT
            return [n for n in names if n in (".git", "__pycache__") or
                    (top and (n.startswith("build") or n == "out")) or
                    os.path.abspath(os.path.join(folder, n)) == out]

        shutil.copytree(ROOT, self.src, symlinks=True, copy_function=shutil.copy, ignore=ignore)
        r = run(["cmake", "-S", self.src, "-B", self.build, "-G", "Ninja",
                 "-DCMAKE_BUILD_TYPE=Release", "-DHYDRIX_WERROR=OFF"])
        if r.returncode != 0:
            raise RuntimeError("configure failed:\n" + r.stdout.decode())
        self.tests = test_targets(self.build)
        if not self.tests:
            raise RuntimeError("no unit tests in the build tree")
        ok, log = self.build_and_test()
        if not ok:
            raise RuntimeError("the unchanged tree fails:\n" + log)
        lib = os.path.join(self.build, "src", "boundary")
        r = run(["g++", "-std=c++17", "-O2", "-o", self.probe,
                 os.path.join(self.src, "tests", "mutation", "probe.cpp"),
                 "-I", os.path.join(self.src, "tests", "reliability"),
                 "-I", os.path.join(self.src, "include"),
                 "-I", os.path.join(self.build, "include"),
                 "-L", lib, "-lhydrix", "-Wl,-rpath," + lib, "-ldl"])
        if r.returncode != 0:
            raise RuntimeError("probe build failed:\n" + r.stdout.decode())

    def build_and_test(self):
        targets = [t for _, t in self.tests]
        r = run(["cmake", "--build", self.build, "-j", "1", "--target"] + targets)
        if r.returncode != 0:
            return False, "build failed"
        for folder, t in self.tests:
            exe = os.path.join(self.build, folder, t)
            try:
                r = run([exe, "--gtest_brief=1"], cwd=self.build, timeout=120)
            except subprocess.TimeoutExpired:
                return False, t + " timed out"
            if r.returncode != 0:
                return False, t
        return True, ""

    def probe_outputs(self, states):
        r = subprocess.run([self.probe, "eval", states], stdout=subprocess.PIPE, timeout=600)
        a = array.array("d")
        a.frombytes(r.stdout)
        return a

    def try_mutant(self, m, states, baseline, domains):
        path = os.path.join(self.src, m["file"])
        original = open(path).read()
        lit, off = m["literal"], m["offset"]
        assert original[off:off + len(lit)] == lit, (m, original[off:off + 20])
        try:
            with open(path, "w") as f:
                f.write(original[:off] + m["replacement"] + original[off + len(lit):])
            ok, why = self.build_and_test()
            result = {"caught": not ok, "by": why}
            if ok:
                result.update(compare(baseline, self.probe_outputs(states), domains))
        finally:
            with open(path, "w") as f:
                f.write(original)
        return result


# Procedures and their output slots in the probe's order (the export table of
# tests/reliability/exports.h, which is the order of the table of the
# procedures), for naming where a survivor shows.
sys.path.insert(0, os.path.join(ROOT, "src", "boundary"))
from procedure_table import PROCEDURES  # noqa: E402

PROBE_ROWS = [p.name for p in PROCEDURES]


# Domain of each procedure's grid (Domain in tests/reliability/exports.h).
PROBE_DOMAIN = [0, 1, 0, 2, 2, 2, 2, 2, 3, 3, 3, 3, 3, 4, 5]
PROBE_INPUTS = {p.name: " ".join(a.name for a in p.args if a.kind == "in") for p in PROCEDURES}
OUTPUTS = {p.name: " ".join(a.name for a in p.args if a.kind == "out") for p in PROCEDURES}


def read_states(path):
    """The probe's grid states, one list of input triples per domain."""
    data = open(path, "rb").read()
    domains, pos = [], 0
    while pos < len(data):
        n = int.from_bytes(data[pos:pos + 8], "little", signed=True)
        a = array.array("d")
        a.frombytes(data[pos + 8:pos + 8 + n * 24])
        domains.append([tuple(a[3 * i:3 * i + 3]) for i in range(n)])
        pos += 8 + n * 24
    return domains


def locate(entry, slot, domains):
    """Procedure, output name and state of one probe entry."""
    for proc, d in zip(PROBE_ROWS, PROBE_DOMAIN):
        n = len(domains[d])
        if entry < n:
            state = domains[d][entry]
            names = PROBE_INPUTS.get(proc, "p tc").split()
            where = " ".join(f"{k}={v:.6g}" for k, v in zip(names, state))
            outs = OUTPUTS[proc].split()
            out = "status" if slot == 3 else (outs[slot] if slot < len(outs) else f"slot {slot}")
            return proc, out, where
        entry -= n
    return "?", "?", ""


def compare(base, mut, domains):
    """Largest relative change of any output, over all and per procedure and
    output; a status or a finite/non-finite change counts as infinite."""
    if len(base) != len(mut):
        return {"max_rel": math.inf, "where": "probe output length", "per_output": {}}
    per = {}
    for i in range(0, len(base), 4):
        for k in range(4):
            x, y = base[i + k], mut[i + k]
            if x == y or (math.isnan(x) and math.isnan(y)):
                continue
            if k == 3 or not (math.isfinite(x) and math.isfinite(y)) or x == 0.0:
                rel = math.inf
            else:
                rel = abs(y - x) / abs(x)
            proc, out, where = locate(i // 4, k, domains)
            name = f"{proc} {out}"
            if rel > per.get(name, (0.0, ""))[0]:
                per[name] = (rel, where)
    worst = max(per.items(), key=lambda kv: kv[1][0], default=("", (0.0, "")))
    return {"max_rel": worst[1][0], "where": f"{worst[0]} at {worst[1][1]}".strip(),
            "per_output": per}


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("-j", "--jobs", type=int, default=6, help="workers (default 6)")
    ap.add_argument("--out", default=os.path.join(ROOT, "build", "mutate"))
    ap.add_argument("--fresh", action="store_true", help="forget the kept results of the selected mutants")
    ap.add_argument("--list", action="store_true", help="list the mutants and stop")
    ap.add_argument("--check-finder", action="store_true",
                    help="check that the finder sees every coefficient, and stop")
    ap.add_argument("-v", "--verbose", action="store_true",
                    help="for each survivor, the largest change of every output")
    ap.add_argument("--only", default="", help="regex on file:name to restrict the run")
    args = ap.parse_args()
    args.out = os.path.abspath(args.out)

    if args.check_finder:
        return check_finder(ROOT)
    mutants = find_mutants(ROOT)
    if args.only:
        mutants = [m for m in mutants if re.search(args.only, f"{m['file']}:{m['name']}")]
    if args.list:
        for m in mutants:
            print(f"{m['file']}:{m['line']} {m['name']} ({m['kind']}) "
                  f"{m['literal']} -> {m['replacement']}")
        print(f"{len(mutants)} mutants")
        return 0

    os.makedirs(args.out, exist_ok=True)
    results_path = os.path.join(args.out, "results.json")
    kept = {}
    if os.path.exists(results_path):
        kept = json.load(open(results_path))
    file_digest = {f: hashlib.sha1(open(os.path.join(ROOT, f), "rb").read()).hexdigest()
                   for f in formula_files(ROOT)}
    tests_digest = digest_paths(ROOT, TEST_INPUTS)
    if args.fresh:  # forget the selected mutants only
        for m in mutants:
            kept.pop(key_of(m, file_digest, tests_digest), None)
    todo = [m for m in mutants if key_of(m, file_digest, tests_digest) not in kept]
    print(f"{len(mutants)} mutants, {len(mutants) - len(todo)} kept from an earlier run, "
          f"{len(todo)} to run on {args.jobs} workers", flush=True)

    states = os.path.join(args.out, "states.bin")
    baseline = None
    lock = threading.Lock()
    results = dict(kept)
    if todo:
        workers = [Worker(args.out, i, args) for i in range(min(args.jobs, len(todo)))]
        errors = []

        def prep(w):
            try:
                w.prepare()
            except Exception as e:  # reported below
                errors.append(str(e))

        threads = [threading.Thread(target=prep, args=(w,)) for w in workers]
        for t in threads:
            t.start()
        for t in threads:
            t.join()
        if errors:
            print(errors[0], file=sys.stderr)
            return 1
        r = run([workers[0].probe, "states", states])
        if r.returncode != 0:
            print("probe states failed", file=sys.stderr)
            return 1
        baseline = workers[0].probe_outputs(states)
        domains = read_states(states)

        q = queue.Queue()
        for m in todo:  # in file order: a worker's next mutant is mostly in the same file
            q.put(m)
        done = [0]
        start = time.time()

        def work(w):
            while True:
                try:
                    m = q.get_nowait()
                except queue.Empty:
                    return
                res = w.try_mutant(m, states, baseline, domains)
                with lock:
                    results[key_of(m, file_digest, tests_digest)] = dict(m, **res)
                    done[0] += 1
                    if done[0] % 20 == 0 or done[0] == len(todo):
                        json.dump(results, open(results_path, "w"), indent=1)
                        print(f"  {done[0]}/{len(todo)} in {time.time() - start:.0f} s",
                              flush=True)

        threads = [threading.Thread(target=work, args=(w,)) for w in workers]
        for t in threads:
            t.start()
        for t in threads:
            t.join()
        # Kept: the results of the mutants as they are now, nothing stale.
        now = {key_of(m, file_digest, tests_digest) for m in find_mutants(ROOT)}
        results = {k: v for k, v in results.items() if k in now or k not in kept}
        json.dump(results, open(results_path, "w"), indent=1)

    report = []
    current = [results[key_of(m, file_digest, tests_digest)] for m in mutants]
    def equivalent(r):
        return EQUIVALENT.get((os.path.dirname(r["file"]), r["name"]))

    summary = {k: [0, 0, 0] for k, _ in KINDS}
    for r in current:
        summary[r["kind"]][0 if r["caught"] else 2 if equivalent(r) else 1] += 1
    report.append("kind                      caught  survived  equivalent")
    labels = {"a": "(a) leading digit", "b": "(b) factor of ten", "c": "(c) last digit"}
    for k, _ in KINDS:
        report.append(f"{labels[k]:<24} {summary[k][0]:7d} {summary[k][1]:9d} "
                      f"{summary[k][2]:11d}")
    report.append("")
    for r in current:
        if not r["caught"] and equivalent(r):
            report.append(f"equivalent ({r['kind']}) {r['file']}:{r['line']} {r['name']} "
                          f"{r['literal']} -> {r['replacement']}: {equivalent(r)}")
    report.append("")
    report.append("survivors (largest relative change of any output over the grids):")
    for r in sorted((r for r in current if not r["caught"] and not equivalent(r)),
                    key=lambda r: -r.get("max_rel", 0.0)):
        report.append(f"  ({r['kind']}) {r['file']}:{r['line']} {r['name']} "
                      f"{r['literal']} -> {r['replacement']}: {r.get('max_rel', 0.0):.3g}"
                      f" ({r.get('where', '')})")
        if args.verbose:
            for name, (rel, where) in sorted(r.get("per_output", {}).items(),
                                             key=lambda kv: -kv[1][0]):
                report.append(f"      {name}: {rel:.3g} at {where}")
    report.append("")
    report.append("caught by a failed build: " +
                  str(sum(1 for r in current if r["caught"] and r["by"] == "build failed")))
    text = "\n".join(report)
    open(os.path.join(args.out, "report.txt"), "w").write(text + "\n")
    print(text)
    bad = [r for r in current if not r["caught"] and r["kind"] in "ab" and not equivalent(r)]
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())
