// The Taylor shift of a polynomial to a new origin, at compile time in
// double-double arithmetic: the coefficients of p(x0 + u) in powers of u from
// those of p(x) in powers of x. A polynomial whose terms are much larger than
// its value on an interval (sub-region 1's enthalpy in theta, sub-region 2's
// last term in X) loses digits to cancellation when summed in powers of x;
// in powers of u = x - x0, x0 inside the interval, its terms are of the size
// of the value, and u itself is exact for x in [x0/2, 2 x0] (Sterbenz).
#ifndef HYDRIX_NUMERIC_TAYLOR_SHIFT_H
#define HYDRIX_NUMERIC_TAYLOR_SHIFT_H

namespace hydrix {
namespace taylor {

// A double-double: hi + lo with |lo| at most half an ulp of hi.
struct Twofold {
    double hi, lo;
};
constexpr Twofold two_sum(double x, double y) {
    const double s = x + y;
    const double yy = s - x;
    return {s, (x - (s - yy)) + (y - yy)};
}
constexpr Twofold split(double x) {
    const double c = 134217729.0 * x; // 2^27 + 1, Dekker's splitter
    const double hi = c - (c - x);
    return {hi, x - hi};
}
constexpr Twofold two_product(double x, double y) {
    const double p = x * y;
    const Twofold u = split(x), v = split(y);
    return {p, ((u.hi * v.hi - p) + u.hi * v.lo + u.lo * v.hi) + u.lo * v.lo};
}
constexpr Twofold add(Twofold x, Twofold y) {
    const Twofold s = two_sum(x.hi, y.hi);
    return two_sum(s.hi, s.lo + x.lo + y.lo);
}
constexpr Twofold scale(Twofold x, double y) {
    const Twofold p = two_product(x.hi, y);
    return two_sum(p.hi, p.lo + x.lo * y);
}

// The coefficients a[k] of p(x0 + u) = sum_k a[k] u^k, to double-double.
template <int N> struct Shifted {
    Twofold a[N];
    // a[k] times m(k), rounded once: m = 1 for the coefficients themselves,
    // k for those of the first derivative in u, k (k - 1) for the second.
    constexpr double times(int k, double m) const { return m * a[k].hi + m * a[k].lo; }
};

// By repeated synthetic division by (x - x0), from coefficients given to
// double-double (a decimal coefficient whose double misses digits that the
// cancellation would bring out) or to double.
template <int N> constexpr Shifted<N> shift(const Twofold (&c)[N], double x0) {
    Shifted<N> r{};
    for (int i = 0; i < N; ++i) {
        r.a[i] = add(c[i], Twofold{0.0, 0.0});
    }
    for (int k = 0; k < N - 1; ++k) {
        for (int i = N - 2; i >= k; --i) {
            r.a[i] = add(r.a[i], scale(r.a[i + 1], x0));
        }
    }
    return r;
}

template <int N> constexpr Shifted<N> shift(const double (&c)[N], double x0) {
    Twofold t[N] = {};
    for (int i = 0; i < N; ++i) {
        t[i] = {c[i], 0.0};
    }
    return shift(t, x0);
}

} // namespace taylor
} // namespace hydrix

#endif
