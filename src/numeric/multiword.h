// The last step of the correctly rounded functions (exp.h, log.h, ten_to.h,
// fixed_power.h): exp and log evaluated in fixed point on N 32-bit words,
// and the rounding decided from the value and a bound on its error.
//
// A number is a signed integer W of N words in two's complement, standing
// for W 2^-(32 (N-1)): one word of integer part, 32 (N-1) bits of fraction.
// "Unit" below is 2^-(32 (N-1)). Additions and subtractions are exact;
// a product or a quotient by a small integer is truncated towards zero, an
// error below one unit; the words are 32-bit, their products formed in
// 64-bit integers, so the 32-bit build runs the same code (no 128-bit
// integers, no floating point but the exact conversions at either end).
//
// exp(X), |X| < 760: X = k ln2 + R with k = round(X/ln2) and ln2 truncated
// to N words (|R| <= 0.35), R' = R/2^8 (truncated), exp(R') by its Taylor
// series summed until a term vanishes, then squared 8 times: exp(X) =
// 2^k exp(R')^256. Error of the result E (in [0.7, 1.42], then scaled by
// 2^k): the argument's, under 1100 units for k ln2 plus 256 for R'; the
// series', under 34 units relative; doubled by each squaring plus one unit
// each: under 2^8 (34 + 2) + 1356 = 10572 units relative, so below
// exp_error = 2^15 units absolute on E.
//
// log(x), x > 0 a double: x = 2^k m, m in [1, 2) (or x itself next to 1),
// and y = log m by Newton's iteration y' = y + m exp(-y) - 1, whose error
// after a step is d^2/2 (1 + d) for an error d before it, plus that of m
// exp(-y): under 2 (2^15 + 1) + 1 units. From a start within 2^-53 two steps
// reach 2^-214 for N = 7, three or more for longer numbers (as many as
// needed); then log x = k ln2 + y. Error below 2^16 + 4 + 1075 units, so
// below log_error = 2^17 units.
//
// The decision: with V the computed value and B the bound, the true value
// lies in [V - B, V + B]; rounding to nearest is monotonic, so when V - B
// and V + B round to the same double, that double is the correctly rounded
// value. Otherwise the caller repeats with more words (the functions take
// 7, 13 and 25 words: 192, 384 and 768 bits of fraction).
#ifndef HYDRIX_NUMERIC_MULTIWORD_H
#define HYDRIX_NUMERIC_MULTIWORD_H

#include "numeric/cr_tables.h"

#include <cstdint>
#include <cstring>

namespace hydrix {
namespace multiword {

template <int N> struct Fixed {
    std::uint32_t w[N]; // w[0] least significant; w[N-1] the integer part
};

template <int N> inline Fixed<N> zero() noexcept {
    Fixed<N> a;
    for (int i = 0; i < N; ++i) {
        a.w[i] = 0;
    }
    return a;
}
template <int N> inline Fixed<N> integer(std::int32_t v) noexcept {
    Fixed<N> a = zero<N>();
    a.w[N - 1] = static_cast<std::uint32_t>(v);
    return a;
}
template <int N> inline bool negative(const Fixed<N>& a) noexcept {
    return (a.w[N - 1] >> 31) != 0;
}
template <int N> inline bool is_zero(const Fixed<N>& a) noexcept {
    for (int i = 0; i < N; ++i) {
        if (a.w[i] != 0) {
            return false;
        }
    }
    return true;
}
template <int N> inline Fixed<N> add(const Fixed<N>& a, const Fixed<N>& b) noexcept {
    Fixed<N> r;
    std::uint64_t carry = 0;
    for (int i = 0; i < N; ++i) {
        const std::uint64_t t = std::uint64_t{a.w[i]} + b.w[i] + carry;
        r.w[i] = static_cast<std::uint32_t>(t);
        carry = t >> 32;
    }
    return r;
}
template <int N> inline Fixed<N> neg(const Fixed<N>& a) noexcept {
    Fixed<N> r;
    std::uint64_t carry = 1;
    for (int i = 0; i < N; ++i) {
        const std::uint64_t t = std::uint64_t{static_cast<std::uint32_t>(~a.w[i])} + carry;
        r.w[i] = static_cast<std::uint32_t>(t);
        carry = t >> 32;
    }
    return r;
}
template <int N> inline Fixed<N> sub(const Fixed<N>& a, const Fixed<N>& b) noexcept {
    return add(a, neg(b));
}
template <int N> inline Fixed<N> abs(const Fixed<N>& a) noexcept {
    return negative(a) ? neg(a) : a;
}
// The number of units, a small non-negative integer.
template <int N> inline Fixed<N> units(std::uint32_t u) noexcept {
    Fixed<N> a = zero<N>();
    a.w[0] = u;
    return a;
}

// a b, truncated towards zero.
template <int N> inline Fixed<N> mul(const Fixed<N>& a, const Fixed<N>& b) noexcept {
    const bool sign = negative(a) != negative(b);
    const Fixed<N> x = abs(a), y = abs(b);
    std::uint32_t p[2 * N];
    for (int i = 0; i < 2 * N; ++i) {
        p[i] = 0;
    }
    for (int i = 0; i < N; ++i) {
        std::uint64_t carry = 0;
        for (int j = 0; j < N; ++j) {
            const std::uint64_t t = std::uint64_t{x.w[i]} * y.w[j] + p[i + j] + carry;
            p[i + j] = static_cast<std::uint32_t>(t);
            carry = t >> 32;
        }
        p[i + N] = static_cast<std::uint32_t>(carry);
    }
    Fixed<N> r;
    for (int i = 0; i < N; ++i) {
        r.w[i] = p[i + N - 1];
    }
    return sign ? neg(r) : r;
}
// a m for a small integer m (exact while it fits).
template <int N> inline Fixed<N> mul_small(const Fixed<N>& a, std::uint32_t m) noexcept {
    const bool sign = negative(a);
    const Fixed<N> x = abs(a);
    Fixed<N> r;
    std::uint64_t carry = 0;
    for (int i = 0; i < N; ++i) {
        const std::uint64_t t = std::uint64_t{x.w[i]} * m + carry;
        r.w[i] = static_cast<std::uint32_t>(t);
        carry = t >> 32;
    }
    return sign ? neg(r) : r;
}
// a / d for a small integer d > 0, truncated towards zero.
template <int N> inline Fixed<N> div_small(const Fixed<N>& a, std::uint32_t d) noexcept {
    const bool sign = negative(a);
    const Fixed<N> x = abs(a);
    Fixed<N> r;
    std::uint64_t rem = 0;
    for (int i = N - 1; i >= 0; --i) {
        const std::uint64_t t = (rem << 32) | x.w[i];
        r.w[i] = static_cast<std::uint32_t>(t / d);
        rem = t % d;
    }
    return sign ? neg(r) : r;
}
// a / 2^s, 0 <= s < 32, truncated towards zero.
template <int N> inline Fixed<N> shift_down(const Fixed<N>& a, int s) noexcept {
    if (s == 0) {
        return a;
    }
    const bool sign = negative(a);
    const Fixed<N> x = abs(a);
    Fixed<N> r;
    for (int i = 0; i < N; ++i) {
        const std::uint32_t above = i + 1 < N ? x.w[i + 1] : 0;
        r.w[i] = (x.w[i] >> s) | (above << (32 - s));
    }
    return sign ? neg(r) : r;
}

inline std::uint64_t bits_of(double x) noexcept {
    std::uint64_t u;
    std::memcpy(&u, &x, sizeof u);
    return u;
}
inline double double_of(std::uint64_t u) noexcept {
    double x;
    std::memcpy(&x, &u, sizeof x);
    return x;
}

// A finite double with |x| < 2^31, exactly when its lowest bit is at least a
// unit (else truncated towards zero, an error below one unit).
template <int N> inline Fixed<N> from_double(double x) noexcept {
    const std::uint64_t u = bits_of(x);
    const int biased = static_cast<int>((u >> 52) & 0x7ff);
    std::uint64_t m = u & 0x000fffffffffffffu;
    int e = -1074; // x = m 2^e
    if (biased != 0) {
        m |= std::uint64_t{1} << 52;
        e = biased - 1075;
    }
    Fixed<N> a = zero<N>();
    int at = e + 32 * (N - 1); // bit position of m's lowest bit in W
    if (at < 0) {
        m = -at >= 64 ? 0 : m >> -at;
        at = 0;
    }
    const int word = at / 32, bit = at % 32;
    const std::uint64_t lo = m << bit;                       // bits at word, word + 1
    const std::uint64_t hi = bit == 0 ? 0 : m >> (64 - bit); // at word + 2
    if (word < N) {
        a.w[word] = static_cast<std::uint32_t>(lo);
    }
    if (word + 1 < N) {
        a.w[word + 1] = static_cast<std::uint32_t>(lo >> 32);
    }
    if (word + 2 < N) {
        a.w[word + 2] = static_cast<std::uint32_t>(hi);
    }
    return (u >> 63) != 0 ? neg(a) : a;
}
// A double near a (within a relative 2^-50), for choosing k.
template <int N> inline double approx(const Fixed<N>& a) noexcept {
    const bool sign = negative(a);
    const Fixed<N> x = abs(a);
    double v = 0.0;
    for (int i = N - 1; i >= 0 && i >= N - 4; --i) {
        // by signed 16-bit halves: the 32-bit build converts no unsigned
        // integer (it would take the x87 for it)
        const double upper = static_cast<std::int32_t>(x.w[i] >> 16);
        const double lower = static_cast<std::int32_t>(x.w[i] & 0xffff);
        v = v * 4294967296.0 + (upper * 65536.0 + lower);
    }
    for (int i = N - 4; i < N - 1; ++i) {
        v *= 0x1p-32;
    }
    return sign ? -v : v;
}
// A constant of cr_table (33 words, integer part first), truncated to N
// words.
template <int N> inline Fixed<N> constant(const std::uint32_t (&c)[cr_table::words]) noexcept {
    static_assert(N <= cr_table::words, "the constants have 33 words");
    Fixed<N> a;
    for (int i = 0; i < N; ++i) {
        a.w[N - 1 - i] = c[i];
    }
    return a;
}

// exp(X) = E 2^k for |X| < 760, E within exp_error units of exact.
constexpr std::uint32_t exp_error = 1u << 15;
template <int N> inline Fixed<N> exp(const Fixed<N>& X, int& k) noexcept {
    const double xd = approx(X) * 1.4426950408889634;
    k = static_cast<int>(xd + (xd < 0.0 ? -0.5 : 0.5));
    const Fixed<N> ln2 = constant<N>(cr_table::ln2);
    const Fixed<N> kl = mul_small(ln2, static_cast<std::uint32_t>(k < 0 ? -k : k));
    const Fixed<N> R = k < 0 ? add(X, kl) : sub(X, kl);
    const Fixed<N> r = shift_down(R, 8);
    Fixed<N> sum = add(integer<N>(1), r);
    Fixed<N> term = r;
    for (std::uint32_t i = 2; !is_zero(term); ++i) {
        term = div_small(mul(term, r), i);
        sum = add(sum, term);
    }
    for (int i = 0; i < 8; ++i) {
        sum = mul(sum, sum);
    }
    return sum;
}

// The number of Newton steps that take a start within 2^-53 below a unit.
template <int N> constexpr int newton_steps() {
    int bits = 53, steps = 0;
    while (bits < 32 * (N - 1) + 8) {
        bits = 2 * bits + 1;
        ++steps;
    }
    return steps;
}

// log x for x = 2^k m, m in [0.99, 2) a double, given y0 within 2^-53 of
// log m; within log_error units.
constexpr std::uint32_t log_error = 1u << 17;
template <int N> inline Fixed<N> log(int k, double m, double y0) noexcept {
    const Fixed<N> M = from_double<N>(m);
    const Fixed<N> one = integer<N>(1);
    Fixed<N> y = from_double<N>(y0);
    for (int s = 0; s < newton_steps<N>(); ++s) {
        int ke;
        Fixed<N> e = exp(neg(y), ke); // exp(-y) = e 2^ke, ke in {-1, 0, 1}
        if (ke < 0) {
            e = shift_down(e, 1);
        } else if (ke > 0) {
            e = add(e, e);
        }
        y = add(y, sub(mul(M, e), one));
    }
    const Fixed<N> kl =
        mul_small(constant<N>(cr_table::ln2), static_cast<std::uint32_t>(k < 0 ? -k : k));
    return k < 0 ? sub(y, kl) : add(y, kl);
}

// The double nearest |a| 2^k (a != 0), to nearest even, subnormal and
// overflowing results included. Built from its bits: no conversion of a
// 64-bit integer (the 32-bit build would take the x87 for it).
template <int N> inline double round(const Fixed<N>& a, int k) noexcept {
    const Fixed<N> x = abs(a);
    int top = N - 1;
    while (top > 0 && x.w[top] == 0) {
        --top;
    }
    const std::uint64_t hi = x.w[top];
    const std::uint64_t mid = top >= 1 ? x.w[top - 1] : 0, low = top >= 2 ? x.w[top - 2] : 0;
    bool sticky = false;
    for (int i = top - 3; i >= 0; --i) {
        sticky = sticky || x.w[i] != 0;
    }
    int lead = 31;
    while (((hi >> lead) & 1) == 0) {
        --lead;
    }
    // The 64 bits from the leading one down; the bits below into `sticky`.
    const std::uint64_t window = (hi << (63 - lead)) | (mid << (31 - lead)) | (low >> (lead + 1));
    sticky = sticky || (low & ((std::uint64_t{1} << (lead + 1)) - 1)) != 0;
    // The value is window 2^(E - 63), E the exponent of the leading one.
    const int E = (top - (N - 1)) * 32 + lead + k;
    const std::uint64_t infinity = 0x7ff0000000000000u;
    if (E >= 1024) {
        return double_of(infinity);
    }
    const int p = E >= -1022 ? 53 : E + 1075; // bits kept
    if (p <= 0) {
        // below 2^-1075 (p < 0): 0; in [2^-1075, 2^-1074) (p = 0): 2^-1074,
        // unless exactly 2^-1075 (a tie, to even: 0)
        const bool up = p == 0 && (sticky || (window << 1) != 0);
        return up ? double_of(1) : 0.0;
    }
    std::uint64_t m = window >> (64 - p);
    const std::uint64_t below = window << p; // the dropped bits, from the top
    const std::uint64_t half = std::uint64_t{1} << 63;
    if (below > half || (below == half && (sticky || (m & 1) != 0))) {
        ++m;
    }
    if (p < 53) {
        // m 2^-1074; m = 2^52 is the bit pattern of the least normal double
        return double_of(m);
    }
    int e = E;
    if ((m >> 53) != 0) {
        m >>= 1;
        ++e;
    }
    if (e >= 1024) {
        return double_of(infinity);
    }
    return double_of((static_cast<std::uint64_t>(e + 1023) << 52) | (m & 0x000fffffffffffffu));
}

// The correctly rounded |a| 2^k if a within `error` units of exact decides
// it (set `decided`).
template <int N>
inline double decide(const Fixed<N>& a, int k, std::uint32_t error, bool& decided) noexcept {
    const Fixed<N> x = abs(a);
    const Fixed<N> b = units<N>(error);
    const double lo = round(sub(x, b), k), hi = round(add(x, b), k);
    decided = bits_of(lo) == bits_of(hi);
    return hi;
}

} // namespace multiword
} // namespace hydrix

#endif
