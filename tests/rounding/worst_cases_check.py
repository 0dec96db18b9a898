#!/usr/bin/python3
"""Checks the hard-case search (worst_cases.cpp) against mpmath:

    worst_cases_check.py WORST_CASES

1. Ranges of 3000 consecutive doubles of each function's searched domain,
   about an argument whose result is a midpoint: every argument whose result lies within 2^-9 ulp of a rounding
   midpoint by mpmath at 400 bits (reference.py) must be reported, with the
   same distance, and none other, by both ways of the search (the segment
   search and the brute one for exp and 10^x).
2. The structured family of exp in hard_cases.txt, whose distances are
   known: every one of them within 2^-46 and |x| below 2^-40 must be found
   by a search of the binades 2^-56 .. 2^-40 at that distance.
Exits 1 on any difference.
"""
import os
import random
import subprocess
import sys

from mpmath import mp, mpf, exp as mexp, log as mlog

import reference

HERE = os.path.dirname(os.path.abspath(__file__))


def search(tool, args):
    out = subprocess.run([tool] + args + ["--threads", "2"], capture_output=True, text=True,
                         check=True).stdout
    found = {}
    for line in out.splitlines():
        name, x, d = line.split()
        found[int(x, 16)] = float(d)
    return found


def log2(d):
    mp.prec = 400
    v = float(mlog(d, 2))
    mp.prec = 53
    return v


INVERSE = {
    "exp": lambda y: mlog(y),
    "ten_to": lambda y: mlog(y, 10),
    "log": lambda y: mexp(y),
    "pow_5_17": lambda y: y ** (1 / mpf(5.0 / 17.0)),
    "pow_1_256": lambda y: y ** (1 / mpf(1.256)),
    "pow_minus_5_17": lambda y: y ** (1 / mpf(-5.0 / 17.0)),
}


def random_start(name, rng, count):
    """The first of count doubles about the argument whose result is a
    rounding midpoint next to a random argument of the searched domain."""
    while True:
        e = rng.randint(-30, -5)
        t = reference.double(((e + 1023) << 52) | rng.getrandbits(52))
        if name in ("exp", "ten_to"):
            x = -t if rng.getrandbits(1) else t
        else:
            x = 1.0 + t if rng.getrandbits(1) else 1.0 - t / 2
        mp.prec = 400
        y = reference.FUNCTIONS[name](mpf(x))
        ulp = mpf(2) ** (int(mp.floor(mlog(abs(y), 2))) - 52)
        target = (mp.floor(y / ulp) + mpf(0.5)) * ulp
        u = reference.bits(float(INVERSE[name](target))) - count // 2
        mp.prec = 53
        first, last = reference.double(u), reference.double(u + count - 1)
        same = (reference.bits(first) >> 52) == (reference.bits(last) >> 52)
        if same and abs(first) > 0:
            return u


def main():
    tool = sys.argv[1]
    rng = random.Random(25)
    bad = 0
    count = 3000
    for name in ("exp", "ten_to", "log", "pow_5_17", "pow_1_256", "pow_minus_5_17"):
        for trial in range(4):
            u0 = random_start(name, rng, count)
            want = {}
            for i in range(count):
                d = reference.ulps_from_midpoint(name, reference.double(u0 + i))
                if d <= 2.0**-9:
                    want[u0 + i] = log2(d)
            ways = [[]] + ([["--brute"]] if name in ("exp", "ten_to") else [])
            for way in ways:
                got = search(tool, [name, "--from", f"{u0:016x}", "--count", str(count), "--delta", "-9"] + way)
                same = set(got) == set(want) and all(abs(got[u] - want[u]) < 0.01 for u in want)
                bad += not same
                label = "brute" if way else ("segment" if name in ("exp", "ten_to") else "brute")
                print(f"{name:9s} {count} doubles from {u0:016x} ({label}): {len(want)} within 2^-9 by "
                      f"mpmath, {len(got)} found: {'same' if same else 'DIFFERENT'}", flush=True)
    # the structured family of exp
    known = {}
    with open(os.path.join(HERE, "hard_cases.txt")) as f:
        for line in f:
            p = line.split()
            if line.startswith("#") or p[0] != "exp" or p[3] == "-":
                continue
            x = reference.double(int(p[1], 16))
            if float(p[3]) <= -46.0 and abs(x) < 2.0**-40:
                known[int(p[1], 16)] = float(p[3])
    got = search(tool, ["exp", "--binades", "-56", "-40", "--delta", "-45.9"])
    missing = [u for u in known if u not in got or abs(got[u] - known[u]) > 0.06]
    bad += len(missing)
    print(f"exp over 2^-56 .. 2^-40: {len(known)} cases of hard_cases.txt within 2^-46, "
          f"{len(known) - len(missing)} found at their distance; {len(got)} found in all")
    for u in missing:
        print(f"    missing {u:016x} ({known[u]})")
    sys.exit(1 if bad else 0)


if __name__ == "__main__":
    main()
