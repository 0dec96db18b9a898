// Sodium-chloride brine: weight percent to molality, the vapour pressure by
// the equivalent pure-water temperature of Haas (1976), and the liquid
// density by the apparent molal volume of Haas (1970).
#include "brine/brine.h"

#include <cmath>
#include <limits>

#include "brine/haas.h"
#include "ifc67/constants.h"
#include "liquid/region1.h"
#include "numeric/exp.h"
#include "numeric/log.h"
#include "saturation/saturation_line.h"

namespace hydrix {
namespace {

using ifc67::T0;

using brine_range::molality_max;
using brine_range::tc_max;
using brine_range::tc_min;

} // namespace

namespace {

// The vapour pressure with the logarithm's quick path in the form M.
template <class M>
[[gnu::always_inline]] inline void vapour_pressure(double molality, double& psat,
                                                   double tc) noexcept {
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
    // T0 = T + T expm1(z), so the saturation line is evaluated at
    // tc + T expm1(z) (from 0 to 350 °C by its table, which takes the two
    // parts as they are; elsewhere at the reduced temperature
    // theta0 = theta + theta expm1(z) and y0 = y - theta expm1(z)): no
    // difference T0 - 273.15 to lose digits to, and no exponential for T0;
    // z is small (about -0.035 at 7.3 mol/kg and 325 °C).
    const haas::Equivalent<double> e = haas::equivalent<double, M>(m, tc);
    const double T = e.T;
    const double s = e.s;
    const double lnT = e.lnT;
    const double z = e.z;
    if (z >= haas::expm1_zmin && z <= 0.0) {
        // expm1(z) = z q(z).
        const double qz = haas::expm1_over(z);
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

#if HYDRIX_FUSED
[[gnu::noinline]] HYDRIX_FUSED_TARGET void vapour_pressure_fused(double molality, double& psat,
                                                                 double tc) noexcept {
    vapour_pressure<fused::Fused>(molality, psat, tc);
}
#endif

} // namespace

namespace brine_detail {
void vapour_pressure_plain(double molality, double& psat, double tc) noexcept {
    vapour_pressure<fused::Plain>(molality, psat, tc);
}
} // namespace brine_detail

// The logarithm of the equivalent temperature heads the chain: inline, by
// the form of its quick path that the processor runs fastest (numeric/
// fused.h: where it has FMA this whole evaluation is compiled a second time
// for it, the other operations the same, with the same bits: the logarithm
// is correctly rounded either way).
void brine_vapour_pressure(double molality, double& psat, double tc) noexcept {
#if HYDRIX_FUSED
    if (fused::available()) {
        vapour_pressure_fused(molality, psat, tc);
        return;
    }
#endif
    vapour_pressure<fused::Plain>(molality, psat, tc);
}

namespace {

using Salt = haas::Salt<double>;

Salt salt_of(double m) noexcept {
    return haas::salt_of(m);
}

double density_with(double vw, const Salt& s) noexcept {
    return haas::density_with(vw, s);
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
