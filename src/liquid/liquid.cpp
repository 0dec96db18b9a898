// The liquid procedures: each forms one sub-region 1 evaluation (region1.h)
// and reads its value and slopes from it; a refused state sets ierr = 2 and
// writes nothing else.
#include "liquid/liquid.h"

#include "liquid/region1.h"
#include "numeric/fused.h"

#include <cmath>
#include <limits>

namespace hydrix {

using region1::Region1;
using region1::Slopes;

namespace {

// One state's density: the radicand, the root and its test, then the powers
// and the terms of chi that need no Z, and only then Z^(5/17). Issued in the
// order their operands are ready, the terms run while the root does, and
// only their sum is live across the power (formed after them, the power
// would share the sixteen registers with every integer power and spill on
// its own chain). `extra` is work of the caller's own that needs only p and
// tc, issued with the powers.
template <bool Dp, bool Dt, class Extra>
[[gnu::always_inline]] inline bool density_at(double p, double tc, Slopes<double>& d,
                                              double& volume, Extra extra) noexcept {
    Region1<double> s;
    if (!region1::form_z(s, region1::form_radicand(s, p, tc, true))) {
        return false;
    }
    region1::form_powers(s);
    extra();
    region1::DensityTerms<double> terms = region1::density_terms<Dp, Dt>(s);
    region1::formed_here<Dp, Dt>(terms);
    region1::form_power(s);
    return region1::density<Dp, Dt>(s, terms, d, volume);
}

// One instantiation per derivative request, each with its own region, as
// the call that wants no slopes pays for none.
template <bool Deriv>
[[gnu::always_inline]] inline void density_of(double& rho, double& drhodp, double& drhodt, double p,
                                              double tc, std::int32_t& ierr) noexcept {
    Slopes<double> d{};
    double volume = 0.0;
    if (!density_at<Deriv, Deriv>(p, tc, d, volume, [] {})) {
        ierr = 2;
        return;
    }
    rho = d.value;
    if (Deriv) {
        drhodp = d.ddp;
        drhodt = d.ddt;
    }
}

template <bool Deriv>
[[gnu::always_inline]] inline void enthalpy_of(double& h, double& dhdp, double& dhdt, double p,
                                               double tc, std::int32_t& ierr) noexcept {
    Region1<double> s;
    Slopes<double> e{};
    // As density_at, with the enthalpy's terms.
    if (!region1::form_z(s, region1::form_radicand(s, p, tc, false))) {
        ierr = 2;
        return;
    }
    region1::form_powers(s);
    region1::EnthalpyTerms<double> terms = region1::enthalpy_terms<Deriv>(s);
    region1::formed_here<Deriv>(terms);
    region1::form_power(s);
    if (!region1::enthalpy<Deriv>(s, terms, e)) {
        ierr = 2;
        return;
    }
    h = e.value;
    if (Deriv) {
        dhdp = e.ddp;
        dhdt = e.ddt;
    }
}

// The procedures' bodies, each compiled a second time for the processors
// with FMA, which all have the three-operand (VEX) forms of the SSE
// operations: no copy ahead of each operation that overwrites its first
// operand, fewer instructions in the window the next state's chain needs.
// Contraction stays off, so the operations and their roundings are those of
// the plain build, and the correctly rounded functions give the same bits
// either way (numeric/fused.h). Chosen at each call by the processor's bit.
[[gnu::always_inline]] inline void density_body(double& rho, double& drhodp, double& drhodt,
                                                bool deriv, double p, double tc,
                                                std::int32_t& ierr) noexcept {
    if (deriv) {
        density_of<true>(rho, drhodp, drhodt, p, tc, ierr);
    } else {
        density_of<false>(rho, drhodp, drhodt, p, tc, ierr);
    }
}

[[gnu::always_inline]] inline void compressibility_body(double& kappa, double p, double tc,
                                                        std::int32_t& ierr) noexcept {
    Slopes<double> d{};
    double volume = 0.0;
    if (!density_at<true, false>(p, tc, d, volume, [] {})) {
        ierr = 2;
        kappa = std::numeric_limits<double>::quiet_NaN(); // no value to mistake for one
        return;
    }
    const double k = d.ddp * volume; // (1/rho) drho/dp with 1/rho = vc chi
    kappa = std::isfinite(k) ? k : std::numeric_limits<double>::quiet_NaN();
    if (!std::isfinite(k)) {
        ierr = 2;
    }
}

[[gnu::always_inline]] inline void enthalpy_body(double& h, double& dhdp, double& dhdt, bool deriv,
                                                 double p, double tc, std::int32_t& ierr) noexcept {
    if (deriv) {
        enthalpy_of<true>(h, dhdp, dhdt, p, tc, ierr);
    } else {
        enthalpy_of<false>(h, dhdp, dhdt, p, tc, ierr);
    }
}

// mu/rho as mu times the specific volume vc chi that the density inverts.
// The viscosity needs only p and tc: issued with the powers, its two
// exponentials run while the root and the power do. InlineFused: in the
// body compiled for FMA, 10^x by its fused quick path inline.
template <bool InlineFused>
[[gnu::always_inline]] inline void kinematic_viscosity_body(double& nu, double p, double tc,
                                                            std::int32_t& ierr) noexcept {
    Slopes<double> m{};
    Slopes<double> d{};
    double volume = 0.0;
    if (!density_at<false, false>(
            p, tc, d, volume, [&]() __attribute__((always_inline)) {
                region1::viscosity<false, double, InlineFused>(p, tc, m);
            })) {
        ierr = 2;
        return;
    }
    const double v = m.value * volume;
    if (!std::isfinite(v)) {
        ierr = 2; // the viscosity overflows far outside any physical range
        return;
    }
    nu = v;
}

template <bool InlineFused>
[[gnu::always_inline]] inline void viscosity_body(double& mu, double& dmudp, double& dmudt,
                                                  bool deriv, double p, double tc) noexcept {
    Slopes<double> m{};
    if (deriv) {
        region1::viscosity<true, double, InlineFused>(p, tc, m);
        mu = m.value;
        dmudp = m.ddp;
        dmudt = m.ddt;
    } else {
        region1::viscosity<false, double, InlineFused>(p, tc, m);
        mu = m.value;
    }
}

#if HYDRIX_FUSED
[[gnu::noinline]] HYDRIX_FUSED_TARGET void density_fused(double& rho, double& drhodp,
                                                         double& drhodt, bool deriv, double p,
                                                         double tc, std::int32_t& ierr) noexcept {
    density_body(rho, drhodp, drhodt, deriv, p, tc, ierr);
}

[[gnu::noinline]] HYDRIX_FUSED_TARGET void compressibility_fused(double& kappa, double p, double tc,
                                                                 std::int32_t& ierr) noexcept {
    compressibility_body(kappa, p, tc, ierr);
}

[[gnu::noinline]] HYDRIX_FUSED_TARGET void enthalpy_fused(double& h, double& dhdp, double& dhdt,
                                                          bool deriv, double p, double tc,
                                                          std::int32_t& ierr) noexcept {
    enthalpy_body(h, dhdp, dhdt, deriv, p, tc, ierr);
}

[[gnu::noinline]] HYDRIX_FUSED_TARGET void
kinematic_viscosity_fused(double& nu, double p, double tc, std::int32_t& ierr) noexcept {
    kinematic_viscosity_body<true>(nu, p, tc, ierr);
}

[[gnu::noinline]] HYDRIX_FUSED_TARGET void viscosity_fused(double& mu, double& dmudp, double& dmudt,
                                                           bool deriv, double p,
                                                           double tc) noexcept {
    viscosity_body<true>(mu, dmudp, dmudt, deriv, p, tc);
}
#endif

} // namespace

void liquid_density(double& rho, double& drhodp, double& drhodt, bool deriv, double p, double tc,
                    std::int32_t& ierr) noexcept {
#if HYDRIX_FUSED
    if (fused::available()) {
        density_fused(rho, drhodp, drhodt, deriv, p, tc, ierr);
        return;
    }
#endif
    density_body(rho, drhodp, drhodt, deriv, p, tc, ierr);
}

void liquid_compressibility(double& kappa, double p, double tc, std::int32_t& ierr) noexcept {
#if HYDRIX_FUSED
    if (fused::available()) {
        compressibility_fused(kappa, p, tc, ierr);
        return;
    }
#endif
    compressibility_body(kappa, p, tc, ierr);
}

// Same tests and refusals as the density, except that the radicand test is
// strict here: S = 0 is refused by the enthalpy and accepted by the density.
void liquid_enthalpy(double& h, double& dhdp, double& dhdt, bool deriv, double p, double tc,
                     std::int32_t& ierr) noexcept {
#if HYDRIX_FUSED
    if (fused::available()) {
        enthalpy_fused(h, dhdp, dhdt, deriv, p, tc, ierr);
        return;
    }
#endif
    enthalpy_body(h, dhdp, dhdt, deriv, p, tc, ierr);
}

void liquid_kinematic_viscosity(double& nu, double p, double tc, std::int32_t& ierr) noexcept {
#if HYDRIX_FUSED
    if (fused::available()) {
        kinematic_viscosity_fused(nu, p, tc, ierr);
        return;
    }
#endif
    kinematic_viscosity_body<false>(nu, p, tc, ierr);
}

void liquid_viscosity(double& mu, double& dmudp, double& dmudt, bool deriv, double p,
                      double tc) noexcept {
#if HYDRIX_FUSED
    if (fused::available()) {
        viscosity_fused(mu, dmudp, dmudt, deriv, p, tc);
        return;
    }
#endif
    viscosity_body<false>(mu, dmudp, dmudt, deriv, p, tc);
}

} // namespace hydrix
