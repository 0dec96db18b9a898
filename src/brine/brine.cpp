// Sodium-chloride brine: weight percent to molality, the vapour pressure by
// the equivalent pure-water temperature of Haas (1976), and the liquid
// density by the apparent molal volume of Haas (1970).
#include "brine/brine.h"

#include <cmath>
#include <limits>

#include "ifc67/constants.h"
#include "liquid/region1.h"
#include "numeric/exp.h"
#include "numeric/log.h"
#include "saturation/saturation_line.h"

namespace hydrix {
namespace {

using ifc67::T0;

// expm1(z) = z (q[0] + q[1] z + ... + q[6] z^6) on -1/16 <= z <= 0: a
// Chebyshev fit of expm1(z)/z (mpmath chebyfit, coefficients to 15 digits),
// within 2.2e-17 of it relative.
constexpr double expm1_zmin = -0.0625;
constexpr double q[] = {1.0,
                        0.499999999999983,
                        0.166666666662246,
                        0.0416666662419818,
                        0.008333313894377,
                        0.00138843166666434,
                        0.00019306658076087};

// Source: Haas (1970), the apparent molal volume of NaCl (docs/sources.md).
constexpr double vc = 0.0031975; // critical specific volume of water, m³/kg
constexpr double molar_mass_g = brine_salinity::molar_mass_kg * 1000.0; // NaCl, g/mol

using brine_range::molality_max;
using brine_range::tc_max;
using brine_range::tc_min;

} // namespace

void brine_vapour_pressure(double molality, double& psat, double tc) noexcept {
    const double m = molality;
    if (!std::isfinite(m)) {
        // An unknown salinity (NaN) is not pure water, and 100 weight percent
        // (infinite molality) is no solution at all: no vapour pressure.
        psat = std::numeric_limits<double>::quiet_NaN();
        return;
    }
    double dpsatdt = 0.0; // not requested
    if (!(m > 0.0)) {
        // Pure water at tc itself, with no round trip through kelvin.
        saturation_line::pressure<false>(psat, dpsatdt, tc);
        return;
    }
    // Source: Haas (1976), the vapour-pressure relation (docs/sources.md).
    // ln T0 = ln T / (A + B T), A = a1 + a2 m + a3 m^2 + a4 m^3,
    // B = b1 + b2 m + ... + b6 m^5, with a1 = 1 and b1 = 0; the rest under
    // the publication's names.
    static constexpr double a2 = 5.93582e-06;
    static constexpr double a3 = -5.19386e-05;
    static constexpr double a4 = 1.23156e-05;
    static constexpr double b2 = 1.1542e-06;
    static constexpr double b3 = 1.41254e-07;
    static constexpr double b4 = -1.92476e-08;
    static constexpr double b5 = -1.70717e-09;
    static constexpr double b6 = 1.0539e-10;
    // With s = A - 1 + B T = c1 m + ... + c5 m^5, c_k = a_(k+1) + b_(k+1) T,
    // T0 = T exp(z), z = ln T (1/(1 + s) - 1) = -s ln T/(1 + s), and z is
    // small (about -0.035 at 7.3 mol/kg and 325 °C). T0 = T + T expm1(z),
    // so the saturation line is evaluated at tc + T expm1(z) (from 0 to
    // 350 °C by its table, which takes the two parts as they are; elsewhere
    // at the reduced temperature theta0 = theta + theta expm1(z) and
    // y0 = y - theta expm1(z)): no difference T0 - 273.15 to lose digits to,
    // and no exponential for T0.
    const double T = tc + T0;
    const double c1 = a2 + b2 * T;
    const double c2 = a3 + b3 * T;
    const double c3 = a4 + b4 * T;
    const double c4 = b5 * T;
    const double c5 = b6 * T;
    const double m2 = m * m;
    const double s = m * (c1 + c2 * m) + (m * m2) * ((c3 + c4 * m) + c5 * m2);
    // The division does not wait for the logarithm, which is the longer of
    // the two: pinned before its call, only the product is left after it.
    double r = s / (-1.0 - s);
    saturation_line::formed_here(r);
    const double lnT = hydrix::log(T);
    const double z = lnT * r;
    if (z >= expm1_zmin && z <= 0.0) {
        // expm1(z) = z q(z), q by powers of z^2 (Estrin).
        const double z2 = z * z;
        const double qz = ((q[0] + q[1] * z) + z2 * (q[2] + q[3] * z)) +
                          (z2 * z2) * ((q[4] + q[5] * z) + z2 * q[6]);
        // The equivalent temperature lies dt = T expm1(z) K from tc; the
        // saturation table takes it in the two parts tc and dt, never rounded
        // to one double. T z runs beside q(z).
        const double dt = (T * z) * qz;
        const double t0 = tc + dt;
        if (t0 >= saturation_line::table_min && t0 <= saturation_line::table_max) {
            saturation_line::pressure_tabulated<false>(psat, dpsatdt, tc, dt);
            return;
        }
        const double theta = tc * saturation_line::inv_Tc + saturation_line::T0_Tc;
        const double y = (saturation_line::Tc_T0 - tc) * saturation_line::inv_Tc;
        const double d = (theta * z) * qz; // theta expm1(z)
        saturation_line::pressure_at<false>(psat, dpsatdt, theta + d, y - d);
        return;
    }
    // Far outside the correlation's range (molalities of tens or more): the
    // equation as it stands.
    const double t0 = hydrix::exp(lnT / (1.0 + s)) - T0;
    saturation_line::pressure<false>(psat, dpsatdt, t0);
}

namespace {

// What the density takes of the salt alone.
struct Salt {
    double milli_m; // m/1000
    double root_m;  // sqrt(m)
    double mass;    // g of solution per kg of water
};

Salt salt_of(double m) noexcept {
    return Salt{m * 1e-3, std::sqrt(m), 1000.0 + molar_mass_g * m};
}

// The solution holding 1 kg of water: mass in g over volume in litres
// (1000 vw for the water, m phi/1000 for the salt), so g/L = kg/m³, from
// the water's specific volume vw (m³/kg).
double density_with(double vw, const Salt& s) noexcept {
    // Source: Haas (1970), the apparent molal volume (docs/sources.md):
    // phi = phi0 + sqrt(m) y^2 S with phi0 = c0 + c1 vw + c2 vw^2,
    // S = b0 + b1 vw, y = vw/(vc - vw); phi in cm³/mol; c[k] = c_k, b[k] = b_k.
    static constexpr double c[] = {-167.219, 448550.0, -261070000.0};
    static constexpr double b[] = {-0.0013644, 13970.0};
    const double phi0 = c[0] + vw * (c[1] + vw * c[2]);
    const double y = vw / (vc - vw);
    const double S = b[0] + vw * b[1];
    const double phi = phi0 + (s.root_m * S) * (y * y); // cm³/mol
    return s.mass / (1000.0 * vw + s.milli_m * phi);
}

} // namespace

void brine_density(double rhow, double& rho, double molality) noexcept {
    const double m = molality;
    if (!(m > 0.0)) {
        rho = rhow;
        return;
    }
    rho = density_with(1.0 / rhow, salt_of(m));
}

void brine_liquid_density(double wtpct, double& rho, double p, double tc,
                          std::int32_t& ierr) noexcept {
    ierr = 0;
    if (tc < tc_min || tc > tc_max) {
        ierr = 4;
        return;
    }
    double molality = 0.0;
    wtpct_to_molality(wtpct, molality);
    // A NaN molality (from a NaN wtpct) is out of range, not pure water.
    if (!(molality >= 0.0 && molality <= molality_max)) {
        ierr = 5;
        return;
    }
    // The water's sub-region 1 evaluation, refused where dylqh2o refuses it,
    // with the salt's factors (a square root among them) issued between its
    // radicand test and its root, so that they run beside its chain. The
    // salt's terms take the specific volume vc chi that the water density
    // inverts, not the inverse of that density: one division and one
    // rounding fewer.
    region1::Region1<double> s;
    const bool accepted = region1::form_radicand(s, p, tc, true);
    if (!accepted) {
        ierr = 2;
        return;
    }
    const Salt salt = salt_of(molality);
    region1::Slopes<double> water{};
    double vw = 0.0; // m³/kg
    if (!region1::form_rest(s, accepted) || !region1::density<false, false>(s, water, vw)) {
        ierr = 2;
        return;
    }
    const double r = molality > 0.0 ? density_with(vw, salt) : water.value;
    // Pressures far outside any physical range overflow the apparent molal
    // volume: no density to report.
    if (!(std::isfinite(r) && r > 0.0)) {
        ierr = 2;
        return;
    }
    rho = r;
}

} // namespace hydrix
