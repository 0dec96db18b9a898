// The IFC-67 saturation-line equation (the K-function) over the number type
// of numeric/lanes.h: one state, or one state per lane of the array calls.
#ifndef HYDRIX_SATURATION_SATURATION_LINE_H
#define HYDRIX_SATURATION_SATURATION_LINE_H

#include "ifc67/constants.h"
#include "numeric/lanes.h"
#include "saturation/pressure_table.h"

namespace hydrix {
namespace saturation_line {

using ifc67::pc;
using ifc67::T0;
using ifc67::Tc;

// Source: IFC-67, the saturation line (docs/sources.md).
// IFC-67 saturation-line coefficients k1..k9 (K-function).
constexpr double k1 = -7.691234564;
constexpr double k2 = -26.08023696;
constexpr double k3 = -168.1706546;
constexpr double k4 = 64.23285504;
constexpr double k5 = -118.9646225;
constexpr double k6 = 4.16711732;
constexpr double k7 = 20.9750676;
constexpr double k8 = 1000000000.0;
constexpr double k9 = 6.0;

// Newton inversion of the saturation line: the library's own constants, not
// from a publication.
constexpr double pmin = 50000.0;     // lowest accepted pressure, Pa (inclusive)
constexpr double pmax = 100000000.0; // highest accepted pressure, Pa (inclusive)
constexpr double est_num = 4606.0;   // start estimate T = est_num/(est_const - ln p), K
constexpr double est_const = 24.02;
constexpr double tguess_min = 1.0;  // a tguess below this selects the estimate, °C
constexpr double tol = 1e-05;       // tolerance on |p - psat|/p
constexpr int max_evaluations = 21; // the 21st evaluation ends the iteration unconverged
// Window for the Newton iterate, °C. Past about 1500 °C the iteration cannot
// come back to the saturation line within the evaluation cap, and past some
// 7500 °C the exponential of the saturation line overflows (a trap in a host
// that unmasks overflow); below -100 °C it nears theta = 0, where it divides
// by zero. An iterate outside the window is not evaluated: not converged.
constexpr double iterate_min = -100.0;
constexpr double iterate_max = 5000.0;

// The reduced temperature theta = (tc + T0)/Tc and y = 1 - theta, each by a
// multiplication with 1/Tc (within 0.1 ulp of its exact value), from sums
// that lose little: theta = tc/Tc + T0/Tc, no rounding of tc + T0, keeps
// theta exact to a quarter ulp at low temperatures, where the exponent is
// largest; y = (Tc - T0 - tc)/Tc, with Tc - T0 exact and Tc - T0 - tc exact
// near the critical point, keeps y exact to an ulp of its own as it goes to
// zero, where the slope turns on y^2 through E.
constexpr double inv_Tc = 1.0 / Tc;
constexpr double T0_Tc = T0 / Tc;
constexpr double Tc_T0 = Tc - T0; // 374.15 K, exactly the difference of the two doubles

// Pins v to this point of the evaluation: its computation is not moved past
// what follows (the exponential, a call for one state, around which every
// vector register would have to be saved).
// Only one state needs it: the vector lanes' exponential is inline.
template <class V> [[gnu::always_inline]] inline void formed_here(V& v) noexcept {
#if defined(__GNUC__)
    if constexpr (Lanes<V>::scalar) {
        __asm__ volatile("" : "+x"(v));
    }
#endif
}

// psat (Pa) at the reduced temperature theta = T/Tc and y = 1 - theta, each
// formed by the caller to the accuracy it can give, and with Deriv its slope
// dpsatdt (Pa/K); without Deriv dpsatdt is not touched.
template <bool Deriv, class V>
[[gnu::always_inline]] inline void pressure_at(V& psat, V& dpsatdt, V theta, V y) noexcept {
    using L = Lanes<V>;
    // psat = pc exp(N/(theta D) - y/E), y = 1 - theta, with
    // N = k1 y + ... + k5 y^5, D = 1 + k6 y + k7 y^2, E = k8 y^2 + k9.
    // The polynomials in y go by powers of y^2 (Estrin) and N/(theta D) is
    // (N/y) (y/(theta D)), whose division waits for D only: the chain of
    // dependent operations in front of the exponential is half as long.
    const V y2 = y * y;
    const V Ny = (k1 + k2 * y) + y2 * ((k3 + k4 * y) + y2 * k5);
    const V D = (1.0 + k6 * y) + k7 * y2;
    const V thetaD = theta * D;
    const V w = y / thetaD;
    const V A = Ny * w;
    const V E = k8 * y2 + k9;
    const V B = y / E;
    const V X = A - B;
    if (!Deriv) {
        psat = pc * L::exp(X);
        return;
    }
    // d/dtheta of the exponent: P = dN/dtheta, Q = d(theta D)/dtheta,
    // R = dB/dtheta. Its slope in 1/K is formed before the exponential, so
    // only that slope lives across it and only the product with psat waits
    // for it.
    const V P = -((k1 + (2.0 * k2) * y) + y2 * (((3.0 * k3) + (4.0 * k4) * y) + y2 * (5.0 * k5)));
    const V Q = D - theta * (k6 + (2.0 * k7) * y);
    const V R = ((2.0 * k8) * y * B - 1.0) / E;
    const V dAdtheta = (P - A * Q) / thetaD;
    V dXdt = (dAdtheta - R) * inv_Tc;
    formed_here(dXdt);
    const V ps = pc * L::exp(X);
    psat = ps;
    dpsatdt = ps * dXdt;
}

// psat at tc (°C) by the K-function itself, whatever tc.
template <bool Deriv, class V>
[[gnu::always_inline]] inline void pressure_by_k_function(V& psat, V& dpsatdt, V tc) noexcept {
    pressure_at<Deriv>(psat, dpsatdt, tc * inv_Tc + T0_Tc, (Tc_T0 - tc) * inv_Tc);
}

// The range of the Taylor rows of pressure_table.h, °C (both ends
// inclusive), and the factor that takes tc to its row: round(tc 128/350).
constexpr double table_min = 0.0;
constexpr double table_max = 350.0;
constexpr double rows_per_kelvin = 128.0 / 350.0;
static_assert(pressure_rows == 129, "rows 0 to 128 for tc from 0 to 350 °C");

// The columns of a row: its centre c (°C), then psat's Taylor coefficients
// in u = tc - c, a0 and a1 each as a double and its remainder, a2..a10;
// then the slope's coefficients k a_k, k = 2..10, each the double product
// of k and a_k.
constexpr int col_centre = 0;
constexpr int col_a0 = 1;        // a0 in two parts
constexpr int col_a1 = 3;        // a1 in two parts; a_k at col_a1 + k for k = 2..10
constexpr int col_products = 12; // k a_k at col_products + k for k = 2..10
static_assert(col_products + 10 == pressure_columns - 2, "one column of padding");

// psat (Pa) and with Deriv its slope (Pa/K) at u = tc - c from the row of
// centre c: the polynomial and its derivative. The truncation is below
// 1e-21 (value) and 1e-18 (slope), relative. Each polynomial is
// summed by Estrin's scheme in u, u^2, u^4, u^8 except its constant term,
// which comes in last and in two parts: u times the rest is under a tenth
// of it, so the sum is within 0.65 ulp of the exact value (0.7 for the
// slope; worst seen against 40-digit values: 0.649 ulp at tc =
// 4.012702782608076 °C, the slope 0.650 ulp). (The K-function itself, in double, is off by up to
// some 40 ulps near 0 °C, where the exponent reaches -9 and an ulp of it is 14 ulps of psat.)
template <bool Deriv, class V, class Row>
[[gnu::always_inline]] inline void pressure_from_row(V& psat, V& dpsatdt, const Row& r,
                                                     V u) noexcept {
    const auto a = [&r](int k) { return r[col_a1 + k]; }; // a_k, k = 2..10
    const V u2 = u * u;
    const V u4 = u2 * u2;
    const V u8 = u4 * u4;
    const V qa = ((r[col_a1] + a(2) * u) + u2 * (a(3) + a(4) * u)) +
                 u4 * ((a(5) + a(6) * u) + u2 * (a(7) + a(8) * u)) + u8 * (a(9) + a(10) * u);
    psat = r[col_a0] + (r[col_a0 + 1] + u * qa);
    if (Deriv) {
        // k a_k: one state reads the products, the vector lanes form them
        // (the same doubles) instead of loading nine more columns per lane.
        const auto b = [&](int k) {
            if constexpr (Lanes<V>::scalar) {
                return r[col_products + k];
            } else {
                return static_cast<double>(k) * a(k);
            }
        };
        const V qb = ((b(2) + b(3) * u) + u2 * (b(4) + b(5) * u)) +
                     u4 * ((b(6) + b(7) * u) + u2 * (b(8) + b(9) * u)) + u8 * b(10);
        dpsatdt = r[col_a1] + (r[col_a1 + 1] + u * qb);
    }
}

// psat (Pa) at tc (°C) within the table's range, from the row nearest tc,
// and with Deriv its slope (Pa/K). No rounding of the temperature comes in:
// u = tc - c is exact (Sterbenz's lemma: |u| <= h/2 <= c/2, or c = 0).
template <bool Deriv, class V>
[[gnu::always_inline]] inline void pressure_tabulated(V& psat, V& dpsatdt, V tc) noexcept {
    const auto r = Lanes<V>::table_row(pressure_table, tc * rows_per_kelvin);
    pressure_from_row<Deriv>(psat, dpsatdt, r, tc - r[col_centre]);
}

// The same at the temperature tc + dt given in two parts (dt small beside
// tc), from the row nearest their sum: u = (tc - c) + dt, with tc - c exact
// where c lies within a factor two of tc. The sum tc + dt is never rounded
// into the result.
template <bool Deriv, class V>
[[gnu::always_inline]] inline void pressure_tabulated(V& psat, V& dpsatdt, V tc, V dt) noexcept {
    const auto r = Lanes<V>::table_row(pressure_table, (tc + dt) * rows_per_kelvin);
    pressure_from_row<Deriv>(psat, dpsatdt, r, (tc - r[col_centre]) + dt);
}

// psat (Pa) at tc (°C), and with Deriv its slope dpsatdt (Pa/K); without
// Deriv dpsatdt is not touched. From 0 to 350 °C by the table, elsewhere
// (and for NaN) by the K-function. Lanes on both sides of the range take
// both, each lane its own.
template <bool Deriv, class V>
[[gnu::always_inline]] inline void pressure(V& psat, V& dpsatdt, V tc) noexcept {
    using L = Lanes<V>;
    if constexpr (L::scalar) {
        if (tc >= table_min && tc <= table_max) {
            pressure_tabulated<Deriv>(psat, dpsatdt, tc);
        } else {
            pressure_by_k_function<Deriv>(psat, dpsatdt, tc);
        }
    } else {
        const auto in = L::both(tc >= table_min, tc <= table_max);
        if (L::none(L::not_(in))) {
            pressure_tabulated<Deriv>(psat, dpsatdt, tc);
            return;
        }
        V ps = L::splat(0.0);
        V dps = ps;
        pressure_by_k_function<Deriv>(ps, dps, tc);
        if (!L::none(in)) {
            V ps_t = ps;
            V dps_t = dps;
            pressure_tabulated<Deriv>(ps_t, dps_t, L::select(in, tc, L::splat(table_min)));
            ps = L::select(in, ps_t, ps);
            dps = L::select(in, dps_t, dps);
        }
        psat = ps;
        if (Deriv) {
            dpsatdt = dps;
        }
    }
}

// The slope dpsat/dT that the Newton inversion returns (as dtsatdp = 1/slope)
// belongs to its last evaluated iterate. That iterate is a double, the sum
// t + step of the one before rounded, and near the critical point 1/slope
// moves by some 190 ulps per ulp of the temperature, so the rounding of the
// iterate, not the evaluation, would set its error. The slope is therefore
// carried to the unrounded iterate t + step to first order: with e the
// rounding error of the sum (exact, by Knuth's two-sum) and the secant of
// the slope over the last two iterates for its derivative,
//   slope(t + step) = slope(t') + (slope(t') - slope(t)) e/(t' - t),
// t' the rounded iterate. The first evaluation (the start) takes no
// correction. The secant needs two or three digits only; a step that
// rounds away (t' = t) takes none either.
template <class V> struct NewtonSlope {
    V before = V{}; // the slope at the iterate before the last evaluated one
    V last = V{};   // the slope at the last evaluated iterate
    V e = V{};      // the rounding error of the last evaluated iterate
    V h = V{};      // the step that formed it, t' - t
    V e_next = V{}; // the same two for the iterate to be evaluated next
    V h_next = V{};

    // After an evaluation at t with slope dps: the next iterate t + step,
    // its rounding error kept.
    [[gnu::always_inline]] V step(V t, V step_, V dps) noexcept {
        before = last;
        last = dps;
        e = e_next;
        h = h_next;
        const V next = t + step_;
        h_next = next - t; // exact wherever t' and t lie within a factor 2
        e_next = (t - (next - h_next)) + (step_ - h_next);
        return next;
    }
    // The slope at the last evaluated iterate before its rounding. The one
    // division runs once, after the iteration, beside its last evaluation.
    [[gnu::always_inline]] V at_exact_iterate() const noexcept {
        using L = Lanes<V>;
        const typename L::Mask stepped = h != 0.0;
        const V ratio = L::select(stepped, e / L::select(stepped, h, L::splat(1.0)), L::splat(0.0));
        return last + (last - before) * ratio;
    }
};

} // namespace saturation_line
} // namespace hydrix

#endif
