"""Correctly rounded doubles by mpmath, the reference of the rounding tests.

nearest(f, x) is the double nearest f(x) (ties to even, subnormal and
overflowing results included), found from mpmath values at 240 bits and
more: the precision rises until the value's interval, widened by a bound on
mpmath's own error, rounds one way. Python's int carries the rounding, not
float(), so no C library or CPU dispatch takes part.
"""
import struct
from mpmath import mp, mpf, exp, log, power, expm1

FUNCTIONS = {
    "exp": lambda x: exp(x),
    "log": lambda x: log(x),
    "expm1": lambda x: expm1(x),
    "ten_to": lambda x: power(10, x),
    "pow_5_17": lambda x: power(x, mpf(5.0 / 17.0)),
    "pow_1_256": lambda x: power(x, mpf(1.256)),
    "pow_minus_5_17": lambda x: power(x, mpf(-5.0 / 17.0)),
}


def bits(x):
    return struct.unpack("<Q", struct.pack("<d", x))[0]


def double(u):
    return struct.unpack("<d", struct.pack("<Q", u))[0]


def round_exact(man, e):
    """The bits of the double nearest man 2^e (man a nonzero int, any sign),
    the man/e pair exact; ties to even."""
    sign = man < 0
    man = -man if sign else man
    L = man.bit_length()
    E = e + L - 1  # exponent of the leading bit
    if E >= 1024:
        u = 0x7ff0000000000000
    else:
        p = 53 if E >= -1022 else E + 1075
        if p <= 0:
            # below 2^-1075: 0; in [2^-1075, 2^-1074): 2^-1074 unless a tie
            u = 1 if p == 0 and man != 1 << (L - 1) else 0
        else:
            drop = L - p
            if drop > 0:
                q, r = divmod(man, 1 << drop)
                half = 1 << (drop - 1)
                if r > half or (r == half and q & 1):
                    q += 1
            else:
                q = man << -drop
            # q 2^(E - p + 1)
            if p < 53:
                u = q  # subnormal bits (2^52: the least normal)
            else:
                if q >> 53:
                    q >>= 1
                    E += 1
                u = 0x7ff0000000000000 if E >= 1024 else ((E + 1023) << 52) | (q - (1 << 52))
    return u | (1 << 63) if sign else u


def round_mpf(v):
    sign, man, e, _ = v._mpf_
    return round_exact(-int(man) if sign else int(man), int(e))


def nearest(name, x):
    """The bits of the correctly rounded f(x) for a finite x whose f(x) is
    finite and nonzero in exact arithmetic (the special values are tables of
    their own)."""
    f = FUNCTIONS[name]
    prec = 240
    while True:
        mp.prec = prec
        v = f(mpf(x))
        # mpmath's result within a few ulps of its precision
        eps = abs(v) * mpf(2) ** (8 - prec)
        lo, hi = round_mpf(v - eps), round_mpf(v + eps)
        if lo == hi:
            mp.prec = 53
            return lo
        prec *= 2
        if prec > 20000:
            raise ArithmeticError(f"{name}({x!r}) undecided at {prec} bits: an exact case?")


def ulps_from_midpoint(name, x):
    """How close f(x) lies to the nearest rounding midpoint, in ulps of the
    result (at 400 bits)."""
    mp.prec = 400
    v = abs(FUNCTIONS[name](mpf(x)))
    y = abs(double(round_mpf(v)))
    u = bits(y)
    up, down = double(u + 1), double(u - 1) if u > 0 else 0.0
    mid_up, mid_down = (mpf(y) + mpf(up)) / 2, (mpf(y) + mpf(down)) / 2
    d = min(abs(v - mid_up) / (mpf(up) - mpf(y)), abs(v - mid_down) / (mpf(y) - mpf(down)))
    mp.prec = 53
    return d
