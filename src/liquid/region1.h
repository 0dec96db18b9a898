// Compressed liquid water after the 1967 IFC Formulation for Industrial Use
// (IFC-67), sub-region 1: the reduced specific volume chi(theta, beta) and the
// reduced enthalpy eps(theta, beta), with theta = T/647.3 K and
// beta = p/22120000 Pa; and the liquid viscosity, an exponential law in
// temperature with a linear pressure correction measured from the saturation
// pressure.
//
// One evaluation forms the reduced variables, the auxiliary functions Y, S, Z,
// the one real power Z^(5/17) and the shared integer powers once (Region1);
// the volume, the enthalpy and their slopes are then read from it. Written
// over the number type of numeric/lanes.h, so the procedures, the whole-state
// call and the array calls run the same operations.
#ifndef HYDRIX_LIQUID_REGION1_H
#define HYDRIX_LIQUID_REGION1_H

#include "ifc67/constants.h"
#include "numeric/lanes.h"
#include "numeric/ln10_split.h"
#include "numeric/taylor_shift.h"
#include "saturation/saturation_line.h"

namespace hydrix {
namespace region1 {

using hydrix::Slopes;

using ifc67::pc;
using ifc67::T0;
using ifc67::Tc;
using ifc67::vc;
constexpr double hc = ifc67::pcvc; // enthalpy unit pc vc, J/kg

// Source: IFC-67, sub-region 1, its constants a1 to a12 (docs/sources.md).
// IFC-67 sub-region 1 coefficients a1..a12.
constexpr double a1 = 0.8438375405;
constexpr double a2 = 0.0005362162162;
constexpr double a3 = 1.72;
constexpr double a4 = 0.07342278489;
constexpr double a5 = 0.0497585887;
constexpr double a6 = 0.65371543;
constexpr double a7 = 1.15e-06;
constexpr double a8 = 1.5108e-05;
constexpr double a9 = 0.14188;
constexpr double a10 = 7.002753165;
constexpr double a11 = 0.0002995284926;
constexpr double a12 = 0.204;

// Source: IFC-67, sub-region 1, its constants A0 to A22 (docs/sources.md).
// IFC-67 sub-region 1 coefficients A0..A22; A2 has a zero factor in the
// enthalpy and none in the volume, so it does not appear.
constexpr double A0 = 6824.687741;
constexpr double A1 = -542.2063673;
constexpr double A3 = 39412.86787;
constexpr double A4 = -67332.77739;
constexpr double A5 = 99023.81028;
constexpr double A6 = -109391.1774;
constexpr double A7 = 85908.41667;
constexpr double A8 = -45111.68742;
constexpr double A9 = 14181.38926;
constexpr double A10 = -2017.271113;
constexpr double A11 = 7.982692717;
constexpr double A12 = -0.02616571843;
constexpr double A13 = 0.00152241179;
constexpr double A14 = 0.02284279054;
constexpr double A15 = 242.1647003;
constexpr double A16 = 1.269716088e-10;
constexpr double A17 = 2.074838328e-07;
constexpr double A18 = 2.17402035e-08;
constexpr double A19 = 1.105710498e-09;
constexpr double A20 = 12.93441934;
constexpr double A21 = 1.308119072e-05;
constexpr double A22 = 6.047626338e-14;

// Temperature polynomial of the reduced enthalpy,
// A0 theta - sum over v = 1..10 of (v - 2) Av theta^(v-1), ascending powers:
// the coefficient of theta^k is eps_factor[k] eps_coef[k].
constexpr double eps_coef[10] = {A1, A0, A3, A4, A5, A6, A7, A8, A9, A10};
constexpr double eps_factor[10] = {1.0, 1.0, -1.0, -2.0, -3.0, -4.0, -5.0, -6.0, -7.0, -8.0};
// Its terms reach 1e4 over 0 to 350 °C where its value is some 0.2 to 10,
// so it cancels by up to five digits: summed in powers of theta, and with
// the products (v - 2) Av rounded to double, it is off by 1e-12 in eps, 1e8
// ulps of h near 0 °C. It is summed instead in powers of
// u = theta - theta_0 with its Taylor coefficients there, formed at compile
// time in double-double from the exact products (numeric/taylor_shift.h):
// terms of the size of the value. u is exact for theta in
// [theta_0/2, 2 theta_0], -50 to 617 °C. Horner's rule in u for the value
// and for its theta-derivative.
constexpr double theta_0 = 0.6875; // 11/16, 172 °C
struct ShiftedPoly {
    double c[10]; // value
    double d[9];  // theta-derivative
};
constexpr ShiftedPoly shift_eps_poly() {
    // The coefficients as the exact products eps_factor eps_coef.
    taylor::Twofold exact[10] = {};
    for (int k = 0; k < 10; ++k) {
        exact[k] = taylor::two_product(eps_factor[k], eps_coef[k]);
    }
    const taylor::Shifted<10> a = taylor::shift(exact, theta_0);
    ShiftedPoly r{};
    for (int k = 0; k < 10; ++k) {
        r.c[k] = a.times(k, 1.0);
    }
    for (int k = 1; k < 10; ++k) {
        r.d[k - 1] = a.times(k, static_cast<double>(k));
    }
    return r;
}
constexpr ShiftedPoly eps_shifted = shift_eps_poly();

constexpr double z_exp = 5.0 / 17.0; // Z enters both equations as Z^(-5/17)

// Source: the liquid viscosity correlation, publication not recorded
// (docs/sources.md).
// Liquid viscosity mu = mu_a 10^(mu_b/(tc + mu_c)) (1 + mu_d (p - psat)(tc - mu_e)).
constexpr double mu_a = 2.414e-05;  // Pa s
constexpr double mu_b = 247.8;      // K
constexpr double mu_c = 133.15;     // °C: tc + mu_c = T - 140 K
constexpr double mu_d = 1.0467e-11; // 1/(Pa K)
constexpr double mu_e = 31.85;      // °C: tc - mu_e = T - 305 K
// d(10^x)/dT = -(ln10/mu_b) x^2 10^x, x = mu_b/(tc + mu_c); ln 10 as the
// double that ten_to uses (numeric/ln10_split.h).
constexpr double ln10_over_mu_b = ln10_split::L / mu_b;

// Reduced variables and the auxiliary functions Y, S, Z of one sub-region 1
// evaluation, shared by the volume and the enthalpy equations.
template <class V> struct Region1 {
    V t, b;                  // theta, beta
    V it, t2, it2, it4, it6; // 1/theta and the powers that Y needs
    V Y, S, rS, Z;           // Y, the radicand S, sqrt(S), Z = Y + sqrt(S)
    V pZ;                    // Z^(5/17), the one real power of both equations
    // Integer powers of theta, 1/theta, beta and a6 - theta, and the
    // reciprocal denominators, formed once by multiplication.
    V t10, t11, t17, t18, t19, it20;
    V b2, b3, u2, u8, u9;
    V d7, d8, d10; // 1/(a7 + theta^19), 1/(a8 + theta^11), 1/(a10 + beta)
    // The enthalpy's temperature polynomial and its theta-derivative: two
    // long Horner chains in theta alone, formed with the reduced variables
    // so that they run beside the chain to Z^(5/17). A caller that reads
    // neither pays nothing: every routine here is inlined, and the compiler
    // drops what is not read.
    V poly, dpoly;
};

// The two validity tests of sub-region 1: the radicand S of Z = Y + sqrt(S)
// must be non-negative (positive when `zero_radicand_ok` is false: the
// enthalpy refuses S = 0, the volume accepts it; a NaN fails either way), and
// Z must not be negative. A Z that comes out NaN from infinite intermediates
// (theta = 0, say) is refused too, and so are infinite inputs, which pass
// both tests only to give NaN. The mask is false for a refused state.
//
// In two parts, for a caller with work of its own that needs none of the
// region: form_radicand forms the reduced variables, Y and S and tests S;
// form_rest takes the root, Z and its test, the shared powers and Z^(5/17).
// Work issued between the two runs while the root and the power do. A caller
// that wants the steps apart takes form_z (the root, Z and its test),
// form_powers and form_power (Z^(5/17)) in its own order.
template <class V>
[[gnu::always_inline]] inline typename Lanes<V>::Mask
form_radicand(Region1<V>& s, V p, V tc, bool zero_radicand_ok) noexcept {
    using L = Lanes<V>;
    typename L::Mask ok = L::both(L::finite(p), L::finite(tc));
    if (L::none(ok)) {
        return ok;
    }
    s.t = (tc + T0) / Tc;
    s.b = p / pc;
    s.it = 1.0 / s.t;
    s.t2 = s.t * s.t;
    s.it2 = s.it * s.it;
    s.it4 = s.it2 * s.it2;
    s.it6 = s.it4 * s.it2;
    s.Y = 1.0 - a1 * s.t2 - a2 * s.it6;
    s.S = a3 * s.Y * s.Y - 2.0 * a4 * s.t + 2.0 * a5 * s.b;
    const V u = s.t - theta_0;
    s.poly = L::splat(eps_shifted.c[9]);
    for (int i = 8; i >= 0; --i) {
        s.poly = s.poly * u + eps_shifted.c[i];
    }
    s.dpoly = L::splat(eps_shifted.d[8]);
    for (int i = 7; i >= 0; --i) {
        s.dpoly = s.dpoly * u + eps_shifted.d[i];
    }
    return L::both(ok, zero_radicand_ok ? s.S >= 0.0 : s.S > 0.0);
}

// The shared integer powers and reciprocal denominators, from the reduced
// variables alone.
template <class V> [[gnu::always_inline]] inline void form_powers(Region1<V>& s) noexcept {
    const V t = s.t;
    const V t4 = s.t2 * s.t2;
    const V t8 = t4 * t4;
    s.t10 = t8 * s.t2;
    s.t11 = s.t10 * t;
    const V t16 = t8 * t8;
    s.t17 = t16 * t;
    s.t18 = s.t17 * t;
    s.t19 = s.t18 * t;
    s.it20 = (s.it4 * s.it6) * (s.it4 * s.it6);
    s.b2 = s.b * s.b;
    s.b3 = s.b2 * s.b;
    const V u = a6 - t;
    s.u2 = u * u;
    s.u8 = (s.u2 * s.u2) * (s.u2 * s.u2);
    s.u9 = s.u8 * u;
    s.d7 = 1.0 / (a7 + s.t19);
    s.d8 = 1.0 / (a8 + s.t11);
    s.d10 = 1.0 / (a10 + s.b);
}

// The root and Z, and the sign test of Z, for the states that form_radicand
// accepted (ok).
template <class V>
[[gnu::always_inline]] inline typename Lanes<V>::Mask form_z(Region1<V>& s,
                                                             typename Lanes<V>::Mask ok) noexcept {
    using L = Lanes<V>;
    if (L::none(ok)) {
        return ok;
    }
    s.rS = L::sqrt(s.S);
    s.Z = s.Y + s.rS;
    return L::both(ok, s.Z >= 0.0);
}

// The rest of the evaluation, for the states that form_radicand accepted
// (ok): the root and its test, the powers and Z^(5/17).
template <class V>
[[gnu::always_inline]] inline typename Lanes<V>::Mask
form_rest(Region1<V>& s, typename Lanes<V>::Mask ok) noexcept {
    ok = form_z(s, ok);
    if (Lanes<V>::none(ok)) {
        return ok;
    }
    form_powers(s);
    s.pZ = Lanes<V>::pow(s.Z, z_exp);
    return ok;
}

// Z^(5/17), for a caller that took the root and its test (form_z) and
// formed the powers (form_powers) itself, with work of its own between.
// InlineFused: one state in a function compiled for FMA (numeric/fused.h),
// which takes the power's fused quick path inline (r to 2^-100, undecided
// about 1 argument in 4000) instead of the plain one and, where that leaves
// the rounding open, the call to the fused form: the same correctly rounded
// value, some ten operations fewer on the chain from Z to the power.
template <class V, bool InlineFused = false>
[[gnu::always_inline]] inline void form_power(Region1<V>& s) noexcept {
    if constexpr (InlineFused) {
        s.pZ = fixed_power<fixed_power_table::power_5_17, fused::Fused>(s.Z);
    } else {
        s.pZ = Lanes<V>::pow(s.Z, z_exp);
    }
}

// The whole evaluation.
template <class V>
[[gnu::always_inline]] inline typename Lanes<V>::Mask form(Region1<V>& s, V p, V tc,
                                                           bool zero_radicand_ok) noexcept {
    return form_rest(s, form_radicand(s, p, tc, zero_radicand_ok));
}

// The density rho = 1/(vc chi) with the slopes a caller needs: Dp the
// pressure slope, Dt the temperature slope. The mask is false where the
// density or a requested slope is not finite (finite inputs far outside any
// physical range can overflow the terms of chi; at S = 0 exactly the slopes
// divide by sqrt(S) = 0): no density to report.
// volume is the specific volume vc chi (m³/kg) that the density inverts: the
// compressibility and the kinematic viscosity multiply by it rather than
// divide by the density.
//
// In two parts, like the evaluation: density_terms sums the terms of chi and
// of its slopes that need neither the root nor Z (from form_radicand and
// form_powers), the second part adds the terms in Z. The sums are the same
// either way; a caller with the first part in hand before the root issues
// it there, so that it runs beside the chain instead of behind it.
template <class V> struct DensityTerms {
    V rest;   // chi but W
    V rest_b; // d chi/d beta but the term in Z
    V rest_t; // d chi/d theta but the term in Z
};

template <bool Dp, bool Dt, class V>
[[gnu::always_inline]] inline DensityTerms<V> density_terms(const Region1<V>& s) noexcept {
    const V t = s.t, b = s.b, t2 = s.t2, it = s.it;
    const V t10 = s.t10, t17 = s.t17, t18 = s.t18, t19 = s.t19, it20 = s.it20;
    const V b2 = s.b2, b3 = s.b3, u2 = s.u2, u8 = s.u8, u9 = s.u9;
    const V d7 = s.d7, d8 = s.d8, d10 = s.d10;
    const V d10_2 = d10 * d10;
    const V d10_4 = d10_2 * d10_2;
    DensityTerms<V> r{};
    // Pressure polynomial of the term over a8 + theta^11.
    const V Pb = A17 + 2.0 * A18 * b + 3.0 * A19 * b2;
    const V G20 = a11 - 3.0 * d10_4;
    // The terms but W need no power of Z: summed while the chain to W runs,
    // so that W is added last.
    r.rest = A12 + A13 * t + A14 * t2 + A15 * u8 * u2 + A16 * d7 - Pb * d8 -
             A20 * t18 * (a9 + t2) * G20 + 3.0 * A21 * (a12 - t) * b2 + 4.0 * A22 * b3 * it20;
    if (Dp) {
        r.rest_b = -(2.0 * A18 + 6.0 * A19 * b) * d8 - 12.0 * A20 * t18 * (a9 + t2) * d10_4 * d10 +
                   6.0 * A21 * (a12 - t) * b + 12.0 * A22 * b2 * it20;
    }
    if (Dt) {
        r.rest_t = A13 + 2.0 * A14 * t - 10.0 * A15 * u9 - 19.0 * A16 * t18 * d7 * d7 +
                   11.0 * t10 * Pb * d8 * d8 - A20 * G20 * (18.0 * a9 * t17 + 20.0 * t19) -
                   3.0 * A21 * b2 - 80.0 * A22 * b3 * it20 * it;
    }
    return r;
}

// W = A11 a5 Z^(-5/17), the term of chi in Z.
template <class V> [[gnu::always_inline]] inline V chi_z_term(const Region1<V>& s) noexcept {
    return A11 * a5 / s.pZ;
}

template <bool Dp, bool Dt, class V>
[[gnu::always_inline]] inline typename Lanes<V>::Mask
density_from(const Region1<V>& s, V W, const DensityTerms<V>& terms, Slopes<V>& out,
             V& volume) noexcept {
    using L = Lanes<V>;
    const V t = s.t, it = s.it, it6 = s.it6;
    const V Y = s.Y, rS = s.rS, Z = s.Z;

    const V chi = W + terms.rest;
    volume = chi * vc;
    const V r = 1.0 / volume;
    typename L::Mask ok = L::both(L::finite(r), r != 0.0);
    out.value = r;
    if (!Dp && !Dt) {
        return ok;
    }
    if (L::none(ok)) {
        return ok;
    }

    const V iZ = 1.0 / Z;
    const V irS = 1.0 / rS;
    // rho = 1/(vc chi): d rho = -rho^2 vc d chi. The slope of chi is scaled
    // while the division for rho runs, so two products follow it.
    const V r2 = -(r * r);
    if (Dp) {
        const V dchidb = -z_exp * a5 * W * iZ * irS + terms.rest_b;
        out.ddp = r2 * (dchidb * (vc / pc)); // d beta = dp/pc
        ok = L::both(ok, L::finite(out.ddp));
    }
    if (Dt) {
        const V it7 = it6 * it;
        const V Yp = 6.0 * a2 * it7 - 2.0 * a1 * t; // Y'
        const V Zp = Yp + (a3 * Y * Yp - a4) * irS; // Z'
        const V dchidt = -z_exp * W * Zp * iZ + terms.rest_t;
        out.ddt = r2 * (dchidt * (vc / Tc)); // d theta = dT/Tc
        ok = L::both(ok, L::finite(out.ddt));
    }
    return ok;
}

template <bool Dp, bool Dt, class V>
[[gnu::always_inline]] inline typename Lanes<V>::Mask
density(const Region1<V>& s, const DensityTerms<V>& terms, Slopes<V>& out, V& volume) noexcept {
    return density_from<Dp, Dt>(s, chi_z_term(s), terms, out, volume);
}

// The whole density at once: the division for W issued first, the terms
// summed while it runs.
template <bool Dp, bool Dt, class V>
[[gnu::always_inline]] inline typename Lanes<V>::Mask density(const Region1<V>& s, Slopes<V>& out,
                                                              V& volume) noexcept {
    const V W = chi_z_term(s);
    const DensityTerms<V> terms = density_terms<Dp, Dt>(s);
    return density_from<Dp, Dt>(s, W, terms, out, volume);
}

template <bool Dp, bool Dt, class V>
[[gnu::always_inline]] inline typename Lanes<V>::Mask density(const Region1<V>& s,
                                                              Slopes<V>& out) noexcept {
    V volume;
    return density<Dp, Dt>(s, out, volume);
}

// The specific enthalpy in two parts, as the density: enthalpy_terms forms what needs neither the
// root nor Z, the second part the rest.
template <class V> struct EnthalpyTerms {
    V Yp;   // Y'
    V rest; // eps but Vz BZ
    // The slopes: Gb and the terms of d eps/d beta after the one in Z (added
    // in this order), and d eps/d theta but its terms in Z.
    V Gb, q8, h20, c21, c22, rest_t;
};

template <bool Deriv, class V>
[[gnu::always_inline]] inline EnthalpyTerms<V> enthalpy_terms(const Region1<V>& s) noexcept {
    const V t = s.t, b = s.b, it = s.it, t2 = s.t2, it6 = s.it6;
    const V it7 = it6 * it;
    const V t10 = s.t10, t11 = s.t11, t17 = s.t17, t18 = s.t18, t19 = s.t19, it20 = s.it20;
    const V b2 = s.b2, b3 = s.b3, u8 = s.u8, u9 = s.u9;
    const V d7 = s.d7, d8 = s.d8, d10 = s.d10;
    const V b4 = b2 * b2;
    const V d10_3 = d10 * d10 * d10;
    EnthalpyTerms<V> r{};
    r.Yp = 6.0 * a2 * it7 - 2.0 * a1 * t;
    // Coefficient of beta: also the first term of d eps/d beta.
    const V Gb = A12 - A14 * t2 + A15 * (9.0 * t + a6) * u9 + A16 * (20.0 * t19 + a7) * d7 * d7;
    const V Q8 = (12.0 * t11 + a8) * d8 * d8;
    const V Pb = A17 * b + A18 * b2 + A19 * b3;
    const V H20 = A20 * t18 * (17.0 * a9 + 19.0 * t2);
    const V K20 = d10_3 + a11 * b;
    // Likewise the terms without Z^(5/17), and Vz BZ last.
    r.rest = s.poly + Gb * b - Q8 * Pb + H20 * K20 + A21 * a12 * b3 + 21.0 * A22 * b4 * it20;
    if (Deriv) {
        r.Gb = Gb;
        r.q8 = (A17 + 2.0 * A18 * b + 3.0 * A19 * b2) * Q8;
        r.h20 = H20 * (a11 - 3.0 * d10_3 * d10);
        r.c21 = 3.0 * A21 * a12 * b2;
        r.c22 = 84.0 * A22 * b3 * it20;
        r.rest_t = s.dpoly +
                   b * (-2.0 * A14 * t - 90.0 * A15 * t * u8 +
                        38.0 * A16 * t18 * (9.0 * a7 - 10.0 * t19) * d7 * d7 * d7) -
                   t10 * (110.0 * a8 - 132.0 * t11) * d8 * d8 * d8 * Pb +
                   A20 * (306.0 * a9 * t17 + 380.0 * t19) * K20 - 420.0 * A22 * b4 * it20 * it;
    }
    return r;
}

// Pins the sums of one state's terms where they are formed
// (saturation_line::formed_here): a caller that forms them before the root
// keeps the compiler from sinking them past its tests of S and Z to where they
// are read. Nothing for the vector lanes.
template <bool Dp, bool Dt, class V>
[[gnu::always_inline]] inline void formed_here(DensityTerms<V>& r) noexcept {
    saturation_line::formed_here(r.rest);
    if (Dp) {
        saturation_line::formed_here(r.rest_b);
    }
    if (Dt) {
        saturation_line::formed_here(r.rest_t);
    }
}

template <bool Deriv, class V>
[[gnu::always_inline]] inline void formed_here(EnthalpyTerms<V>& r) noexcept {
    saturation_line::formed_here(r.rest);
    if (Deriv) {
        saturation_line::formed_here(r.Gb);
        saturation_line::formed_here(r.q8);
        saturation_line::formed_here(r.h20);
        saturation_line::formed_here(r.c21);
        saturation_line::formed_here(r.c22);
        saturation_line::formed_here(r.rest_t);
    }
}

template <bool Deriv, class V>
[[gnu::always_inline]] inline typename Lanes<V>::Mask
enthalpy(const Region1<V>& s, const EnthalpyTerms<V>& terms, Slopes<V>& out) noexcept {
    using L = Lanes<V>;
    const V t = s.t, it4 = s.it4;
    const V Y = s.Y, rS = s.rS, Z = s.Z;
    const V Yp = terms.Yp;

    const V Vz = A11 / s.pZ;
    const double a3m1 = a3 - 1.0;
    const V YYp = Y * Yp;
    const V BZ = Z * ((17.0 / 29.0) * Z - (17.0 / 12.0) * Y + (5.0 / 12.0) * t * Yp) + a4 * t -
                 a3m1 * t * YYp;
    const V eps = Vz * BZ + terms.rest;
    typename L::Mask ok = L::finite(eps);
    out.value = hc * eps;
    if (!Deriv || L::none(ok)) {
        return ok;
    }

    const V iZ = 1.0 / Z;
    const V irS = 1.0 / rS;
    const V it8 = it4 * it4;
    const V Ypp = -2.0 * a1 - 42.0 * a2 * it8; // Y''
    const V Zp = Yp + (a3 * YYp - a4) * irS;   // Z'
    const V depsdb = terms.Gb +
                     a5 * Vz * (1.0 + z_exp * t * ((Z + a3m1 * Y) * Yp - a4) * iZ * irS) -
                     terms.q8 + terms.h20 + terms.c21 + terms.c22;
    const V depsdt = t * Vz *
                         ((5.0 / 12.0) * (Z * Ypp + Zp * Yp) - a3m1 * (Yp * Yp + Y * Ypp) -
                          z_exp * Zp * iZ * ((5.0 / 12.0) * Z * Yp - a3m1 * YYp + a4)) +
                     terms.rest_t;
    // h = hc eps, d beta = dp/pc, d theta = dT/Tc.
    out.ddp = (hc / pc) * depsdb;
    out.ddt = (hc / Tc) * depsdt;
    return L::both(ok, L::both(L::finite(out.ddp), L::finite(out.ddt)));
}

// The specific enthalpy h = hc eps, with both slopes when Deriv. The mask is
// false where eps or a requested slope is not finite.
template <bool Deriv, class V>
[[gnu::always_inline]] inline typename Lanes<V>::Mask enthalpy(const Region1<V>& s,
                                                               Slopes<V>& out) noexcept {
    return enthalpy<Deriv>(s, enthalpy_terms<Deriv>(s), out);
}

// The reduced Gibbs function zeta(theta, beta) = g/(pc vc) of which the
// volume and enthalpy equations are the derivatives, chi = d zeta/d beta and
// eps = zeta - theta d zeta/d theta:
//   zeta = A0 theta (1 - ln theta) + sum_{v=1..10} Av theta^(v-1)
//        + A11 (17/29 Z^(29/17) - 17/12 Y Z^(12/17))
//        + [A12 + A13 theta + A14 theta^2 + A15 (a6 - theta)^10
//           + A16/(a7 + theta^19)] beta
//        - (A17 beta + A18 beta^2 + A19 beta^3)/(a8 + theta^11)
//        - A20 theta^18 (a9 + theta^2) (a11 beta + 1/(a10 + beta)^3)
//        + A21 (a12 - theta) beta^3 + A22 beta^4/theta^20.
// The term A2 theta adds nothing to chi or eps; A2 is fixed by the
// formulation's reference state, zero entropy of the saturated liquid at the
// triple point (273.16 K, 611.2 Pa). Derived at 50 digits by
// src/tables/gibbs_reference.py, which also checks that this zeta gives chi
// and eps. Written as a 17-digit decimal of the double nearest its value
// (one whose last digit, changed by one, gives another double).
constexpr double A2 = -20966.662051592926;

// The temperature part of d zeta/d theta but the logarithm,
// sum_{v=2..10} (v - 1) Av theta^(v-2), in powers of u = theta - theta_0 like
// the enthalpy's polynomial (its terms reach 9e5 where its value is some 10).
constexpr double zeta_t_coef[9] = {A2, A3, A4, A5, A6, A7, A8, A9, A10};
struct ShiftedZetaT {
    double c[9];
};
constexpr ShiftedZetaT shift_zeta_t_poly() {
    taylor::Twofold exact[9] = {};
    for (int k = 0; k < 9; ++k) {
        exact[k] = taylor::two_product(static_cast<double>(k + 1), zeta_t_coef[k]);
    }
    const taylor::Shifted<9> a = taylor::shift(exact, theta_0);
    ShiftedZetaT r{};
    for (int k = 0; k < 9; ++k) {
        r.c[k] = a.times(k, 1.0);
    }
    return r;
}
constexpr ShiftedZetaT zeta_t_shifted = shift_zeta_t_poly();

// The specific entropy s = -(pc vc/Tc) d zeta/d theta, J/(kg K), from the
// quantities of one evaluation (form). Its slopes are those of the volume and
// the enthalpy: ds/dT = cp/T, ds/dp = -dv/dT. The logarithm is the lane
// type's.
template <class V> [[gnu::always_inline]] inline V entropy(const Region1<V>& s) noexcept {
    using L = Lanes<V>;
    const V t = s.t, b = s.b, it = s.it, it6 = s.it6;
    const V Y = s.Y, Z = s.Z;
    const V it7 = it6 * it;
    const V Yp = 6.0 * a2 * it7 - 2.0 * a1 * t; // Y'
    const V t10 = s.t10, t17 = s.t17, t18 = s.t18, t19 = s.t19, it20 = s.it20;
    const V b2 = s.b2, b3 = s.b3, u9 = s.u9;
    const V d7 = s.d7, d8 = s.d8, d10 = s.d10;
    const V b4 = b2 * b2;
    const V d10_3 = d10 * d10 * d10;
    const V u = t - theta_0;
    V poly = L::splat(zeta_t_shifted.c[8]);
    for (int i = 7; i >= 0; --i) {
        poly = poly * u + zeta_t_shifted.c[i];
    }
    // d/d theta of the terms in beta, each the theta-slope of its factor.
    const V Gp = A13 + 2.0 * A14 * t - 10.0 * A15 * u9 - 19.0 * A16 * t18 * d7 * d7;
    const V rest = (poly - A0 * L::log(t)) + Gp * b +
                   11.0 * t10 * (A17 * b + A18 * b2 + A19 * b3) * d8 * d8 -
                   A20 * (a11 * b + d10_3) * (18.0 * a9 * t17 + 20.0 * t19) - A21 * b3 -
                   20.0 * A22 * b4 * it20 * it;
    // The theta-slope of the Z term: A11 Z^(-5/17) ((a3 - 1) Y Y' - 5/12 Z Y' - a4).
    const V zterm = (A11 / s.pZ) * (((a3 - 1.0) * Y - (5.0 / 12.0) * Z) * Yp - a4);
    return -(hc / Tc) * (rest + zterm);
}

// The liquid dynamic viscosity at p (Pa), tc (°C), with both slopes when
// Deriv. The saturation pressure (and, on request, its slope) sets the origin
// of the pressure correction, so dmudt carries the term in dpsat/dT. No
// validity test. InlineFused: one state in a function compiled for FMA
// (numeric/fused.h), which takes 10^x's fused quick path inline instead of
// the call (the same correctly rounded value, without the call's spills).
template <bool Deriv, class V, bool InlineFused = false>
[[gnu::always_inline]] inline void viscosity(V p, V tc, Slopes<V>& out) noexcept {
    using L = Lanes<V>;
    V psat = L::splat(0.0);
    V dpsatdt = psat;
    saturation_line::pressure<Deriv>(psat, dpsatdt, tc);
    const V x = mu_b / (tc + mu_c);
    V mu0;
    if constexpr (InlineFused) {
        mu0 = mu_a * ten_to_detail::with<fused::Fused>(x);
    } else {
        mu0 = mu_a * L::ten_to(x); // within one ulp of pow(10, x)
    }
    // For one state 10^x is a call, which the compiler, seeing its result read
    // only at the end, would otherwise sink behind the whole sub-region 1
    // chain: pinned where the caller issues the viscosity, it runs beside it.
    saturation_line::formed_here(mu0);
    const V dtc = tc - mu_e;
    const V dp = p - psat;
    const V m = mu0 * (1.0 + dp * mu_d * dtc);
    out.value = m;
    if (!Deriv) {
        return;
    }
    out.ddp = mu0 * mu_d * dtc;
    // d(10^x)/dT = 10^x ln10 dx/dT with dx/dT = -x/(tc + mu_c) = -x^2/mu_b.
    out.ddt = mu0 * mu_d * (dp - dtc * dpsatdt) - ln10_over_mu_b * (x * x) * m;
}

} // namespace region1
} // namespace hydrix

#endif
