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
and of 2^-n - ulp, log of 1 +- i 2^-53 and 1 + i 2^-52, z^(-5/17) of
1 - 17 m 2^-53 for odd m), measured at 400 bits; per function the closest
30 are kept. Boundaries: the ends of the fast
paths, the overflow and underflow thresholds and their neighbours.
Found by search: the arguments that tests/rounding/worst_cases.cpp (bash
scripts/worst_cases.sh) found next to a midpoint in whole ranges searched
exhaustively (SEARCHED, FOUND below), each measured again here.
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


def pow_minus_candidates():
    # z = 1 - i 2^-53 gives z^(-5/17) = 1 + (5/17) i 2^-53 + O(i^2 2^-106),
    # whose ulps are 2^-52: (5/34) i is a half-integer for i = 17 m, m odd,
    # so those results lie next to a midpoint by the distance of the double
    # -5/17 from -5/17 and the square term alone
    for m in range(1, 4000, 2):
        yield 1.0 - 17 * m * 2.0**-53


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


# The exhaustive searches of worst_cases.cpp: function, the range every
# double of which was examined, the search's delta (every argument whose
# result lies within delta ulp of a midpoint was reported), and the time on
# 2 cores. exp and 10^x by the segment search (a linear approximation over
# intervals with a bound on the neglected terms, and the three-distance
# algorithm for the whole interval at once), log and the powers by the
# brute one (every argument, by a Taylor polynomial stepped in forward
# differences): their results in ulps curve too fast for segments.
SEARCHED = [
    ("exp", "+-[2^-56, 2^-12)", -50, "1002 s"),
    ("ten_to", "+-[2^-57, 2^-13)", -50, "973 s"),
    ("log", "[1 - 2^-18, 1 + 2^-18]", -32, "155 s"),
    ("pow_5_17", "[1 - 2^-18, 1 + 2^-18]", -31, "217 s"),
    ("pow_1_256", "[1 - 2^-18, 1 + 2^-18]", -31, "217 s"),
    ("pow_minus_5_17", "[1 - 2^-18, 1 + 2^-18]", -31, "134 s"),
]
# What the searches found: per function every argument within 2^-58 ulp of a
# midpoint, and the closest 20 otherwise, less those of the families above
# (argument bits, closest first).
FOUND = {
    "exp": """
        3e09e9cbbfd6080b be04bd46601ae1ef 3dbffff7fffe0001 3f1ba07d73250de7
        be76ff486dc6f81a be185e60704a3a9c bebe0d16d8ccf167 3ebe5ba92aa9b1ef
        3dafffefffff0001 be1ff171507f8ba5 3d9fffdfffff8001 3eb282aae3169ee7
        3cb7ffffffffffff 3ccbfffffffffffd 3cddfffffffffff9 3ceefffffffffff1
        3cff7fffffffffe1 3d0fbfffffffffc1 3d1fdfffffffff81 3d2fefffffffff01
    """.split(),
    "ten_to": """
        3e5a83b1cf779890 3cedf760b2cdeed3 be8f38d3497c750a 3eeca3d76530c29b
        bcbd8832c6795363 be20892e5bab3afb 3c8bcb7b1526e50e becfdebe98f7bd2b
        3ea621150b883abb 3de0fc218301ba95 3e4f7a045885e200 3dace83e0463f843
        bd46faf3fb34f511 3de58f219ee7f4ec 3cf3c2a98109a6bc 3d97e32342e07d7e
        bc7bcb7b1526e50e 3d6406d8aaf97bd4 3cf3537b94b50b29 bd923c5dfa76c2a6
    """.split(),
    "log": """
        3feffffe8a70c81a 3feffffb198d5657 3feffffffffffc20 3ff000029f6ef718
        3ff00000d8adcb4a 3feffffe70115e83 3feffffb2fc15217 3feffffcb871400e
        3feffffffffff7c0 3ff0000000000420 3feffffeba878e14 3feffffffffff740
        3ff0000000000460 3ff000028325278b 3feffff81c077830 3feffffffffff6c0
        3ff00000000004a0 3ff00001d87b73da 3feffffde34f4e04 3feffffffffff640
    """.split(),
    "pow_5_17": """
        3feffffadba6c376 3feffff8748a5d9e 3feffffe873457b1 3ff0000184ea3633
        3ff00003902529bc 3feffffa15f93589 3feffffd2e25f153 3feffffbf86f5d99
        3ff00001dbcba18d 3feffff85c156cc5 3ff0000351b6748d 3feffff9531ad5e8
        3ff0000082ade496 3feffff9cc0230bf 3feffff895faf7a7 3fefffff08698622
        3feffff9f8e8bc90 3feffffa2ca763dd 3ff000037ca0c326 3feffffbac61b739
    """.split(),
    "pow_1_256": """
        3ff00000a71acb5e 3feffff8f21bd560 3ff00002669f8e5c 3ff00003538ab8e7
        3feffff847cdeba0 3feffffaa1cc6ff4 3ff000037a2827f1 3feffffc4cfb38bc
        3feffffb145c0976 3feffffb21b95bdd 3feffffa002b73ce 3feffffd62d689d5
        3feffff8ff57eb53 3ff000007bf4b1bc 3feffffdeabce149 3feffff9b894cc6e
        3fefffff41281bc7 3ff00001e0fd80ae 3feffffec65b71fa 3feffffd96f8286c
    """.split(),
    # the closest 20 outside the family 1 - 17 m 2^-53 (197 of the 231 found)
    "pow_minus_5_17": """
        3feffff998ba2afb 3feffffbad0d5fae 3feffffc5a5c0589 3feffffac6114bca
        3feffffb97687cda 3ff000017b49d710 3ff00002d4fcf240 3ff00000f6ada0d7
        3ff000036850f029 3ff00000a8fc7191 3feffff92c217860 3feffffe649274fb
        3ff00001b397143b 3feffff9437fda86 3ff000019329fb6a 3ff0000089dd5121
        3ff00002188a93ca 3feffffa6850f0a4 3feffffadb8118cf 3feffff9a0ce1c8a
    """.split(),
}
# The uniform model: the fraction of an exact result in ulps spread evenly,
# so that an argument lies within 2^-60 ulp of a midpoint with probability
# 2^-59; the expected count over each range searched.
EXPECTED = {
    # 2 x 44 binades of 2^52 arguments; below 2^-27 the results of exp are
    # the families' (1 + x + x^2/2 on a grid), not uniform
    "exp": "0.69 expected within 2^-60 by the uniform model",
    "ten_to": "0.69 expected within 2^-60 by the uniform model",
    # 3 2^34 arguments
    "log": "9e-8 expected within 2^-60 by the uniform model",
    "pow_5_17": "9e-8 expected within 2^-60 by the uniform model",
    "pow_1_256": "9e-8 expected within 2^-60 by the uniform model",
    # and the family 1 - 17 m 2^-53, whose closest (m = 1) lies 2^-48.2 away
    "pow_minus_5_17": "9e-8 expected within 2^-60 by the uniform model, beside the family "
                      "1 - 17 m 2^-53 (m odd), the closest at m = 1",
}


def found_cases(printed):
    for name, _, delta, _ in SEARCHED:
        for text in FOUND[name]:
            x = reference.double(int(text, 16))
            if (name, x) in printed:
                continue
            d = reference.ulps_from_midpoint(name, x)
            mp.prec = 400
            d = float(mlog(d, 2))
            mp.prec = 53
            assert d <= delta, (name, text, d)  # the search reported it within delta
            printed.add((name, x))
            yield name, x, d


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
        # the ends of the array lanes' table (binades 2^-3 .. 2^0) and of sub-region 1
        "pow_minus_5_17": [1.0, 2.0**-3, 2.0, 0.15, 1.95, 2.0**-1022, 1e300],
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
    printed = set()
    for name, gen in (("exp", exp_candidates), ("log", log_candidates),
                      ("pow_minus_5_17", pow_minus_candidates)):
        for d, x in closest(name, gen()):
            printed.add((name, x))
            print(f"{name} {reference.bits(x):016x} {reference.nearest(name, x):016x} {d:.1f}")
    print("# Found by the exhaustive searches of worst_cases.cpp (scripts/worst_cases.sh), every double "
          "of each range examined, each argument measured again by mpmath at 400 bits; per function "
          "every one within 2^-58 ulp of a midpoint and the closest 20 otherwise:")
    found = list(found_cases(printed))
    for name, where, delta, time in SEARCHED:
        best = min(d for n, _, d in found if n == name)
        print(f"#   {name} over {where}: every argument within 2^{delta} ulp reported ({time} on 2 "
              f"cores); the closest of those below 2^{best:.1f}; {EXPECTED[name]}")
    for name, x, d in found:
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
