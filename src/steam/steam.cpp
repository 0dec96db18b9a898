// Superheated steam after the 1967 IFC Formulation for Industrial Use
// (IFC-67), sub-region 2: reduced volume chi(beta, theta) and reduced enthalpy
// eps(beta, theta), with their partial derivatives; and the steam viscosity
// correlation in the temperature (°C) and the density.
//
// Both equations are sums over the same terms B(mu,nu) X^z(mu,nu), with
// X = exp(b (1 - theta)). Since dX/dtheta = -b X, a term's theta-derivative
// only multiplies it by -b z; so every value and slope is written from the
// moment sums N (weights 1), N1 (weights z) and N2 (weights z^2) of each group
// mu, and likewise D, Q1, Q2 for the denominators of the groups 6 to 8.
#include "steam/steam.h"

#include "numeric/poly.h"

#include <cmath>

namespace hydrix {
namespace {

constexpr double T0 = 273.15;     // K at 0 °C
constexpr double Tc = 647.3;      // IFC-67 reducing temperature, K
constexpr double pc = 22120000.0; // IFC-67 reducing pressure, Pa
constexpr double vc = 0.00317;    // IFC-67 reducing specific volume, m³/kg
constexpr double pcvc = 70120.4;  // enthalpy scale pc vc, J/kg
constexpr double inv_Tc = 1.0 / Tc;
constexpr double inv_pc = 1.0 / pc;

// IFC-67 sub-region 2 constants.
constexpr double b = 0.7633333333; // rate constant of X
constexpr double I1 = 4.260321148; // ideal-gas term
constexpr double L0 = 15.74373327; // function L (boundary beta_L(theta))
constexpr double L1 = -34.17061978;
constexpr double L2 = 19.31380707;
constexpr double ddL = 2.0 * L2; // beta_L'' = d^2 beta_L/d theta^2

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

// IFC-67 sub-region 2, B9(nu) of the last term, nu = 0 to 6 (multiplies X^nu).
constexpr double B9[] = {193.6587558, -1388.522425, 4126.607219, -6508.211677,
                         5745.984054, -2693.088365, 523.5718623};
constexpr int n_Bz = static_cast<int>(sizeof Bz / sizeof Bz[0]);
constexpr int n_bx = static_cast<int>(sizeof bx / sizeof bx[0]);
constexpr int n_B9 = static_cast<int>(sizeof B9 / sizeof B9[0]);

// IFC-67 sub-region 2 reduced enthalpy, temperature-only part.
constexpr double B0 = 16.83599274;
constexpr double B01 = 28.56067796;
constexpr double B03 = 0.4330662834;
constexpr double B04 = -0.6547711697;
constexpr double B05 = 0.08565182058;

// The powers of X that form_region2 builds; every exponent in the tables must
// be one of them.
constexpr int max_power = 54;
constexpr bool power_formed(int k) {
    return (k >= 0 && k <= 6) || (k >= 10 && k <= 14) || k == 18 || k == 19 || k == 24 || k == 25 ||
           k == 27 || k == 28 || k == 32 || k == 54;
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
    return n_B9 - 1 <= 6;
}
static_assert(table_powers_formed(), "a table exponent has no power of X formed for it");

// The quantities of one sub-region 2 evaluation that chi, eps and their slopes
// share. Arrays are indexed by the group number mu of the formulation.
struct Region2 {
    double theta;     // reduced temperature
    double beta;      // reduced pressure
    double ib;        // 1/beta
    double ibp[8];    // ibp[k] = beta^-k, k = 1..7
    double L;         // beta_L
    double dL;        // beta_L' = d beta_L/d theta
    double iL;        // 1/beta_L
    double G;         // (beta/beta_L)^10
    double N[10];     // N(mu), mu = 1..9
    double N1[10];    // first moments, weights z
    double D[9];      // D(mu), mu = 6..8
    double iD[9];     // 1/D(mu)
    double Q1[9];     // first moments of the denominator terms, weights x
    double tB[n_Bz];  // the terms B(mu,nu) X^z(mu,nu), for the second moments
    double tb[n_bx];  // the terms b(mu,lambda) X^x(mu,lambda)
    double tB9[n_B9]; // the terms B9(nu) X^nu
};

// Reduced variables, powers of X and beta, and the sums N, D at p (Pa) and
// tc (°C); with Moments also the first moments N1, Q1 (needed by the
// temperature slope of chi and by eps), with Terms also the single terms for
// the second moments. One exponential; all powers by multiplication.
template <bool Moments, bool Terms>
[[gnu::always_inline]] inline void form_region2(Region2& s, double p, double tc) noexcept {
    const double theta = (tc + T0) / Tc;
    const double beta = p / pc;
    s.theta = theta;
    s.beta = beta;

    double xp[max_power + 1]; // xp[k] = X^k, only for the k of power_formed
    const double X = std::exp(b * (1.0 - theta));
    xp[0] = 1.0;
    xp[1] = X;
    xp[2] = X * X;
    xp[3] = xp[2] * X;
    xp[4] = xp[2] * xp[2];
    xp[5] = xp[4] * X;
    xp[6] = xp[3] * xp[3];
    xp[10] = xp[5] * xp[5];
    xp[11] = xp[10] * X;
    xp[12] = xp[6] * xp[6];
    xp[13] = xp[12] * X;
    xp[14] = xp[12] * xp[2];
    xp[18] = xp[12] * xp[6];
    xp[19] = xp[18] * X;
    xp[24] = xp[12] * xp[12];
    xp[25] = xp[24] * X;
    xp[27] = xp[24] * xp[3];
    xp[28] = xp[14] * xp[14];
    xp[32] = xp[28] * xp[4];
    xp[54] = xp[27] * xp[27];

    const double ib = 1.0 / beta;
    s.ib = ib;
    s.ibp[1] = ib;
    s.ibp[2] = ib * ib;
    s.ibp[3] = s.ibp[2] * ib;
    s.ibp[4] = s.ibp[2] * s.ibp[2];
    s.ibp[5] = s.ibp[4] * ib;
    s.ibp[6] = s.ibp[3] * s.ibp[3];
    s.ibp[7] = s.ibp[6] * ib;

    s.L = L0 + theta * (L1 + theta * L2);
    s.dL = L1 + 2.0 * L2 * theta;
    s.iL = 1.0 / s.L;
    const double r = beta * s.iL;
    const double r2 = r * r;
    const double r4 = r2 * r2;
    s.G = r4 * r4 * r2;

#pragma GCC unroll 9
    for (int mu = 1; mu <= 9; ++mu) {
        s.N[mu] = 0.0;
        s.N1[mu] = 0.0;
    }
    // The table loops are unrolled, so the coefficients and exponents fold
    // into constants.
#pragma GCC unroll 32
    for (int i = 0; i < n_Bz; ++i) {
        const double t = Bz[i].B * xp[Bz[i].z];
        if (Terms)
            s.tB[i] = t;
        s.N[Bz[i].mu] += t;
        if (Moments)
            s.N1[Bz[i].mu] += Bz[i].z * t;
    }
#pragma GCC unroll 32
    for (int i = 0; i < n_B9; ++i) {
        const double t = B9[i] * xp[i];
        if (Terms)
            s.tB9[i] = t;
        s.N[9] += t;
        if (Moments)
            s.N1[9] += i * t;
    }

    // D(mu) = beta^(2 - mu) + sum of b(mu,lambda) X^x(mu,lambda).
#pragma GCC unroll 3
    for (int mu = 6; mu <= 8; ++mu) {
        s.D[mu] = s.ibp[mu - 2];
        s.Q1[mu] = 0.0;
    }
#pragma GCC unroll 32
    for (int i = 0; i < n_bx; ++i) {
        const double t = bx[i].b * xp[bx[i].x];
        if (Terms)
            s.tb[i] = t;
        s.D[bx[i].mu] += t;
        if (Moments)
            s.Q1[bx[i].mu] += bx[i].x * t;
    }
#pragma GCC unroll 3
    for (int mu = 6; mu <= 8; ++mu) {
        s.iD[mu] = 1.0 / s.D[mu];
    }
}

// Second moments N2 (weights z^2) and Q2 (weights x^2), from the terms kept by
// form_region2; needed only by the temperature slope of the enthalpy.
[[gnu::always_inline]] inline void second_moments(const Region2& s, double (&N2)[10],
                                                  double (&Q2)[9]) noexcept {
#pragma GCC unroll 9
    for (int mu = 1; mu <= 9; ++mu) {
        N2[mu] = 0.0;
    }
#pragma GCC unroll 32
    for (int i = 0; i < n_Bz; ++i) {
        N2[Bz[i].mu] += (Bz[i].z * Bz[i].z) * s.tB[i];
    }
#pragma GCC unroll 32
    for (int i = 0; i < n_B9; ++i) {
        N2[9] += (i * i) * s.tB9[i];
    }
#pragma GCC unroll 9
    for (int mu = 6; mu <= 8; ++mu) {
        Q2[mu] = 0.0;
    }
#pragma GCC unroll 32
    for (int i = 0; i < n_bx; ++i) {
        Q2[bx[i].mu] += (bx[i].x * bx[i].x) * s.tb[i];
    }
}

// Steam viscosity correlation, Pa s: below or at 350 °C linear in tc (°C) and
// rho (kg/m³), above it a cubic in rho plus a term linear in tc.
constexpr double mu_0 = 8.04e-06;    // low-density intercept, Pa s
constexpr double mu_t = 4.07e-08;    // temperature coefficient, Pa s per °C
constexpr double mu_rho = 1.858e-07; // density coefficient, Pa s per kg/m³
constexpr double mu_rhot = 5.9e-10;  // its temperature coefficient, Pa s per kg/m³ per °C
constexpr double tc_branch = 350.0;  // tc <= tc_branch: low-temperature formula, °C
// Cubic in the density, ascending powers: Pa s per (kg/m³)^k, k = 0..3.
constexpr double mu_poly[] = {mu_0, 3.53e-08, 6.765e-11, 1.021e-14};

} // namespace

// The density with the slopes a caller needs: Dp the pressure slope, Dt the
// temperature slope.
template <bool Dp, bool Dt>
[[gnu::always_inline]] inline void density_impl(double& rho, double& drhodp, double& drhodt,
                                                double p, double tc) noexcept {
    Region2 s;
    form_region2<Dt, false>(s, p, tc);
    const double theta = s.theta;
    const double beta = s.beta;
    const double* N = s.N;

    // chi = I1 theta/beta - sum_{mu=1..5} mu beta^(mu-1) N(mu) - sum_{mu=6..8} T(mu)
    //       + 11 G N(9),   T(mu) = (mu - 2) beta^(1-mu) N(mu)/D(mu)^2.
    double T[9];
#pragma GCC unroll 3
    for (int mu = 6; mu <= 8; ++mu) {
        T[mu] = (mu - 2) * s.ibp[mu - 1] * N[mu] * s.iD[mu] * s.iD[mu];
    }
    const double poly5 =
        N[1] + beta * (2.0 * N[2] + beta * (3.0 * N[3] + beta * (4.0 * N[4] + beta * 5.0 * N[5])));
    const double chi = I1 * theta * s.ib - poly5 - (T[6] + T[7] + T[8]) + 11.0 * s.G * N[9];
    const double density = 1.0 / (chi * vc);
    rho = density;
    if (!Dp && !Dt) {
        return;
    }

    const double* N1 = s.N1;
    const double ib = s.ib;
    double dchi_dbeta =
        -I1 * theta * ib * ib -
        (2.0 * N[2] + beta * (6.0 * N[3] + beta * (12.0 * N[4] + beta * 20.0 * N[5]))) +
        110.0 * s.G * N[9] * ib;
    double dchi_dtheta =
        !Dt ? 0.0
            : I1 * ib +
                  b * (N1[1] +
                       beta * (2.0 * N1[2] +
                               beta * (3.0 * N1[3] + beta * (4.0 * N1[4] + beta * 5.0 * N1[5])))) -
                  11.0 * s.G * (b * N1[9] + 10.0 * N[9] * s.dL * s.iL);
#pragma GCC unroll 3
    for (int mu = 6; mu <= 8; ++mu) {
        const double iD = s.iD[mu];
        dchi_dbeta -= T[mu] * (2.0 * (mu - 2) * s.ibp[mu - 1] * iD - (mu - 1) * ib);
        if (Dt)
            dchi_dtheta -=
                b * (2.0 * T[mu] * s.Q1[mu] * iD - (mu - 2) * s.ibp[mu - 1] * N1[mu] * iD * iD);
    }
    // rho = 1/(vc chi): d rho = -rho^2 vc d chi.
    const double drho_dchi = -density * density * vc;
    if (Dt)
        drhodt = drho_dchi * dchi_dtheta * inv_Tc;
    drhodp = drho_dchi * dchi_dbeta * inv_pc;
}

void steam_density(double& rho, double& drhodp, double& drhodt, bool deriv, double p,
                   double tc) noexcept {
    if (deriv)
        density_impl<true, true>(rho, drhodp, drhodt, p, tc);
    else
        density_impl<false, false>(rho, drhodp, drhodt, p, tc);
}

void steam_compressibility(double& kappa, double p, double tc) noexcept {
    double rho = 0.0, drhodp = 0.0, unused = 0.0;
    density_impl<true, false>(rho, drhodp, unused, p, tc);
    kappa = (1.0 / rho) * drhodp;
}

void steam_enthalpy(double& h, double& dhdp, double& dhdt, bool deriv, double p,
                    double tc) noexcept {
    Region2 s;
    if (deriv) {
        form_region2<true, true>(s, p, tc);
    } else {
        form_region2<true, false>(s, p, tc);
    }
    const double theta = s.theta;
    const double beta = s.beta;
    const double* N = s.N;
    const double* N1 = s.N1;
    const double bt = b * theta;

    // eps = B0 theta + B01 - B03 theta^2 - 2 B04 theta^3 - 3 B05 theta^4
    //       - sum_{mu=1..5} beta^mu F(mu)
    //       - sum_{mu=6..8} (F(mu) - b theta N(mu) Q1(mu)/D(mu))/D(mu)
    //       + beta G (N(9) (1 + 10 theta beta_L'/beta_L) + b theta N1(9)),
    // F(mu) = N(mu) + b theta N1(mu).
    double F[9];
#pragma GCC unroll 9
    for (int mu = 1; mu <= 8; ++mu) {
        F[mu] = N[mu] + bt * N1[mu];
    }
    const double eps0 =
        B0 * theta + B01 - theta * theta * (B03 + theta * (2.0 * B04 + theta * 3.0 * B05));
    const double poly5 =
        beta * (F[1] + beta * (F[2] + beta * (F[3] + beta * (F[4] + beta * F[5]))));
    double E[9]; // b theta N(mu) Q1(mu)/D(mu)
    double rational = 0.0;
#pragma GCC unroll 9
    for (int mu = 6; mu <= 8; ++mu) {
        E[mu] = bt * N[mu] * s.Q1[mu] * s.iD[mu];
        rational += (F[mu] - E[mu]) * s.iD[mu];
    }
    const double dLr = s.dL * s.iL; // beta_L'/beta_L
    const double last = N[9] * (1.0 + 10.0 * theta * dLr) + bt * N1[9];
    const double eps = eps0 - poly5 - rational + beta * s.G * last;
    h = pcvc * eps;
    if (!deriv) {
        return;
    }

    double N2[10];
    double Q2[9];
    second_moments(s, N2, Q2);
    double deps_dbeta =
        -(F[1] +
          beta * (2.0 * F[2] + beta * (3.0 * F[3] + beta * (4.0 * F[4] + beta * 5.0 * F[5])))) +
        11.0 * s.G * last;
    double deps_dtheta =
        B0 - theta * (2.0 * B03 + theta * (6.0 * B04 + theta * 12.0 * B05)) +
        b * bt * beta * (N2[1] + beta * (N2[2] + beta * (N2[3] + beta * (N2[4] + beta * N2[5])))) +
        theta * beta * s.G *
            (N[9] * (10.0 * ddL - 110.0 * s.dL * dLr) * s.iL - 20.0 * b * N1[9] * dLr -
             b * b * N2[9]);
#pragma GCC unroll 9
    for (int mu = 6; mu <= 8; ++mu) {
        const double iD = s.iD[mu];
        const double Q1 = s.Q1[mu];
        deps_dbeta -= (mu - 2) * s.ibp[mu - 1] * (F[mu] - 2.0 * E[mu]) * iD * iD;
        deps_dtheta +=
            b * bt * iD *
            (N2[mu] - (2.0 * N1[mu] * Q1 + N[mu] * Q2[mu]) * iD + 2.0 * N[mu] * Q1 * Q1 * iD * iD);
    }
    dhdp = vc * deps_dbeta;
    dhdt = pcvc * deps_dtheta * inv_Tc;
}

void steam_viscosity(double& mu, double& dmudp, double& dmudt, bool deriv, double p,
                     double tc) noexcept {
    double rho = 0.0;
    double drhodp = 0.0;
    double drhodt = 0.0;
    steam_density(rho, drhodp, drhodt, deriv, p, tc);
    steam_viscosity_core(mu, dmudp, dmudt, deriv, tc, rho, drhodp, drhodt);
}

void steam_viscosity_core(double& mu, double& dmudp, double& dmudt, bool deriv, double tc,
                          double rho, double drhodp, double drhodt) noexcept {
    // A kelvin and a degree Celsius are the same step: the tc coefficients are
    // also the slopes per K.
    if (tc <= tc_branch) {
        const double A = mu_rho - mu_rhot * tc;
        mu = mu_0 + mu_t * tc - A * rho;
        if (!deriv) {
            return;
        }
        dmudp = -A * drhodp;
        dmudt = mu_t + mu_rhot * rho - A * drhodt;
        return;
    }
    // Above 350 °C, and for a NaN tc.
    mu = poly_eval(rho, mu_poly) + mu_t * tc;
    if (!deriv) {
        return;
    }
    const double R = poly_deriv_eval(rho, mu_poly, 1.0);
    dmudp = R * drhodp;
    dmudt = R * drhodt + mu_t;
}

} // namespace hydrix
