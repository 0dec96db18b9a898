#!/usr/bin/python3
"""Random arguments of the library's correctly rounded functions against
mpmath: every result must be the double nearest the exact value.

    check_rounding.py DRIVER [--count N] [--seed S] [--jobs J] [--only NAME]

DRIVER is the rounding_driver program (it reads "name hexbits" lines and
writes the result's bits; "name.accurate" takes the accurate path for every
argument, "exp.small" the short exp for small arguments (".fused": in its
fused form), "name.plain" and
"name.fused" the quick path with two roundings
per multiply-add or with fused ones; the fused rows are skipped, and say so,
on a processor without FMA). For each function and range, N arguments (default
2000) are drawn by Python's Mersenne twister and built from integers (a
binary exponent and 52 mantissa bits, or a uniform grid point), so that no
floating-point library takes part in choosing them. Prints, per range, the
count and the misrounded results; exits 1 on any.
"""
import argparse
import multiprocessing
import random
import subprocess
import sys

import reference

# name, range label, kind, parameters. "bits": binary exponent uniform in
# [lo, hi], mantissa random, sign as given; "uniform": lo + (hi - lo) t for t
# of 2^-53 steps, rounded once.
RANGES = [
    ("exp", "[-708.3, 709.7]", "uniform", (-708.3, 709.7)),
    ("exp.accurate", "[-708.3, 709.7]", "uniform", (-708.3, 709.7)),
    ("exp.accurate", "+-[2^-54, 2^-1]", "bits", (-54, -1, 0)),
    ("exp", "[-2, 2] (the formulations' arguments)", "uniform", (-2.0, 2.0)),
    ("exp", "+-[2^-54, 2^-1]", "bits", (-54, -1, 0)),
    ("exp", "subnormal results [-745.1, -708.3]", "uniform", (-745.1, -708.3)),
    ("exp", "next to overflow [709.7, 709.78]", "uniform", (709.7, 709.78)),
    ("exp.small", "[-0.8, 0.8] (its short path and past it)", "uniform", (-0.8, 0.8)),
    ("exp.small", "+-[2^-54, 2^-1]", "bits", (-54, -1, 0)),
    ("exp.small.fused", "[-0.8, 0.8] (its short path and past it)", "uniform", (-0.8, 0.8)),
    ("exp.small.fused", "+-[2^-54, 2^-1]", "bits", (-54, -1, 0)),
    ("log", "all positive normal doubles", "bits", (-1022, 1023, 1)),
    ("log", "subnormals", "subnormal", ()),
    ("log", "[0.5, 2)", "bits", (-1, 0, 1)),
    ("log", "1 + [2^-53, 2^-7]", "near_one", (1,)),
    ("log", "1 - [2^-54, 2^-8]", "near_one", (-1,)),
    ("log", "[1e3, 1e8] (pressures)", "uniform", (1e3, 1e8)),
    ("log.accurate", "all positive normal doubles", "bits", (-1022, 1023, 1)),
    ("log.accurate", "1 + [2^-53, 2^-7]", "near_one", (1,)),
    ("log.accurate", "1 - [2^-54, 2^-8]", "near_one", (-1,)),
    ("ten_to", "[-323.6, 308.25]", "uniform", (-323.6, 308.25)),
    ("ten_to", "[0.3, 2] (liquid viscosity)", "uniform", (0.3, 2.0)),
    ("ten_to", "+-[2^-60, 2^-1]", "bits", (-60, -1, 0)),
    ("ten_to.accurate", "[-323.6, 308.25]", "uniform", (-323.6, 308.25)),
    ("ten_to.accurate", "[0.3, 2] (liquid viscosity)", "uniform", (0.3, 2.0)),
    ("pow_5_17", "[2^-4, 2) (the table's binades)", "bits", (-4, 0, 1)),
    ("pow_5_17", "[0.15, 1.95] (sub-region 1)", "uniform", (0.15, 1.95)),
    ("pow_5_17", "all positive normal doubles", "bits", (-1022, 1023, 1)),
    ("pow_5_17.general", "[0.15, 1.95]", "uniform", (0.15, 1.95)),
    ("pow_5_17.accurate", "[0.15, 1.95]", "uniform", (0.15, 1.95)),
    ("pow_5_17.accurate", "all positive normal doubles", "bits", (-1022, 1023, 1)),
    ("pow_1_256", "[2^-8, 1) (the table's binades)", "bits", (-8, -1, 1)),
    ("pow_1_256", "[1e-3, 0.58] (surface tension)", "uniform", (1e-3, 0.58)),
    ("pow_1_256", "all positive normal doubles", "bits", (-1022, 1023, 1)),
    ("pow_1_256.general", "[1e-3, 0.58]", "uniform", (1e-3, 0.58)),
    ("pow_1_256.accurate", "[1e-3, 0.58]", "uniform", (1e-3, 0.58)),
    ("pow_1_256.accurate", "all positive normal doubles", "bits", (-1022, 1023, 1)),
    # both forms of the quick paths, whichever the processor would take
    ("log.plain", "all positive normal doubles", "bits", (-1022, 1023, 1)),
    ("log.plain", "[1e3, 1e8] (pressures)", "uniform", (1e3, 1e8)),
    ("log.fused", "all positive normal doubles", "bits", (-1022, 1023, 1)),
    ("log.fused", "[1e3, 1e8] (pressures)", "uniform", (1e3, 1e8)),
    ("log.fused", "1 + [2^-53, 2^-7]", "near_one", (1,)),
    ("ten_to.plain", "[-323.6, 308.25]", "uniform", (-323.6, 308.25)),
    ("ten_to.plain", "[0.3, 2] (liquid viscosity)", "uniform", (0.3, 2.0)),
    ("ten_to.fused", "[-323.6, 308.25]", "uniform", (-323.6, 308.25)),
    ("ten_to.fused", "[0.3, 2] (liquid viscosity)", "uniform", (0.3, 2.0)),
    ("ten_to.fused", "+-[2^-60, 2^-1]", "bits", (-60, -1, 0)),
    ("exp.fused", "[-708.3, 709.7]", "uniform", (-708.3, 709.7)),
    ("exp.fused", "[-2, 2] (the formulations' arguments)", "uniform", (-2.0, 2.0)),
    ("pow_5_17.plain", "[0.15, 1.95] (sub-region 1)", "uniform", (0.15, 1.95)),
    ("pow_5_17.fused", "[0.15, 1.95] (sub-region 1)", "uniform", (0.15, 1.95)),
    ("pow_5_17.fused", "[2^-4, 2) (the table's binades)", "bits", (-4, 0, 1)),
    ("pow_1_256.plain", "[1e-3, 0.58] (surface tension)", "uniform", (1e-3, 0.58)),
    ("pow_1_256.fused", "[1e-3, 0.58] (surface tension)", "uniform", (1e-3, 0.58)),
    ("pow_1_256.fused", "[2^-8, 1) (the table's binades)", "bits", (-8, -1, 1)),
    # Z^(-5/17), the array lanes' power
    ("pow_minus_5_17", "[0.15, 1.95] (sub-region 1)", "uniform", (0.15, 1.95)),
    ("pow_minus_5_17", "all positive normal doubles", "bits", (-1022, 1023, 1)),
    ("pow_minus_5_17", "1 - [2^-54, 2^-8]", "near_one", (-1,)),
    ("pow_minus_5_17", "1 + [2^-53, 2^-7]", "near_one", (1,)),
    ("pow_minus_5_17.accurate", "[0.15, 1.95]", "uniform", (0.15, 1.95)),
]


def draw(kind, params, rng):
    if kind == "uniform":
        lo, hi = params
        return lo + (hi - lo) * (rng.getrandbits(53) / 2.0**53)
    if kind == "bits":
        lo, hi, positive = params
        e = rng.randint(lo, hi)
        m = rng.getrandbits(52)
        u = ((e + 1023) << 52) | m
        if not positive and rng.getrandbits(1):
            u |= 1 << 63
        return reference.double(u)
    if kind == "subnormal":
        return reference.double(rng.randint(1, (1 << 52) - 1))
    if kind == "near_one":
        (side,) = params
        # 1 +- d, d with a random exponent and mantissa, rounded once
        e = rng.randint(-53, -8) if side > 0 else rng.randint(-54, -9)
        d = reference.double(((e + 1023) << 52) | rng.getrandbits(52))
        return 1.0 + d if side > 0 else 1.0 - d
    raise ValueError(kind)


def check_chunk(args):
    name, xs, want = args
    function = name.split(".")[0]  # "exp.accurate" is exp by its accurate path
    bad = []
    for x, got in zip(xs, want):
        ref = reference.nearest(function, x)
        if ref != got:
            bad.append((x, got, ref))
    return bad


def run(driver, name, xs):
    """The driver's results, or None for a fused form the processor lacks."""
    text = "".join(f"{name} {reference.bits(x):016x}\n" for x in xs)
    done = subprocess.run([driver], input=text, capture_output=True, text=True)
    if done.returncode == 77:
        return None
    done.check_returncode()
    return [int(line, 16) for line in done.stdout.split()]


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("driver")
    ap.add_argument("--count", type=int, default=2000)
    ap.add_argument("--seed", type=int, default=2027)
    ap.add_argument("--jobs", type=int, default=1)
    ap.add_argument("--only")
    a = ap.parse_args()
    failures = 0
    pool = multiprocessing.Pool(a.jobs) if a.jobs > 1 else None
    for index, (name, label, kind, params) in enumerate(RANGES):
        if a.only and name != a.only:
            continue
        rng = random.Random(a.seed * 1000 + index)
        bad = []
        done = 0
        while done < a.count:  # in batches, so that 10^7 arguments fit in memory
            n = min(200000, a.count - done)
            xs = [draw(kind, params, rng) for _ in range(n)]
            got = run(a.driver, name, xs)
            if got is None:
                break
            step = 5000
            chunks = [(name, xs[i:i + step], got[i:i + step]) for i in range(0, len(xs), step)]
            bad += [b for part in (pool.map(check_chunk, chunks) if pool else
                                   map(check_chunk, chunks)) for b in part]
            done += n
        if done < a.count:
            print(f"{name:18s} {label:38s} skipped: no FMA on this processor", flush=True)
            continue
        failures += len(bad)
        print(f"{name:18s} {label:38s} {done:9d} arguments, {len(bad)} misrounded", flush=True)
        for x, g, r in bad[:5]:
            print(f"    {name}({x!r} = {reference.bits(x):016x}): got {g:016x}, nearest {r:016x}")
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
