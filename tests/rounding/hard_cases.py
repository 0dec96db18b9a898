#!/usr/bin/python3
"""Writes hard_cases.txt, the arguments of the rounding tests that are hard
to round or lie on a boundary of the evaluation, with their correctly
rounded results by mpmath (reference.py):

    /usr/bin/python3 tests/rounding/hard_cases.py > tests/rounding/hard_cases.txt

Exact cases: 10^n for n = 0..22 and the midpoint 10^23 (rounded to even),
computed exactly in integers; z^a = 1 at z = 1 is a special value of the
test itself.
Near midpoints: candidates from the families where the exact value's
Taylor expansion puts it next to a rounding midpoint (exp of +-(2i+1) 2^-n
and of 2^-n - ulp, log of 1 +- i 2^-53 and 1 + i 2^-52), measured at 400
bits; per function the closest 30 are kept. Boundaries: the ends of the fast
paths, the overflow and underflow thresholds and their neighbours.
Each line: function, argument bits, result bits, log2 of the distance from
the nearest midpoint in ulps of the result (boundary cases: "-").
"""
from mpmath import mp, mpf, log as mlog

import reference

KEEP = 30


def next_up(x):
    u = reference.bits(x)
    return reference.double(u + 1 if x >= 0 else u - 1)


def next_down(x):
    u = reference.bits(x)
    return reference.double(u - 1 if x > 0 else u + 1)


def exp_candidates():
    for n in range(20, 60):
        for i in range(0, 40):
            for s in (1, -1):
                yield s * (2 * i + 1) * 2.0**-n
        yield next_down(2.0**-n)
        yield -next_down(2.0**-n)


def log_candidates():
    for i in range(1, 3000):
        yield 1.0 - i * 2.0**-53
        yield 1.0 + i * 2.0**-52
    for n in range(1, 40):
        yield 1.0 + 2.0**-n + 2.0**-52
        yield 1.0 - 2.0**-n - 2.0**-53


def closest(name, candidates):
    scored = []
    for x in set(candidates):
        d = reference.ulps_from_midpoint(name, x)
        if d > 0:
            mp.prec = 400
            scored.append((float(mlog(d, 2)), x))
            mp.prec = 53
    scored.sort()
    return scored[:KEEP]


def boundaries():
    overflow = float.fromhex("0x1.62e42fefa39efp+9") # the largest x with exp(x) below DBL_MAX + ulp/2
    under = -745.1332191019411  # about -1075 ln2, where exp(x) passes 2^-1075
    points = {
        "exp": [-708.3, 709.7, 709.79, -745.2, 2.0**-54, -(2.0**-54), overflow, under,
                -708.3964185322641, 1.0, -1.0, 0.5],
        # 10^x: the exact cases 10^0 .. 10^22, the midpoint 10^23 (5^23 has 54
        # bits), the thresholds of overflow and of the least subnormal
        "ten_to": [float(n) for n in range(-3, 25)] + [308.25471555991675, -323.60724533877976,
                                                      308.3, -323.7, 2.0**-54 / 2.302585092994046],
        # the powers: 1 (the one exact case), the ends of the tables' binades
        "pow_5_17": [1.0, 2.0**-4, 2.0, 0.15, 1.95, 2.0**-1022, 1e300],
        "pow_1_256": [1.0, 2.0**-8, 1.0 - 2.0**-53, 0.58, 1e-3, 2.0**-1022, 1e300],
        "log": [2.0**-1022, 2.0**-1074, 1.0 - 2.0**-53, 1.0 + 2.0**-52, 2.0 - 2.0**-52,
                float.fromhex("0x1.fffffffffffffp1023"), 1.0 - 2.0**-8, 1.0 + 2.0**-7, 2.0, 0.5, 10.0,
                1.0 - 1.0 / 256.0 - 2.0**-53, 2.0 - 1.0 / 128.0],
    }
    for name, xs in points.items():
        for x in xs:
            for y in (next_down(x), x, next_up(x)):
                yield name, y


def main():
    print("# Found by hard_cases.py: mpmath at 400 bits over the families of arguments whose "
          "values the Taylor expansion puts next to a rounding midpoint (the closest 30 per "
          "function), and the boundaries of the evaluation; columns: function, argument, "
          "correctly rounded result (bits), log2 of the distance from a midpoint in ulps")
    for name, gen in (("exp", exp_candidates), ("log", log_candidates)):
        for d, x in closest(name, gen()):
            print(f"{name} {reference.bits(x):016x} {reference.nearest(name, x):016x} {d:.1f}")
    seen = set()
    for name, x in boundaries():
        if (name, x) in seen or not (abs(x) < float("inf")):
            continue
        if name != "exp" and (x <= 0.0 or x == 1.0) and name != "ten_to":
            continue  # special values, a table of their own
        if name.startswith("pow") and x == 1.0:
            continue
        seen.add((name, x))
        if name == "ten_to" and float(x).is_integer() and 0 <= x <= 23:
            # exact, or (10^23) exactly a midpoint, rounded to even
            y = reference.round_exact(10**int(x), 0)
        elif name == "exp" and x > 709.79 or name == "ten_to" and x > 308.3:
            y = 0x7ff0000000000000
        elif name == "exp" and x < -745.2 or name == "ten_to" and x < -323.7:
            y = 0
        else:
            y = reference.nearest(name, x)
        print(f"{name} {reference.bits(x):016x} {y:016x} -")


if __name__ == "__main__":
    main()
