// Superheated steam after the 1967 IFC Formulation for Industrial Use
// (IFC-67), sub-region 2: reduced volume chi(beta, theta) and reduced enthalpy
// eps(beta, theta), with their partial derivatives; and the steam viscosity
// correlation in the temperature (°C) and the density.
//
// Both equations are sums over the same terms B(mu,nu) X^z(mu,nu), with
// X = exp(b (1 - theta)). Since dX/dtheta = -b X, a term's theta-derivative
// only multiplies it by -b z; so every value and slope is written from the
// moment sums N (weights 1), N1 (weights z) and N2 (weights z^2) of each group
// mu, and likewise D, Q1, Q2 for the denominators of the groups 6 to 8 (these
// carried scaled by beta^(mu-2)). The last term's polynomial in X is summed in
// powers of X - x9, where it does not cancel.
//
// One evaluation forms X, the powers and the sums once (Region2); the volume,
// the enthalpy and their slopes are read from it. Written over the number
// type of numeric/lanes.h, so the procedures, the whole-state call and the
// array calls run the same operations.
#ifndef HYDRIX_STEAM_REGION2_H
#define HYDRIX_STEAM_REGION2_H

#include "ifc67/constants.h"
#include "numeric/lanes.h"
#include "numeric/taylor_shift.h"

#include <type_traits>

namespace hydrix {
namespace region2 {

using hydrix::Slopes;

using ifc67::pc;
using ifc67::pcvc;
using ifc67::T0;
using ifc67::Tc;
using ifc67::vc;
constexpr double inv_Tc = 1.0 / Tc;
constexpr double inv_pc = 1.0 / pc;

// Source: IFC-67, sub-region 2, its constants b, I1 and L0 to L2 (docs/sources.md).
// IFC-67 sub-region 2 constants.
constexpr double b = 0.7633333333; // rate constant of X
constexpr double I1 = 4.260321148; // ideal-gas term
constexpr double L0 = 15.74373327; // function L (boundary beta_L(theta))
constexpr double L1 = -34.17061978;
constexpr double L2 = 19.31380707;
constexpr double ddL = 2.0 * L2; // beta_L'' = d^2 beta_L/d theta^2

// Source: IFC-67, sub-region 2, its constants B(mu,nu) with the exponents z(mu,nu)
// (docs/sources.md).
// IFC-67 sub-region 2, terms B(mu,nu) X^z(mu,nu) of the groups mu = 1 to 8.
struct BTerm {
    int mu;
    int nu;
    double B;
    int z;
};
constexpr BTerm Bz[] = {
    {1, 1, 0.06670375918, 13},  {1, 2, 1.388983801, 3},     //
    {2, 1, 0.08390104328, 18},  {2, 2, 0.02614670893, 2},   //
    {2, 3, -0.03373439453, 1},                              //
    {3, 1, 0.4520918904, 18},   {3, 2, 0.1069036614, 10},   //
    {4, 1, -0.5975336707, 25},  {4, 2, -0.08847535804, 14}, //
    {5, 1, 0.5958051609, 32},   {5, 2, -0.5159303373, 28},  //
    {5, 3, 0.2075021122, 24},                               //
    {6, 1, 0.1190610271, 12},   {6, 2, -0.09867174132, 11}, //
    {7, 1, 0.1683998803, 24},   {7, 2, -0.05809438001, 18}, //
    {8, 1, 0.006552390126, 24}, {8, 2, 0.0005710218649, 14},
};

// Source: IFC-67, sub-region 2, its constants b(mu,lambda) with the exponents
// x(mu,lambda) (docs/sources.md).
// IFC-67 sub-region 2, denominator terms b(mu,lambda) X^x(mu,lambda) of the
// groups mu = 6 to 8.
struct bTerm {
    int mu;
    int lambda;
    double b;
    int x;
};
constexpr bTerm bx[] = {
    {6, 1, 0.4006073948, 14},
    {7, 1, 0.08636081627, 19},
    {8, 1, -0.8532322921, 54},
    {8, 2, 0.3460208861, 27},
};

// Source: IFC-67, sub-region 2, its constants B90 to B96 (docs/sources.md).
// IFC-67 sub-region 2, B9(nu) of the last term, nu = 0 to 6 (multiplies X^nu).
constexpr double B9[] = {193.6587558, -1388.522425, 4126.607219, -6508.211677,
                         5745.984054, -2693.088365, 523.5718623};
constexpr int n_Bz = static_cast<int>(sizeof Bz / sizeof Bz[0]);
constexpr int n_bx = static_cast<int>(sizeof bx / sizeof bx[0]);
constexpr int n_B9 = static_cast<int>(sizeof B9 / sizeof B9[0]);

// The B9 polynomial has six real roots between X = 0.64 and 1.03, where its
// value is some 1e-4 while its terms reach 6500: summed in powers of X it
// loses eight digits, and that loss dominated the error of every output near
// the boundary beta_L. It is evaluated instead in powers of u = X - x9, x9 in
// the middle of the roots, with the Taylor coefficients c9 of the same
// polynomial there: terms of the size of the value. u is exact for
// X in [x9/2, 2 x9] (Sterbenz), which holds the whole range 0 to 800 °C.
constexpr double x9 = 0.859375; // 55/64

// c[k] = sum_nu B9(nu) C(nu, k) x9^(nu - k), the Taylor shift
// (numeric/taylor_shift.h) rounded to double at the end; d[k] = k c[k] and
// dd[k] = k (k - 1) c[k] for the derivatives in u.
struct Shifted {
    double c[n_B9];
    double d[n_B9];
    double dd[n_B9];
};
constexpr Shifted taylor_shift() {
    const taylor::Shifted<n_B9> a = taylor::shift(B9, x9);
    Shifted r{};
    for (int i = 0; i < n_B9; ++i) {
        r.c[i] = a.times(i, 1.0);
        r.d[i] = a.times(i, static_cast<double>(i));
        r.dd[i] = a.times(i, static_cast<double>(i * (i - 1)));
    }
    return r;
}
constexpr Shifted c9 = taylor_shift();
static_assert(n_B9 == 7, "the Estrin scheme of N(9) is written for degree 6");

// Source: IFC-67, sub-region 2, its constants B0 and B01 to B05 (docs/sources.md).
// IFC-67 sub-region 2 reduced enthalpy, temperature-only part.
constexpr double B0 = 16.83599274;
constexpr double B01 = 28.56067796;
constexpr double B03 = 0.4330662834;
constexpr double B04 = -0.6547711697;
constexpr double B05 = 0.08565182058;

// The powers of X that form builds, none more than six multiplications from
// X; every exponent in the tables must be one of them.
constexpr int max_power = 54;
constexpr bool power_formed(int k) {
    return (k >= 1 && k <= 6) || k == 8 || (k >= 10 && k <= 14) || k == 16 || k == 18 || k == 19 ||
           k == 24 || k == 25 || k == 27 || k == 28 || k == 32 || k == 54;
}
constexpr bool table_powers_formed() {
    for (const BTerm& t : Bz) {
        if (!power_formed(t.z) || t.mu < 1 || t.mu > 8) {
            return false;
        }
    }
    for (const bTerm& t : bx) {
        if (!power_formed(t.x) || t.mu < 6 || t.mu > 8) {
            return false;
        }
    }
    return true;
}
static_assert(table_powers_formed(), "a table exponent has no power of X formed for it");

// The exponent b (1 - theta) straight from tc (°C): b (Tc - T0)/Tc - (b/Tc) tc.
constexpr double bx_0 = b * (1.0 - T0 / Tc);
constexpr double bx_t = b / Tc;
constexpr double inv_vc = 1.0 / vc;

// Two doubles in one SSE2 register (baseline x86-64), for one state's paired
// sums.
typedef double Pair __attribute__((vector_size(16)));

// The powers X^k of power_formed, none more than six multiplications from X.
template <class T> [[gnu::always_inline]] inline void powers(T (&xp)[max_power + 1], T X) noexcept {
    xp[1] = X;
    xp[2] = X * X;
    xp[3] = xp[2] * X;
    xp[4] = xp[2] * xp[2];
    xp[5] = xp[4] * X;
    xp[6] = xp[4] * xp[2];
    xp[8] = xp[4] * xp[4];
    xp[10] = xp[8] * xp[2];
    xp[11] = xp[8] * xp[3];
    xp[12] = xp[8] * xp[4];
    xp[13] = xp[8] * xp[5];
    xp[14] = xp[8] * xp[6];
    xp[16] = xp[8] * xp[8];
    xp[18] = xp[16] * xp[2];
    xp[19] = xp[16] * xp[3];
    xp[24] = xp[12] * xp[12];
    xp[25] = xp[13] * xp[12];
    xp[27] = xp[16] * xp[11];
    xp[28] = xp[14] * xp[14];
    xp[32] = xp[16] * xp[16];
    xp[54] = xp[27] * xp[27];
}

// The quantities of one sub-region 2 evaluation that chi, eps and their slopes
// share. Arrays are indexed by the group number mu of the formulation. The
// denominators are carried scaled, Dh(mu) = beta^(mu-2) D(mu) = 1 + beta^(mu-2)
// sum b(mu,lambda) X^x: no negative powers of beta, and every beta factor of
// the terms is formed before X.
template <class V> struct Region2 {
    V theta;  // reduced temperature
    V X;      // exp(b (1 - theta))
    V beta;   // reduced pressure
    V ib;     // 1/beta
    V bp[7];  // bp[k] = beta^k, k = 1..6
    V L;      // beta_L
    V dL;     // beta_L' = d beta_L/d theta
    V iL;     // 1/beta_L
    V G;      // (beta/beta_L)^10
    V N[10];  // N(mu), mu = 1..9
    V N1[10]; // first moments, weights z
    V ih[9];  // 1/Dh(mu), mu = 6..8
    V wQ1[9]; // beta^(mu-2) Q1(mu): first moments of the scaled denominator terms
    V N2[10]; // second moments, weights z^2 (with Terms)
    V wQ2[9]; // beta^(mu-2) Q2(mu), weights x^2 (with Terms)
    V N2_9;   // the second moment of N(9), weights nu^2
};

// Reduced variables, powers of X and beta, and the sums N, Dh at p (Pa) and
// tc (°C); with Moments also the first moments N1, wQ1 (needed by the
// temperature slope of chi and by eps), with Terms also the second moments
// N2, wQ2 (only the temperature slope of the enthalpy needs them). One
// exponential, one division besides it (1/beta and 1/beta_L together) and
// three after it (1/Dh); all powers by multiplication. M chooses the form of
// one state's exponential (fused::Fused only inside a HYDRIX_FUSED_TARGET
// function; the same bits either way, fused.h).
template <bool Moments, bool Terms, class M = fused::Plain, class V>
[[gnu::always_inline]] inline void form(Region2<V>& s, V p, V tc) noexcept {
    using Ln = Lanes<V>;
    // One state: the short exp (the argument lies in [-0.503, 0.442] over
    // 0-800 °C, within its range up to 957 °C): the same bits as Ln::exp,
    // and the chain starts sooner.
    V X;
    if constexpr (std::is_same<V, double>::value) {
        X = exp_small<M>(bx_0 - bx_t * tc);
    } else {
        X = Ln::exp(bx_0 - bx_t * tc);
    }
    const V theta = (tc + T0) * inv_Tc;
    const V beta = p * inv_pc;
    s.theta = theta;
    s.X = X;
    s.beta = beta;

    s.bp[1] = beta;
    s.bp[2] = beta * beta;
    s.bp[3] = s.bp[2] * beta;
    s.bp[4] = s.bp[2] * s.bp[2];
    s.bp[5] = s.bp[4] * beta;
    s.bp[6] = s.bp[3] * s.bp[3];

    s.L = L0 + theta * (L1 + theta * L2);
    s.dL = L1 + 2.0 * L2 * theta;
    const V ibl = 1.0 / (beta * s.L); // 1/(beta beta_L)
    s.ib = ibl * s.L;
    s.iL = ibl * beta;
    const V r = beta * s.iL;
    const V r2 = r * r;
    const V r4 = r2 * r2;
    s.G = r4 * r4 * r2;

    V xp[max_power + 1];    // xp[k] = X^k, only for the k of power_formed
    Pair xq[max_power + 1]; // one state with the moments: X^k in both lanes
#pragma GCC unroll 8
    for (int mu = 1; mu <= 8; ++mu) {
        s.N[mu] = Ln::splat(0.0);
        s.N1[mu] = Ln::splat(0.0);
        s.N2[mu] = Ln::splat(0.0);
    }
    // The table loops are unrolled, so the coefficients and exponents fold
    // into constants. A term adds B X^z to N and (z B) X^z to N1.
    if constexpr (Ln::scalar) {
        if (Moments) {
            // One state: N and N1 of a group as the two lanes of one SSE2
            // register, the powers of X in both lanes; a term costs one packed
            // multiply and one packed add, each lane the operations of the
            // code for the vectors below.
            powers(xq, Pair{X, X});
#pragma GCC unroll 64
            for (int k = 1; k <= max_power; ++k) {
                if (power_formed(k))
                    xp[k] = xq[k][0];
            }
            Pair acc[9] = {};
#pragma GCC unroll 32
            for (int i = 0; i < n_Bz; ++i) {
                const Pair t = Pair{Bz[i].B, Bz[i].z * Bz[i].B} * xq[Bz[i].z];
                if (Terms)
                    s.N2[Bz[i].mu] += static_cast<double>(Bz[i].z * Bz[i].z) * t[0];
                acc[Bz[i].mu] += t;
            }
#pragma GCC unroll 8
            for (int mu = 1; mu <= 8; ++mu) {
                s.N[mu] = acc[mu][0];
                s.N1[mu] = acc[mu][1];
            }
        } else {
            powers(xp, X);
#pragma GCC unroll 32
            for (int i = 0; i < n_Bz; ++i) {
                s.N[Bz[i].mu] += Bz[i].B * xp[Bz[i].z];
            }
        }
    } else {
        powers(xp, X);
#pragma GCC unroll 32
        for (int i = 0; i < n_Bz; ++i) {
            const V t = Bz[i].B * xp[Bz[i].z];
            if (Terms)
                s.N2[Bz[i].mu] += static_cast<double>(Bz[i].z * Bz[i].z) * t;
            s.N[Bz[i].mu] += t;
            if (Moments)
                s.N1[Bz[i].mu] += (Bz[i].z * Bz[i].B) * xp[Bz[i].z];
        }
    }

    // N(9) = P(u), N1(9) = X P'(u), the second moment X (P'(u) + X P''(u)),
    // each by Estrin's scheme in u, u^2, u^4: a short chain after X. P and P'
    // share the scheme: P' adds 0 where P adds c6 u^2 (one state runs the two
    // as the lanes of one register).
    {
        const V u = X - x9;
        const V u2 = u * u;
        const V u4 = u2 * u2;
        const double* c = c9.c;
        const double* d = c9.d;
        V dP{};
        if constexpr (Ln::scalar) {
            if (Moments || Terms) {
                const Pair uu{u, u};
                const Pair a = Pair{c[0], d[1]} + Pair{c[1], d[2]} * uu;
                const Pair q = Pair{c[2], d[3]} + Pair{c[3], d[4]} * uu;
                const Pair w = (Pair{c[4], d[5]} + Pair{c[5], d[6]} * uu) + Pair{c[6] * u2, 0.0};
                const Pair pq = (a + Pair{u2, u2} * q) + Pair{u4, u4} * w;
                s.N[9] = pq[0];
                dP = pq[1];
            } else {
                s.N[9] = (c[0] + c[1] * u) + u2 * (c[2] + c[3] * u) +
                         u4 * ((c[4] + c[5] * u) + c[6] * u2);
            }
        } else {
            s.N[9] =
                (c[0] + c[1] * u) + u2 * (c[2] + c[3] * u) + u4 * ((c[4] + c[5] * u) + c[6] * u2);
            if (Moments || Terms)
                dP = (d[1] + d[2] * u) + u2 * (d[3] + d[4] * u) + u4 * ((d[5] + d[6] * u) + 0.0);
        }
        if (Moments)
            s.N1[9] = X * dP;
        if (Terms) {
            const double* e = c9.dd;
            const V ddP = (e[2] + e[3] * u) + u2 * (e[4] + e[5] * u) + e[6] * u4;
            s.N2_9 = X * (dP + X * ddP);
        }
    }

    // Dh(mu) = 1 + sum of beta^(mu-2) b(mu,lambda) X^x(mu,lambda), the
    // coefficient products formed before X; summed from the last table row,
    // so that X^54, the last power formed, comes in last.
    V Dh[9];
#pragma GCC unroll 3
    for (int mu = 6; mu <= 8; ++mu) {
        s.wQ2[mu] = Ln::splat(0.0);
    }
    if constexpr (Ln::scalar) {
        if (Moments) {
            // One state: Dh and wQ1 of a group as the lanes of one register.
            Pair acc[9];
#pragma GCC unroll 3
            for (int mu = 6; mu <= 8; ++mu) {
                acc[mu] = Pair{1.0, 0.0};
            }
#pragma GCC unroll 32
            for (int i = n_bx - 1; i >= 0; --i) {
                const V w = s.bp[bx[i].mu - 2];
                const Pair t = (Pair{w, w} * Pair{bx[i].b, bx[i].x * bx[i].b}) * xq[bx[i].x];
                if (Terms)
                    s.wQ2[bx[i].mu] += static_cast<double>(bx[i].x * bx[i].x) * t[0];
                acc[bx[i].mu] += t;
            }
#pragma GCC unroll 3
            for (int mu = 6; mu <= 8; ++mu) {
                Dh[mu] = acc[mu][0];
                s.wQ1[mu] = acc[mu][1];
            }
        }
    }
    if (!Ln::scalar || !Moments) {
#pragma GCC unroll 3
        for (int mu = 6; mu <= 8; ++mu) {
            Dh[mu] = Ln::splat(1.0);
            s.wQ1[mu] = Ln::splat(0.0);
        }
#pragma GCC unroll 32
        for (int i = n_bx - 1; i >= 0; --i) {
            const V w = s.bp[bx[i].mu - 2];
            const V t = (w * bx[i].b) * xp[bx[i].x];
            if (Terms)
                s.wQ2[bx[i].mu] += static_cast<double>(bx[i].x * bx[i].x) * t;
            Dh[bx[i].mu] += t;
            if (Moments)
                s.wQ1[bx[i].mu] += (w * (bx[i].x * bx[i].b)) * xp[bx[i].x];
        }
    }
#pragma GCC unroll 3
    for (int mu = 6; mu <= 8; ++mu) {
        s.ih[mu] = 1.0 / Dh[mu];
    }
}

// sum_{mu=1..5} w(mu) x(mu) as a tree, for the beta-weighted sums of the
// groups 1 to 5 (the weights, powers of beta, are formed before X).
template <class V> [[gnu::always_inline]] inline V weighted5(const V (&w)[6], const V* x) noexcept {
    return ((x[1] * w[1] + x[2] * w[2]) + (x[3] * w[3] + x[4] * w[4])) + x[5] * w[5];
}

// The density rho = 1/(vc chi) with the slopes a caller needs: Dp the
// pressure slope, Dt the temperature slope. The region must carry the first
// moments when Dt. volume is the specific volume vc chi (m³/kg): the
// compressibility and the kinematic viscosity multiply by it rather than
// divide by the density.
template <bool Dp, bool Dt, class V>
[[gnu::always_inline]] inline void density(const Region2<V>& s, Slopes<V>& out,
                                           V& volume) noexcept {
    const V theta = s.theta;
    const V* N = s.N;
    const V* bp = s.bp;

    // chi = I1 theta/beta - sum_{mu=1..5} mu beta^(mu-1) N(mu) - sum_{mu=6..8} T(mu)
    //       + 11 G N(9),   T(mu) = (mu - 2) beta^(1-mu) N(mu)/D(mu)^2
    //                             = (mu - 2) beta^(mu-3) N(mu)/Dh(mu)^2.
    V T[9];
#pragma GCC unroll 3
    for (int mu = 6; mu <= 8; ++mu) {
        T[mu] = (static_cast<double>(mu - 2) * bp[mu - 3] * N[mu]) * (s.ih[mu] * s.ih[mu]);
    }
    V kb[6]; // k beta^(k-1)
    kb[1] = Lanes<V>::splat(1.0);
#pragma GCC unroll 4
    for (int k = 2; k <= 5; ++k) {
        kb[k] = static_cast<double>(k) * bp[k - 1];
    }
    const V poly5 = weighted5(kb, N);
    // Summed in the order the terms come in: T(8), from X^54, last.
    const V chi = (((I1 * theta * s.ib + 11.0 * s.G * N[9]) - poly5) - (T[6] + T[7])) - T[8];
    const V density = inv_vc / chi;
    out.value = density;
    volume = chi * vc;
    if (!Dp && !Dt) {
        return;
    }

    const V ib = s.ib;
    V kkb[6]; // k (k-1) beta^(k-2)
    kkb[2] = Lanes<V>::splat(2.0);
#pragma GCC unroll 3
    for (int k = 3; k <= 5; ++k) {
        kkb[k] = static_cast<double>(k * (k - 1)) * bp[k - 2];
    }
    V dchi_dbeta = (110.0 * s.G * N[9] * ib - I1 * theta * ib * ib) -
                   ((N[2] * kkb[2] + N[3] * kkb[3]) + (N[4] * kkb[4] + N[5] * kkb[5]));
    V dchi_dtheta = dchi_dbeta;
    if (Dt) {
        dchi_dtheta = (I1 * ib + b * weighted5(kb, s.N1)) -
                      11.0 * s.G * (b * s.N1[9] + 10.0 * N[9] * s.dL * s.iL);
    }
#pragma GCC unroll 3
    for (int mu = 6; mu <= 8; ++mu) {
        const V ih = s.ih[mu];
        dchi_dbeta -=
            (T[mu] * ib) * (2.0 * static_cast<double>(mu - 2) * ih - static_cast<double>(mu - 1));
        if (Dt)
            dchi_dtheta -= b * ih *
                           (2.0 * T[mu] * s.wQ1[mu] -
                            static_cast<double>(mu - 2) * bp[mu - 3] * s.N1[mu] * ih);
    }
    // rho = 1/(vc chi): d rho = -rho^2 vc d chi.
    const V drho_dchi = -density * density * vc;
    if (Dt)
        out.ddt = drho_dchi * dchi_dtheta * inv_Tc;
    out.ddp = drho_dchi * dchi_dbeta * inv_pc;
}

template <bool Dp, bool Dt, class V>
[[gnu::always_inline]] inline void density(const Region2<V>& s, Slopes<V>& out) noexcept {
    V volume;
    density<Dp, Dt>(s, out, volume);
}

// The specific enthalpy h = pc vc eps, with both slopes when Deriv. The
// region must carry the first moments, and the single terms when Deriv.
template <bool Deriv, class V>
[[gnu::always_inline]] inline void enthalpy(const Region2<V>& s, Slopes<V>& out) noexcept {
    const V theta = s.theta;
    const V beta = s.beta;
    const V* N = s.N;
    const V* N1 = s.N1;
    const V* bp = s.bp;
    const V bt = b * theta;

    // eps = B0 theta + B01 - B03 theta^2 - 2 B04 theta^3 - 3 B05 theta^4
    //       - sum_{mu=1..5} beta^mu F(mu)
    //       - sum_{mu=6..8} (F(mu) - E(mu))/D(mu)
    //       + beta G (N(9) (1 + 10 theta beta_L'/beta_L) + b theta N1(9)),
    // F(mu) = N(mu) + b theta N1(mu), E(mu) = b theta N(mu) Q1(mu)/D(mu)
    // = b theta N(mu) wQ1(mu)/Dh(mu); 1/D(mu) = beta^(mu-2)/Dh(mu).
    V F[9];
#pragma GCC unroll 9
    for (int mu = 1; mu <= 8; ++mu) {
        F[mu] = N[mu] + bt * N1[mu];
    }
    const V eps0 =
        B0 * theta + B01 - theta * theta * (B03 + theta * (2.0 * B04 + theta * 3.0 * B05));
    V bw[6]; // beta^k
#pragma GCC unroll 5
    for (int k = 1; k <= 5; ++k) {
        bw[k] = bp[k];
    }
    const V poly5 = weighted5(bw, F);
    V E[9], iD[9], R[9];
#pragma GCC unroll 9
    for (int mu = 6; mu <= 8; ++mu) {
        iD[mu] = bp[mu - 2] * s.ih[mu];
        E[mu] = (bt * (N[mu] * s.wQ1[mu])) * s.ih[mu];
        R[mu] = (F[mu] - E[mu]) * iD[mu];
    }
    const V dLr = s.dL * s.iL; // beta_L'/beta_L
    const V last = N[9] * (1.0 + 10.0 * theta * dLr) + bt * N1[9];
    // Summed in the order the terms come in: the group 8, from X^54, last.
    const V eps = (((eps0 + beta * s.G * last) - poly5) - (R[6] + R[7])) - R[8];
    out.value = pcvc * eps;
    if (!Deriv) {
        return;
    }

    const V* N2 = s.N2;
    const V* wQ2 = s.wQ2;
    V kb[6]; // k beta^(k-1)
    kb[1] = Lanes<V>::splat(1.0);
#pragma GCC unroll 4
    for (int k = 2; k <= 5; ++k) {
        kb[k] = static_cast<double>(k) * bp[k - 1];
    }
    V deps_dbeta = 11.0 * s.G * last - weighted5(kb, F);
    V deps_dtheta = B0 - theta * (2.0 * B03 + theta * (6.0 * B04 + theta * 12.0 * B05)) +
                    b * bt * weighted5(bw, N2) +
                    theta * beta * s.G *
                        (N[9] * (10.0 * ddL - 110.0 * s.dL * dLr) * s.iL - 20.0 * b * N1[9] * dLr -
                         b * b * s.N2_9);
#pragma GCC unroll 9
    for (int mu = 6; mu <= 8; ++mu) {
        const V ih = s.ih[mu];
        const V wQ1 = s.wQ1[mu];
        deps_dbeta -= static_cast<double>(mu - 2) * bp[mu - 3] * (F[mu] - 2.0 * E[mu]) * (ih * ih);
        // b bt iD (N2 - (2 N1 wQ1 + N wQ2) ih + 2 N wQ1^2 ih^2), with
        // N wQ1 ih taken out of the last two.
        deps_dtheta +=
            (b * bt) * iD[mu] *
            (N2[mu] - ih * (2.0 * (N1[mu] - (N[mu] * wQ1) * ih) * wQ1 + N[mu] * wQ2[mu]));
    }
    out.ddp = vc * deps_dbeta;
    out.ddt = pcvc * deps_dtheta * inv_Tc;
}

// The reduced Gibbs function zeta(theta, beta) = g/(pc vc) of which the
// volume and enthalpy equations are the derivatives, chi = d zeta/d beta and
// eps = zeta - theta d zeta/d theta:
//   zeta = B0 theta (1 - ln theta) + B01 + B02 theta + B03 theta^2
//        + B04 theta^3 + B05 theta^4 + I1 theta ln beta
//        - sum_{mu=1..5} beta^mu N(mu) - sum_{mu=6..8} N(mu)/D(mu)
//        + beta G N(9).
// The term B02 theta adds nothing to chi or eps; B02 is fixed by the
// equality of the Gibbs energies of the two phases at the triple point
// (273.16 K, 611.2 Pa), sub-region 1's zeta holding the reference state
// there. Derived at 50 digits by src/tables/gibbs_reference.py; the double
// nearest its value.
constexpr double B02 = -54.39288056679413;

// The specific entropy s = -(pc vc/Tc) d zeta/d theta, J/(kg K), from the
// quantities of one evaluation with the first moments (form<true, ...>):
//   d zeta/d theta = -B0 ln theta + B02 + 2 B03 theta + 3 B04 theta^2
//     + 4 B05 theta^3 + I1 ln beta + b sum_{mu=1..5} beta^mu N1(mu)
//     + b sum_{mu=6..8} (N1(mu) - N(mu) Q1(mu)/D(mu))/D(mu)
//     - beta G (10 N(9) beta_L'/beta_L + b N1(9)),
// with dX/dtheta = -b X (N -> -b N1, D -> -b Q1) and
// dG/dtheta = -10 G beta_L'/beta_L. Its slopes are those of the volume and
// the enthalpy: ds/dT = cp/T, ds/dp = -dv/dT. The logarithms are the lane
// type's.
template <class V> [[gnu::always_inline]] inline V entropy(const Region2<V>& s) noexcept {
    using Ln = Lanes<V>;
    const V theta = s.theta;
    const V* N = s.N;
    const V* N1 = s.N1;
    const V* bp = s.bp;
    V bw[6]; // beta^k
#pragma GCC unroll 5
    for (int k = 1; k <= 5; ++k) {
        bw[k] = bp[k];
    }
    const V zt0 =
        (B02 + theta * (2.0 * B03 + theta * (3.0 * B04 + theta * 4.0 * B05))) - B0 * Ln::log(theta);
    V groups = weighted5(bw, N1);
#pragma GCC unroll 3
    for (int mu = 6; mu <= 8; ++mu) {
        const V ih = s.ih[mu];
        groups += (N1[mu] - (N[mu] * s.wQ1[mu]) * ih) * (bp[mu - 2] * ih);
    }
    const V last = s.beta * s.G * (10.0 * N[9] * s.dL * s.iL + b * N1[9]);
    const V zt = ((zt0 + I1 * Ln::log(s.beta)) + b * groups) - last;
    return -(pcvc * inv_Tc) * zt;
}

// Source: the steam viscosity correlation, publication not recorded
// (docs/sources.md).
// Steam viscosity correlation, Pa s: below or at 350 °C linear in tc (°C) and
// rho (kg/m³), above it a cubic in rho plus a term linear in tc.
constexpr double mu_0 = 8.04e-06;    // low-density intercept, Pa s
constexpr double mu_t = 4.07e-08;    // temperature coefficient, Pa s per °C
constexpr double mu_rho = 1.858e-07; // density coefficient, Pa s per kg/m³
constexpr double mu_rhot = 5.9e-10;  // its temperature coefficient, Pa s per kg/m³ per °C
constexpr double tc_branch = 350.0;  // tc <= tc_branch: low-temperature formula, °C
// Cubic in the density, ascending powers: Pa s per (kg/m³)^k, k = 0..3.
constexpr double mu_poly[] = {mu_0, 3.53e-08, 6.765e-11, 1.021e-14};

// The low-temperature formula, linear in tc and rho. A kelvin and a degree
// Celsius are the same step: the tc coefficients are also the slopes per K.
template <bool Deriv, class V>
[[gnu::always_inline]] inline void viscosity_low(V tc, const Slopes<V>& rho,
                                                 Slopes<V>& out) noexcept {
    const V A = mu_rho - mu_rhot * tc;
    out.value = mu_0 + mu_t * tc - A * rho.value;
    if (Deriv) {
        out.ddp = -A * rho.ddp;
        out.ddt = mu_t + mu_rhot * rho.value - A * rho.ddt;
    }
}

// The high-temperature formula, a cubic in rho plus a term linear in tc, in
// the formulation's order: the cubic by Horner's scheme, then mu_t tc added.
// (Estrin's scheme, (c0 + mu_t tc + c1 rho) + rho^2 (c2 + c3 rho), shortened
// the chain but took vdivph2o's mu to 1.38 ulp at 0.909 MPa, 550.8 °C, where
// this order gives 0.35; over the dense accuracy grids its 99.9th percentile
// falls from 1.92 to 1.83 ulps.) The derivative (c1 + 2 c2 rho) + 3 c3 rho^2
// keeps its two independent terms: by Horner's scheme the 99.9th percentile
// of dmu/dt, whose sum with mu_t cancels, would grow from 113.8 to 119.3 ulps.
template <bool Deriv, class V>
[[gnu::always_inline]] inline void viscosity_high(V tc, const Slopes<V>& rho,
                                                  Slopes<V>& out) noexcept {
    const V x = rho.value;
    out.value = (mu_poly[0] + x * (mu_poly[1] + x * (mu_poly[2] + x * mu_poly[3]))) + mu_t * tc;
    if (Deriv) {
        const V R = (mu_poly[1] + 2.0 * mu_poly[2] * x) + 3.0 * mu_poly[3] * (x * x);
        out.ddp = R * rho.ddp;
        out.ddt = R * rho.ddt + mu_t;
    }
}

// The viscosity correlation at tc (°C) and the steam density with its slopes
// (read only when Deriv): tc <= 350 takes the low-temperature formula, above
// it (and for a NaN tc) the high-temperature one. One state takes its branch;
// a vector of states forms both and each lane takes its own.
template <bool Deriv, class V>
[[gnu::always_inline]] inline void viscosity(V tc, const Slopes<V>& rho, Slopes<V>& out) noexcept {
    using Ln = Lanes<V>;
    if constexpr (Ln::scalar) {
        if (tc <= tc_branch) {
            viscosity_low<Deriv>(tc, rho, out);
        } else {
            viscosity_high<Deriv>(tc, rho, out);
        }
    } else {
        Slopes<V> lo, hi;
        viscosity_low<Deriv>(tc, rho, lo);
        viscosity_high<Deriv>(tc, rho, hi);
        const auto low = tc <= tc_branch;
        out.value = Ln::select(low, lo.value, hi.value);
        if (Deriv) {
            out.ddp = Ln::select(low, lo.ddp, hi.ddp);
            out.ddt = Ln::select(low, lo.ddt, hi.ddt);
        }
    }
}

} // namespace region2
} // namespace hydrix

#endif
