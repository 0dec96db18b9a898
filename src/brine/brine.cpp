// Sodium-chloride brine: weight percent to molality, the vapour pressure by
// the equivalent pure-water temperature of Haas (1976), and the liquid
// density by the apparent molal volume of Haas (1970).
#include "brine/brine.h"

#include <cmath>
#include <limits>

#include "liquid/liquid.h"
#include "numeric/poly.h"
#include "saturation/saturation.h"

namespace hydrix {
namespace {

constexpr double T0 = 273.15; // K at 0 °C

// Salinity conversion.
constexpr double wtpct_max = 100.0;       // weight percent; also g of solution per basis
constexpr double molar_mass_kg = 0.05844; // NaCl, kg/mol

// Haas (1970) apparent molal volume.
constexpr double vc = 0.0031975;       // critical specific volume of water, m³/kg
constexpr double molar_mass_g = 58.44; // NaCl, g/mol

// Range of the density correlation, both ends inclusive.
constexpr double tc_min = 75.0;      // °C
constexpr double tc_max = 325.0;     // °C
constexpr double molality_max = 7.3; // mol/kg

} // namespace

void wtpct_to_molality(double wtpct, double& molality) noexcept {
    // Outside 0..100 weight percent is treated as no salt; NaN passes both
    // tests and gives NaN.
    if (wtpct < 0.0 || wtpct > wtpct_max) {
        molality = 0.0;
        return;
    }
    // All salt and no water: the molality is infinite. Said without dividing
    // by zero, which would trap in a host that unmasks that exception.
    if (wtpct == wtpct_max) {
        molality = std::numeric_limits<double>::infinity();
        return;
    }
    // wtpct/58.44 mol of NaCl in 100 g of solution, per (100 - wtpct)/1000 kg
    // of water.
    molality = wtpct / ((wtpct_max - wtpct) * molar_mass_kg);
}

void brine_vapour_pressure(double molality, double& psat, double tc) noexcept {
    const double m = molality;
    if (!std::isfinite(m)) {
        // An unknown salinity (NaN) is not pure water, and 100 weight percent
        // (infinite molality) is no solution at all: no vapour pressure.
        psat = std::numeric_limits<double>::quiet_NaN();
        return;
    }
    // Pure water at tc itself, with no round trip through kelvin.
    double t0 = tc;
    if (m > 0.0) {
        // Haas (1976): ln T0 = ln T / (A + B T), A = a1 + a2 m + a3 m^2 + a4 m^3,
        // B = b1 + b2 m + ... + b6 m^5 (constant term first).
        static constexpr double a[] = {1.0, 5.93582e-06, -5.19386e-05, 1.23156e-05};
        static constexpr double b[] = {0.0,          1.1542e-06,   1.41254e-07,
                                       -1.92476e-08, -1.70717e-09, 1.0539e-10};
        const double T = tc + T0;
        const double A = poly_eval(m, a);
        const double B = poly_eval(m, b);
        t0 = std::exp(std::log(T) / (A + B * T)) - T0;
    }
    double dpsatdt = 0.0; // not requested
    saturation_pressure(psat, dpsatdt, false, t0);
}

void brine_density(double rhow, double& rho, double molality) noexcept {
    const double m = molality;
    if (!(m > 0.0)) {
        rho = rhow;
        return;
    }
    // Haas (1970): phi = phi0 + sqrt(m) y^2 S with phi0 = c0 + c1 vw + c2 vw^2,
    // S = b0 + b1 vw, y = vw/(vc - vw); vw in m³/kg, phi in cm³/mol.
    static constexpr double c[] = {-167.219, 448550.0, -261070000.0};
    static constexpr double b[] = {-0.0013644, 13970.0};
    const double vw = 1.0 / rhow; // m³/kg
    const double phi0 = poly_eval(vw, c);
    const double y = vw / (vc - vw);
    const double S = poly_eval(vw, b);
    const double phi = phi0 + std::sqrt(m) * y * y * S; // cm³/mol
    // Solution holding 1 kg of water: mass in g over volume in litres
    // (1000 vw for the water, m phi/1000 for the salt), so g/L = kg/m³.
    rho = (1000.0 + molar_mass_g * m) / (1000.0 * vw + m * phi * 1e-3);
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
    double rhow = 0.0;
    double drhodp = 0.0; // not requested
    double drhodt = 0.0; // not requested
    std::int32_t status = 0;
    liquid_density(rhow, drhodp, drhodt, false, p, tc, status);
    if (status != 0) {
        ierr = status;
        return;
    }
    double r = 0.0;
    brine_density(rhow, r, molality);
    // Pressures far outside any physical range overflow the apparent molal
    // volume: no density to report.
    if (!(std::isfinite(r) && r > 0.0)) {
        ierr = 2;
        return;
    }
    rho = r;
}

} // namespace hydrix
