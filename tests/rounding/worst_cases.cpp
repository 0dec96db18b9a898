// Search for the arguments whose exact results lie next to a rounding
// midpoint (the hard cases of rounding to nearest), over whole ranges of
// doubles. Not library code and not run by the test command:
// scripts/worst_cases.sh runs it, tests/rounding/hard_cases.py holds what it
// found, confirmed by mpmath at 400 bits.
//
// All arithmetic is in integers: Fixed is a two's complement 256-bit number
// in units of 2^-192, and residues modulo 1 (fractions of an ulp) are
// 128-bit integers in units of 2^-128.
//
// Two ways through a range of consecutive doubles x0 + i u, both reporting
// every i whose g(i) = f(x0 + i u) / U (the result in its ulps U) lies within
// delta of a half-integer:
//
// segment (exp, 10^x): over an interval of N arguments about its centre c,
//   g(c + k) = F e^(l k) / U (F = f(c), l = u ln b) = A + B k + R(k) with
//   0 <= R(k) <= (F/U)(e^h - 1 - h), h = |l| N/2 (every term of the series
//   is positive for |k| <= N/2 once the sign of k is taken by the odd ones,
//   and e^-h - 1 + h <= e^h - 1 - h). So A + B k + Rmax/2 is within Rmax/2
//   of g, and N is the largest power of two with Rmax/2 <= eps. Which k have
//   A' + B k within delta + eps of a half-integer is decided for the whole
//   interval at once: the least residue of (A'' + B j) mod 1 over j in
//   [0, N) is the distance between a point and the set {j B mod 1}, found
//   by following the point through the three-distance refinement of the
//   circle (the continued fraction of B, as in V. Lefevre's algorithm for
//   the distance between a segment and Z^2), O(log N) steps; an interval
//   that can hold a candidate is halved until it is short, and each of its
//   points is then evaluated in full.
// brute (log, the powers near 1, and exp and 10^x as a check of the segment
//   search): every argument, g as the Taylor polynomial of degree D about
//   the start of a block of 1024 arguments, its neglected terms bounded by
//   twice the first of them (the terms shrink by a factor below 2^-20), the
//   polynomial stepped by forward differences modulo 1 (exact integer
//   additions; the rounding of the starting differences, 2^-118 each, grows
//   to at most 2^-118 sum_m C(N, m), included in the window).
//
// Candidates are evaluated from the argument itself by the series of
// Fixed (200 bits and more), and printed as "function hexbits log2distance"
// when within delta.
//
//   worst_cases exp|ten_to --binades E0 E1 [--sign +|-|both]     |x| in [2^E0, 2^E1)
//   worst_cases log|pow_5_17|pow_1_256|pow_minus_5_17 --near-one M
//                                                                 [1 - 2^-M, 1 + 2^-M]
//   worst_cases FUNCTION --from HEX --count N                      N doubles from HEX up
//     [--brute] [--delta L] [--eps L] [--threads T]                (delta, eps as log2)
//   worst_cases --selftest
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cinttypes>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

__extension__ typedef unsigned __int128 u128;
using std::uint64_t;

// ---------------------------------------------------------------- Fixed --
struct Fixed {
    uint64_t w[4] = {0, 0, 0, 0}; // little-endian words, value w / 2^192
};

Fixed add(Fixed a, const Fixed& b) {
    u128 carry = 0;
    for (int i = 0; i < 4; ++i) {
        const u128 s = static_cast<u128>(a.w[i]) + b.w[i] + carry;
        a.w[i] = static_cast<uint64_t>(s);
        carry = s >> 64;
    }
    return a;
}
Fixed neg(Fixed a) {
    for (auto& x : a.w) {
        x = ~x;
    }
    Fixed one;
    one.w[0] = 1;
    return add(a, one);
}
Fixed sub(const Fixed& a, const Fixed& b) {
    return add(a, neg(b));
}
bool negative(const Fixed& a) {
    return (a.w[3] >> 63) != 0;
}
bool is_zero(const Fixed& a) {
    return (a.w[0] | a.w[1] | a.w[2] | a.w[3]) == 0;
}
Fixed magnitude(const Fixed& a) {
    return negative(a) ? neg(a) : a;
}
// a 2^s, truncated (toward minus infinity).
Fixed shift(const Fixed& a, int s) {
    Fixed r;
    const uint64_t fill = negative(a) ? ~uint64_t{0} : 0;
    for (int i = 0; i < 4; ++i) {
        // word i of the result takes bits from words i - s/64 of a
        const int bit = 64 * i - s; // bit of a that lands at bit 64 i
        const int word = bit >= 0 ? bit / 64 : -((-bit + 63) / 64);
        const int off = bit - 64 * word;
        auto get = [&](int j) { return j < 0 ? 0 : j > 3 ? fill : a.w[j]; };
        uint64_t lo = get(word) >> off;
        if (off != 0) {
            lo |= get(word + 1) << (64 - off);
        }
        r.w[i] = lo;
    }
    return r;
}
Fixed mul(const Fixed& a, const Fixed& b) {
    const bool sign = negative(a) != negative(b);
    const Fixed x = magnitude(a), y = magnitude(b);
    uint64_t p[8] = {0, 0, 0, 0, 0, 0, 0, 0};
    for (int i = 0; i < 4; ++i) {
        u128 carry = 0;
        for (int j = 0; j < 4; ++j) {
            const u128 t = static_cast<u128>(x.w[i]) * y.w[j] + p[i + j] + carry;
            p[i + j] = static_cast<uint64_t>(t);
            carry = t >> 64;
        }
        p[i + 4] = static_cast<uint64_t>(carry);
    }
    Fixed r;
    for (int i = 0; i < 4; ++i) {
        r.w[i] = p[i + 3];
    }
    return sign ? neg(r) : r;
}
Fixed mul_small(const Fixed& a, uint64_t m) {
    const Fixed x = magnitude(a);
    Fixed r;
    u128 carry = 0;
    for (int i = 0; i < 4; ++i) {
        const u128 t = static_cast<u128>(x.w[i]) * m + carry;
        r.w[i] = static_cast<uint64_t>(t);
        carry = t >> 64;
    }
    return negative(a) ? neg(r) : r;
}
Fixed div_small(const Fixed& a, uint64_t m) {
    const Fixed x = magnitude(a);
    Fixed r;
    u128 rest = 0;
    for (int i = 3; i >= 0; --i) {
        const u128 t = (rest << 64) | x.w[i];
        r.w[i] = static_cast<uint64_t>(t / m);
        rest = t % m;
    }
    return negative(a) ? neg(r) : r;
}
// A double, exactly when its last bit is at 2^-192 or above.
Fixed of_double(double v) {
    int e;
    const double m = std::frexp(std::fabs(v), &e); // v = m 2^e, m in [0.5, 1)
    Fixed r;
    r.w[0] = static_cast<uint64_t>(std::ldexp(m, 53)); // m 2^53, an integer
    r = shift(r, e - 53 + 192);
    return v < 0 ? neg(r) : r;
}
Fixed integer(uint64_t n) {
    Fixed r;
    r.w[3] = n;
    return r;
}
double to_double(const Fixed& a) {
    const Fixed x = magnitude(a);
    const double v = std::ldexp(static_cast<double>(x.w[3]), 0) +
                     std::ldexp(static_cast<double>(x.w[2]), -64) +
                     std::ldexp(static_cast<double>(x.w[1]), -128);
    return negative(a) ? -v : v;
}
// The fraction of a (a - floor(a)) in units of 2^-128.
u128 fraction(const Fixed& a) {
    return (static_cast<u128>(a.w[2]) << 64) | a.w[1];
}
// The exponent e of 2^e <= |a| < 2^(e+1) (a nonzero).
int binade(const Fixed& a) {
    const Fixed x = magnitude(a);
    for (int i = 3; i >= 0; --i) {
        if (x.w[i] != 0) {
            return 64 * i - 192 + 63 - __builtin_clzll(x.w[i]);
        }
    }
    return -1000;
}

// ln 10 to 2^-192 (mpmath at 400 bits), truncated.
Fixed ln10() {
    Fixed r;
    r.w[3] = 0x2;
    r.w[2] = 0x4d763776aaa2b05bULL;
    r.w[1] = 0xa95b58ae0b4c28a3ULL;
    r.w[0] = 0x8a3fb3e76977e43aULL;
    return r;
}

// e^s for |s| < 1/16: the Taylor series, each term truncated (error below
// 2^-185).
Fixed exp_series(const Fixed& s) {
    Fixed sum = integer(1), term = integer(1);
    for (uint64_t n = 1; n < 200; ++n) {
        term = div_small(mul(term, s), n);
        if (is_zero(term) || (binade(term) < -194)) {
            break;
        }
        sum = add(sum, term);
    }
    return sum;
}
// log(1 + t) / t for |t| < 1/16 (so that log(1 + t) keeps its relative
// precision for small t).
Fixed log1p_ratio(const Fixed& t) {
    Fixed sum, power = integer(1);
    for (uint64_t n = 1; n < 400; ++n) {
        const Fixed term = div_small(power, n);
        sum = n % 2 ? add(sum, term) : sub(sum, term);
        power = mul(power, t);
        if (is_zero(power) || binade(power) < -194) {
            break;
        }
    }
    return sum;
}

// ------------------------------------------------------------ functions --
enum class Kind { exp, ten_to, log, power };
struct Function {
    const char* name;
    Kind kind;
    double a; // the power's exponent
};
const Function functions[] = {
    {"exp", Kind::exp, 0.0},           {"ten_to", Kind::ten_to, 0.0},
    {"log", Kind::log, 0.0},           {"pow_5_17", Kind::power, 5.0 / 17.0},
    {"pow_1_256", Kind::power, 1.256}, {"pow_minus_5_17", Kind::power, -5.0 / 17.0},
};

// A value m 2^-scale.
struct Value {
    Fixed m;
    int scale = 0;
};
int binade(const Value& v) {
    return binade(v.m) - v.scale;
}

// f(x) for the arguments of the searches: |x| < 1/16 for exp and 10^x,
// |x - 1| < 1/16 for log and the powers (x - 1 is then exact). log(1 + t) is
// t 2^s times log(1 + t)/t, scaled by 2^-s.
Value value(const Function& f, double x) {
    switch (f.kind) {
    case Kind::exp:
        return {exp_series(of_double(x)), 0};
    case Kind::ten_to:
        return {exp_series(mul(of_double(x), ln10())), 0};
    case Kind::log: {
        const double t = x - 1.0;
        const int s = -std::ilogb(t);
        return {mul(of_double(std::ldexp(t, s)), log1p_ratio(of_double(t))), s};
    }
    case Kind::power: {
        const double t = x - 1.0;
        return {exp_series(mul(of_double(f.a), mul(of_double(t), log1p_ratio(of_double(t))))), 0};
    }
    }
    return {};
}

uint64_t bits(double x) {
    uint64_t u;
    std::memcpy(&u, &x, sizeof u);
    return u;
}
double from_bits(uint64_t u) {
    double x;
    std::memcpy(&x, &u, sizeof x);
    return x;
}

// v / U in ulps of v's binade (integer part and 140 bits of fraction and more).
Fixed in_ulps(const Value& v) {
    return shift(v.m, 52 - binade(v.m));
}
// The distance of v / U from the nearest half-integer, as a double (exact
// to far below the distances reported).
double midpoint_distance(const Value& v) {
    const u128 r = fraction(in_ulps({magnitude(v.m), 0})) - (static_cast<u128>(1) << 127);
    const u128 d = static_cast<int64_t>(static_cast<uint64_t>(r >> 64)) < 0 ? -r : r;
    return std::ldexp(static_cast<double>(d), -128);
}
// A residue modulo 1 of a double in [0, 1), rounded up (1 and more: the
// largest residue).
u128 residue(double v) {
    return v >= 1 ? ~static_cast<u128>(0) : static_cast<u128>(std::ldexp(v, 128)) + 1;
}

// ------------------------------------------------------ circle distance --
// The least of (b - n a) mod 2^128 over n in [0, count): b's distance to
// the next point below it of {n a mod 2^128}. The points 0..n_max split the
// circle into gaps of two lengths, x (a gap [p_k, p_k + x) ends at p_(k+u))
// and y ([p_k, p_k + y) ends at p_(k-v)), x = u a and 1 - y = v a; while
// x < y every y-gap splits at p_(k+u) into x and y - x (v += u), while x > y
// every x-gap at p_(k+u+v) into x - y and y (u += v). Only b's gap is
// followed, with the index k of its lower end, and the search stops when
// the next point that would split it has an index of count or more: no
// point of a smaller index lies inside, so b - p_k is the least distance.
u128 least_residue(u128 a, u128 b, u128 count) {
    if (count <= 1 || a == 0) {
        return b;
    }
    u128 x = a, y = -a, u = 1, v = 1, k, d;
    bool in_x = b < x;
    if (in_x) {
        k = 0;
        d = b;
    } else {
        k = 1;
        d = b - x;
    }
    for (;;) {
        if (x == y || u >= count) {
            return d; // a of finite order (no new points), or none left below count
        }
        if (x < y) {
            const u128 q = (y - 1) / x; // y-gaps split q times, the last piece in (0, x]
            if (!in_x) {
                const u128 most = (count - 1 - k) / u; // the s-th split point is k + s u
                const u128 m = q < most ? q : most;
                const u128 t = d / x;
                if (t < m) {
                    d -= t * x;
                    k += t * u;
                    in_x = true;
                } else {
                    d -= m * x;
                    k += m * u;
                    if (m < q) {
                        return d;
                    }
                }
            }
            y -= q * x;
            v += q * u;
        } else {
            const u128 q = (x - 1) / y;
            if (in_x) {
                // the s-th split point is k + u + s v, at x - s y above p_k
                const u128 most = count - 1 - k >= u ? (count - 1 - k - u) / v : 0;
                const u128 m = q < most ? q : most;
                const u128 t = (x - d - 1) / y; // splits that leave b below the new point
                if (t < m) {
                    d -= x - (t + 1) * y;
                    k += u + (t + 1) * v;
                    in_x = false;
                } else if (m < q) {
                    return d;
                }
            }
            x -= q * y;
            u += q * v;
        }
    }
}

// -------------------------------------------------------------- results --
struct Hit {
    double x;
    double distance;
};
struct Results {
    std::mutex lock;
    std::vector<Hit> hits;
    std::atomic<uint64_t> evaluated{0};
    void check(const Function& f, double x, double delta) {
        evaluated.fetch_add(1, std::memory_order_relaxed);
        const double d = midpoint_distance(value(f, x));
        if (d <= delta) {
            std::lock_guard<std::mutex> g(lock);
            hits.push_back({x, d});
        }
    }
};

struct Range {
    double x0; // first argument (its sign is the range's)
    uint64_t count;
};
// Consecutive doubles of one binade, away from zero.
double arg(const Range& r, uint64_t i) {
    return from_bits(bits(r.x0) + i);
}
// The exponent of the spacing of the doubles of x's binade.
int spacing_exponent(double x) {
    return std::ilogb(x) - 52;
}

// ------------------------------------------------------------- segment --
// The bound Rmax = (F/U)(e^h - 1 - h) <= 2^53 h^2/2 (1 + h), h = ln b u N/2
// (F/U < 2^53 in any binade of results, h < 1), with a margin for its
// evaluation in double.
double segment_bound(double lambda0, double u, uint64_t count) {
    const double h = lambda0 * 1.0000001 * u * static_cast<double>(count) / 2;
    return 1.001 * 0x1p53 * h * h / 2 * (1 + h);
}
// exp and 10^x (|x| < 1/16), in intervals of N arguments: the N of a range.
uint64_t segment_length(const Function& f, const Range& r, double eps) {
    const double lambda0 = f.kind == Kind::ten_to ? 2.302585092994046 : 1.0;
    const double u = std::ldexp(1.0, spacing_exponent(r.x0));
    uint64_t n = uint64_t{1} << 52;
    while (n > 2 && (n > r.count || segment_bound(lambda0, u, n) / 2 > eps)) {
        n /= 2;
    }
    return n;
}

void segment(const Function& f, const Range& r, double delta, double eps, Results& out) {
    const int eu = spacing_exponent(r.x0);
    const double u = std::ldexp(1.0, eu);
    const double sign = r.x0 < 0 ? -1.0 : 1.0;
    const double lambda0 = f.kind == Kind::ten_to ? 2.302585092994046 : 1.0;
    const int be = binade(value(f, r.x0));
    if (binade(value(f, arg(r, r.count - 1))) != be) {
        std::fprintf(stderr, "range crosses a binade of results\n");
        std::exit(2);
    }
    const uint64_t n = segment_length(f, r, eps);
    const double rmax = segment_bound(lambda0, u, n);
    // + the truncations of A and B to 2^-128 (B times up to N/2), and of F
    const double w = delta + rmax / 2 + std::ldexp(static_cast<double>(n), -120) + 0x1p-100;
    const u128 window = residue(2 * w);
    const u128 shift_a = static_cast<u128>(std::ldexp(rmax / 2, 128));
    const u128 half = static_cast<u128>(1) << 127;
    const u128 offset = static_cast<u128>(std::ldexp(w, 128));
    // l' = +-ln b, the step of the argument u l' (u = 2^eu)
    const Fixed l = f.kind == Kind::ten_to ? ln10() : integer(1);
    const Fixed lambda = sign < 0 ? neg(l) : l;
    const Fixed step = exp_series(shift(mul_small(lambda, n), eu)); // F(c + N) / F(c)
    const int ulp_shift = 52 - be;
    Fixed F;
    for (uint64_t start = 0; start < r.count; start += n) {
        const uint64_t len = std::min<uint64_t>(n, r.count - start);
        // centre c = start + len/2 (a dyadic point, exactly a Fixed)
        const Fixed c =
            add(of_double(arg(r, start)), of_double(sign * u * static_cast<double>(len / 2)));
        if (start == 0 || len != n || (start / n) % 4096 == 0) {
            F = exp_series(f.kind == Kind::ten_to ? mul(c, ln10()) : c);
        } else {
            F = mul(F, step);
        }
        const Fixed A = shift(F, ulp_shift);
        const Fixed B = shift(mul(F, lambda), ulp_shift + eu);
        // residue of A + rmax/2 - 1/2 + w + B (j - len/2), j in [0, len)
        const u128 b_frac = fraction(B);
        const u128 a0 = fraction(A) + shift_a - half + offset - b_frac * static_cast<u128>(len / 2);
        // the j with (a0 + j b) mod 1 <= window
        struct Piece {
            uint64_t j0, len;
        };
        std::vector<Piece> todo{{0, len}};
        while (!todo.empty()) {
            const Piece p = todo.back();
            todo.pop_back();
            const u128 at = a0 + b_frac * static_cast<u128>(p.j0);
            if (least_residue(-b_frac, at, p.len) > window) {
                continue;
            }
            if (p.len <= 16) {
                for (uint64_t j = 0; j < p.len; ++j) {
                    if (at + b_frac * static_cast<u128>(j) <= window) {
                        out.check(f, arg(r, start + p.j0 + j), delta);
                    }
                }
                continue;
            }
            todo.push_back({p.j0, p.len / 2});
            todo.push_back({p.j0 + p.len / 2, p.len - p.len / 2});
        }
    }
}

// --------------------------------------------------------------- brute --
// The Taylor coefficients of g(k) = f(x0 + k u)/U about k = 0 (u = 2^eu,
// U = 2^-ulp_shift), c[n] for n = 0..top: c[n] = t_n 2^(ulp_shift + n eu)
// with t_n of order 1, so that no coefficient loses relative precision.
void taylor(const Function& f, double x0, int eu, int ulp_shift, int top, Fixed* c) {
    const double sign = x0 < 0 ? -1.0 : 1.0;
    const Value v0 = value(f, x0);
    c[0] = shift(v0.m, ulp_shift - v0.scale);
    Fixed t = v0.m, r;
    switch (f.kind) {
    case Kind::exp:
    case Kind::ten_to: {
        // F (+-ln b)^n / n!
        const Fixed l = f.kind == Kind::ten_to ? ln10() : integer(1);
        r = sign < 0 ? neg(l) : l;
        break;
    }
    case Kind::log:
    case Kind::power: {
        // r = 1/x0 = 1/(1 + t) by its series
        const Fixed d = of_double(x0 - 1.0);
        Fixed p = integer(1);
        r = integer(1);
        for (int n = 1; n < 200 && !is_zero(p); ++n) {
            p = neg(mul(p, d));
            r = add(r, p);
        }
        break;
    }
    }
    if (f.kind == Kind::log) {
        // (-1)^(n+1) r^n / n
        Fixed q = r;
        for (int n = 1; n <= top; ++n) {
            const Fixed term = shift(div_small(q, static_cast<uint64_t>(n)), ulp_shift + n * eu);
            c[n] = n % 2 ? term : neg(term);
            q = mul(q, r);
        }
        return;
    }
    for (int n = 1; n <= top; ++n) {
        if (f.kind == Kind::power) {
            // binom(a, n) x0^a r^n: the factor (a - n + 1)/n r
            t = div_small(
                mul(mul(t, sub(of_double(f.a), integer(static_cast<uint64_t>(n - 1)))), r),
                static_cast<uint64_t>(n));
        } else {
            t = div_small(mul(t, r), static_cast<uint64_t>(n));
        }
        c[n] = shift(t, ulp_shift + n * eu);
    }
}

void brute(const Function& f, const Range& r, double delta, Results& out) {
    constexpr uint64_t block = 1024;
    constexpr int max_degree = 6;
    const int eu = spacing_exponent(r.x0);
    // Stirling numbers of the second kind times m!: k^n = sum_m S(n,m) m! C(k,m)
    uint64_t sm[max_degree + 1][max_degree + 1] = {};
    sm[0][0] = 1;
    for (int n = 1; n <= max_degree; ++n) {
        for (int m = 1; m <= n; ++m) {
            sm[n][m] = static_cast<uint64_t>(m) * (sm[n - 1][m] + sm[n - 1][m - 1]);
        }
    }
    for (uint64_t start = 0; start < r.count; start += block) {
        const uint64_t len = std::min(block, r.count - start);
        const double x0 = arg(r, start);
        const int be = binade(value(f, x0));
        if (be != binade(value(f, arg(r, start + len - 1)))) {
            for (uint64_t j = 0; j < len; ++j) {
                out.check(f, arg(r, start + j), delta);
            }
            continue;
        }
        Fixed c[max_degree + 2];
        taylor(f, x0, eu, 52 - be, max_degree + 1, c);
        const double nl = static_cast<double>(len);
        int degree = 1;
        double tail = 0;
        for (; degree <= max_degree; ++degree) {
            tail = 2 * std::fabs(to_double(c[degree + 1])) * std::pow(nl, degree + 1) * 1.001;
            if (tail < 0x1p-80) {
                break;
            }
        }
        if (degree > max_degree) {
            std::fprintf(stderr, "no polynomial of degree %d fits at %a\n", max_degree, x0);
            std::exit(2);
        }
        double growth = 0, binom = 1;
        for (int m = 0; m <= degree; ++m) {
            growth += binom;
            binom *= (nl - m) / (m + 1);
        }
        // + the starting differences' roundings, 2^-118 each, and c[0]'s
        const double w = delta + tail + std::ldexp(growth, -118) + 0x1p-110;
        const u128 window = residue(2 * w);
        u128 diff[max_degree + 1];
        for (int m = 0; m <= degree; ++m) {
            Fixed s;
            for (int n = m; n <= degree; ++n) {
                s = add(s, mul_small(c[n], sm[n][m]));
            }
            diff[m] = fraction(s);
        }
        diff[0] += static_cast<u128>(std::ldexp(w, 128));
        diff[0] -= static_cast<u128>(1) << 127;
        for (uint64_t j = 0; j < len; ++j) {
            if (diff[0] <= window) {
                out.check(f, arg(r, start + j), delta);
            }
            for (int m = 0; m < degree; ++m) {
                diff[m] += diff[m + 1];
            }
        }
    }
}

// ------------------------------------------------------------- driving --
void run(const Function& f, const Range& r, bool use_brute, double delta, double eps, int threads,
         Results& out) {
    // in chunks of 2^28 arguments or 1024 intervals, taken by the threads in turn
    const bool by_segment = !use_brute && (f.kind == Kind::exp || f.kind == Kind::ten_to);
    const uint64_t chunk = std::min<uint64_t>(
        r.count,
        std::max<uint64_t>(uint64_t{1} << 28, by_segment ? segment_length(f, r, eps) << 10 : 0));
    std::atomic<uint64_t> next{0};
    auto work = [&] {
        for (;;) {
            const uint64_t i = next.fetch_add(chunk);
            if (i >= r.count) {
                return;
            }
            const Range part{arg(r, i), std::min(chunk, r.count - i)};
            if (by_segment) {
                segment(f, part, delta, eps, out);
            } else {
                brute(f, part, delta, out);
            }
        }
    };
    std::vector<std::thread> pool;
    for (int t = 0; t < threads; ++t) {
        pool.emplace_back(work);
    }
    for (auto& t : pool) {
        t.join();
    }
}

const Function* find(const std::string& name) {
    for (const Function& f : functions) {
        if (name == f.name) {
            return &f;
        }
    }
    return nullptr;
}

// The self-test: least_residue against the brute minimum, and the segment
// search against the brute one on ranges of exp and 10^x.
int selftest() {
    std::mt19937_64 rng(2027);
    int bad = 0;
    for (int trial = 0; trial < 200000; ++trial) {
        u128 a = (static_cast<u128>(rng()) << 64) | rng();
        u128 b = (static_cast<u128>(rng()) << 64) | rng();
        const int kind = trial % 4;
        if (kind == 1) {
            a >>= rng() % 120; // small steps: long runs of one partial quotient
        } else if (kind == 2) {
            a = -(a >> (rng() % 120));
        } else if (kind == 3) {
            a &= ~((static_cast<u128>(1) << (118 + rng() % 10)) - 1); // finite order
        }
        const u128 count = 1 + rng() % (trial < 1000 ? 5000 : 300);
        u128 best = b;
        for (u128 n = 0; n < count; ++n) {
            const u128 r = b - n * a;
            best = r < best ? r : best;
        }
        if (least_residue(a, b, count) != best) {
            if (++bad < 5) {
                std::printf("least_residue wrong: trial %d count %d\n", trial,
                            static_cast<int>(count));
            }
        }
    }
    std::printf("least_residue: %s\n", bad ? "FAILED" : "200000 random cases as the brute minimum");
    // segment against brute: every hit within 2^-14 over 2^22 arguments
    struct Case {
        const char* name;
        double x0;
    };
    const Case cases[] = {{"exp", 0x1.3p-20},     {"exp", -0x1.7p-22}, {"ten_to", 0x1.9p-21},
                          {"ten_to", -0x1.1p-24}, {"exp", 0x1.0p-40},  {"exp", -0x1.0p-54}};
    for (const Case& c : cases) {
        const Function& f = *find(c.name);
        Results s, b;
        const Range r{c.x0, uint64_t{1} << 22};
        segment(f, r, 0x1p-14, 0x1p-36, s);
        brute(f, r, 0x1p-14, b);
        auto key = [](std::vector<Hit>& h) {
            std::vector<uint64_t> k;
            for (const Hit& x : h) {
                k.push_back(bits(x.x));
            }
            std::sort(k.begin(), k.end());
            return k;
        };
        const bool same = key(s.hits) == key(b.hits);
        bad += !same;
        std::printf("%s from %a: segment %zu hits (%" PRIu64 " evaluated), brute %zu: %s\n", c.name,
                    c.x0, s.hits.size(), s.evaluated.load(), b.hits.size(),
                    same ? "same" : "DIFFERENT");
    }
    return bad ? 1 : 0;
}

[[noreturn]] void usage() {
    std::fprintf(stderr,
                 "usage: worst_cases FUNCTION (--binades E0 E1 [--sign +|-|both] | --near-one M | "
                 "--from HEX --count N) [--brute] [--delta L] [--eps L] [--threads T]\n"
                 "       worst_cases --selftest\n");
    std::exit(2);
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        usage();
    }
    if (std::string(argv[1]) == "--selftest") {
        return selftest();
    }
    const Function* f = find(argv[1]);
    if (!f) {
        usage();
    }
    int e0 = 0, e1 = 0, near = 0, threads = 2;
    std::string sign = "both";
    double delta = 0x1p-50, eps = 0x1p-38;
    bool use_brute = false;
    double from = 0;
    uint64_t count = 0;
    for (int i = 2; i < argc; ++i) {
        const std::string a = argv[i];
        auto next = [&] {
            if (i + 1 >= argc) {
                usage();
            }
            return std::string(argv[++i]);
        };
        if (a == "--binades") {
            e0 = std::stoi(next());
            e1 = std::stoi(next());
        } else if (a == "--sign") {
            sign = next();
        } else if (a == "--near-one") {
            near = std::stoi(next());
        } else if (a == "--from") {
            from = from_bits(std::stoull(next(), nullptr, 16));
        } else if (a == "--count") {
            count = std::stoull(next());
        } else if (a == "--brute") {
            use_brute = true;
        } else if (a == "--delta") {
            delta = std::exp2(std::stod(next()));
        } else if (a == "--eps") {
            eps = std::exp2(std::stod(next()));
        } else if (a == "--threads") {
            threads = std::stoi(next());
        } else {
            usage();
        }
    }
    // the ranges, each within one binade of arguments
    struct Labelled {
        Range r;
        std::string label;
    };
    std::vector<Labelled> ranges;
    char label[128];
    if (count) {
        std::snprintf(label, sizeof label, "%" PRIu64 " doubles from %a", count, from);
        ranges.push_back({{from, count}, label});
    } else if (near) {
        // [1 - 2^-M, 1) by binades of 1 - x below 1 (spacing 2^-53), and
        // (1, 1 + 2^-M] (spacing 2^-52)
        const double lo = 1.0 - std::ldexp(1.0, -near), hi = 1.0 + std::ldexp(1.0, -near);
        ranges.push_back({{lo, bits(1.0) - bits(lo)}, "[1 - 2^-" + std::to_string(near) + ", 1)"});
        ranges.push_back({{from_bits(bits(1.0) + 1), bits(hi) - bits(1.0)},
                          "(1, 1 + 2^-" + std::to_string(near) + "]"});
    } else if (e1 > e0) {
        for (int e = e0; e < e1; ++e) {
            for (const double s : {1.0, -1.0}) {
                if ((s > 0 && sign == "-") || (s < 0 && sign == "+")) {
                    continue;
                }
                std::snprintf(label, sizeof label, "%c[2^%d, 2^%d)", s > 0 ? '+' : '-', e, e + 1);
                ranges.push_back({{s * std::ldexp(1.0, e), uint64_t{1} << 52}, label});
            }
        }
    } else {
        usage();
    }
    std::vector<Hit> all;
    for (const Labelled& l : ranges) {
        Results out;
        const auto t0 = std::chrono::steady_clock::now();
        run(*f, l.r, use_brute, delta, eps, threads, out);
        const double secs =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        double closest = 1;
        for (const Hit& h : out.hits) {
            closest = std::min(closest, h.distance);
        }
        std::fprintf(stderr,
                     "# %s %s: %.1f s, %" PRIu64 " evaluated, %zu within 2^%.0f, closest 2^%.2f\n",
                     f->name, l.label.c_str(), secs, out.evaluated.load(), out.hits.size(),
                     std::log2(delta), out.hits.empty() ? 0.0 : std::log2(closest));
        all.insert(all.end(), out.hits.begin(), out.hits.end());
    }
    std::sort(all.begin(), all.end(),
              [](const Hit& a, const Hit& b) { return a.distance < b.distance; });
    for (const Hit& h : all) {
        std::printf("%s %016" PRIx64 " %.2f\n", f->name, bits(h.x), std::log2(h.distance));
    }
    return 0;
}
