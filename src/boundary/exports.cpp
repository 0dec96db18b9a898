// The exported procedures: each hands its arguments to one property routine,
// or, for the composites, to two in turn, and combines their results. Only
// this file knows the C interface; every intermediate lives in the call.
// Each opens with a FloatingPointGuard: the computation runs under the
// library's own floating-point settings and the host's come back on return.
#include "hydrix.h"

#include "boundary/fp_guard.h"

#include "brine/brine.h"
#include "liquid/liquid.h"
#include "saturation/saturation.h"
#include "steam/steam.h"

#include <cmath>
#include <limits>

namespace {

// What a composite writes where its liquid step rejected the state: a quiet
// NaN, which no host can mistake for a value.
constexpr double rejected = std::numeric_limits<double>::quiet_NaN();

// The host's derivative request: a 32-bit logical, true when bit 0 is set.
inline bool requested(std::int32_t deriv) noexcept {
    return (deriv & 1) != 0;
}

// Where a slope goes: the host's output when it asked for the slope, else a
// local of the export's. An unrequested slope may be a null pointer, which is
// then neither read, written nor bound to a reference; the property routine
// leaves the local alone.
inline double& slope_out(double* host, bool wanted, double& local) noexcept {
    return wanted ? *host : local;
}

} // namespace

extern "C" {

HYDRIX_API void HYDRIX_CALL saprh2o(double* psat, double* dpsatdt, int32_t deriv,
                                    const double* tc) {
    hydrix::FloatingPointGuard guard;
    const bool d = requested(deriv);
    double unused = 0.0;
    hydrix::saturation_pressure(*psat, slope_out(dpsatdt, d, unused), d, *tc);
}

HYDRIX_API void HYDRIX_CALL sateh2o(double* tsat, double* dtsatdp, const double* p,
                                    const double* tguess, int32_t* ierr) {
    hydrix::FloatingPointGuard guard;
    hydrix::saturation_temperature(*tsat, *dtsatdp, *p, *tguess, *ierr);
}

HYDRIX_API void HYDRIX_CALL surftenh2o(double* sigma, const double* tc) {
    hydrix::FloatingPointGuard guard;
    hydrix::surface_tension(*sigma, *tc);
}

HYDRIX_API void HYDRIX_CALL dylqh2o(double* rho, double* drhodp, double* drhodt, int32_t deriv,
                                    const double* p, const double* tc, int32_t* ierr) {
    hydrix::FloatingPointGuard guard;
    const bool d = requested(deriv);
    double unused_p = 0.0, unused_t = 0.0;
    hydrix::liquid_density(*rho, slope_out(drhodp, d, unused_p), slope_out(drhodt, d, unused_t), d,
                           *p, *tc, *ierr);
}

HYDRIX_API void HYDRIX_CALL complqh2o(double* kappa, const double* p, const double* tc,
                                      int32_t* ierr) {
    hydrix::FloatingPointGuard guard;
    hydrix::liquid_compressibility(*kappa, *p, *tc, *ierr);
}

HYDRIX_API void HYDRIX_CALL enlqh2o(double* h, double* dhdp, double* dhdt, int32_t deriv,
                                    const double* p, const double* tc, int32_t* ierr) {
    hydrix::FloatingPointGuard guard;
    const bool d = requested(deriv);
    double unused_p = 0.0, unused_t = 0.0;
    hydrix::liquid_enthalpy(*h, slope_out(dhdp, d, unused_p), slope_out(dhdt, d, unused_t), d, *p,
                            *tc, *ierr);
}

HYDRIX_API void HYDRIX_CALL vdilqh2o(double* mu, double* dmudp, double* dmudt, int32_t deriv,
                                     const double* p, const double* tc) {
    hydrix::FloatingPointGuard guard;
    const bool d = requested(deriv);
    double unused_p = 0.0, unused_t = 0.0;
    hydrix::liquid_viscosity(*mu, slope_out(dmudp, d, unused_p), slope_out(dmudt, d, unused_t), d,
                             *p, *tc);
}

HYDRIX_API void HYDRIX_CALL vkilqh2o(double* nu, const double* p, const double* tc, int32_t* ierr) {
    hydrix::FloatingPointGuard guard;
    const double pp = *p, t = *tc;
    double rho = 0.0, unused_p = 0.0, unused_t = 0.0;
    std::int32_t status = 0;
    hydrix::liquid_density(rho, unused_p, unused_t, false, pp, t, status);
    if (status != 0) {
        *ierr = status;
        *nu = rejected;
        return;
    }
    double mu = 0.0;
    hydrix::liquid_viscosity(mu, unused_p, unused_t, false, pp, t);
    const double v = mu / rho;
    if (!std::isfinite(v)) {
        *ierr = 2; // the viscosity overflows far outside any physical range
        *nu = rejected;
        return;
    }
    *nu = v;
}

HYDRIX_API void HYDRIX_CALL dyvph2o(double* rho, double* drhodp, double* drhodt, int32_t deriv,
                                    const double* p, const double* tc) {
    hydrix::FloatingPointGuard guard;
    const bool d = requested(deriv);
    double unused_p = 0.0, unused_t = 0.0;
    hydrix::steam_density(*rho, slope_out(drhodp, d, unused_p), slope_out(drhodt, d, unused_t), d,
                          *p, *tc);
}

HYDRIX_API void HYDRIX_CALL compvph2o(double* kappa, const double* p, const double* tc) {
    hydrix::FloatingPointGuard guard;
    hydrix::steam_compressibility(*kappa, *p, *tc);
}

HYDRIX_API void HYDRIX_CALL envph2o(double* h, double* dhdp, double* dhdt, int32_t deriv,
                                    const double* p, const double* tc) {
    hydrix::FloatingPointGuard guard;
    const bool d = requested(deriv);
    double unused_p = 0.0, unused_t = 0.0;
    hydrix::steam_enthalpy(*h, slope_out(dhdp, d, unused_p), slope_out(dhdt, d, unused_t), d, *p,
                           *tc);
}

HYDRIX_API void HYDRIX_CALL vdivph2o(double* mu, double* dmudp, double* dmudt, int32_t deriv,
                                     const double* p, const double* tc) {
    hydrix::FloatingPointGuard guard;
    const bool d = requested(deriv);
    double unused_p = 0.0, unused_t = 0.0;
    hydrix::steam_viscosity(*mu, slope_out(dmudp, d, unused_p), slope_out(dmudt, d, unused_t), d,
                            *p, *tc);
}

HYDRIX_API void HYDRIX_CALL vkivph2o(double* nu, const double* p, const double* tc) {
    hydrix::FloatingPointGuard guard;
    // steam_viscosity would evaluate the same density a second time: the
    // correlation takes the one already formed, with the same result.
    const double t = *tc;
    double rho = 0.0, unused_p = 0.0, unused_t = 0.0;
    hydrix::steam_density(rho, unused_p, unused_t, false, *p, t);
    double mu = 0.0;
    hydrix::steam_viscosity_core(mu, unused_p, unused_t, false, t, rho, 0.0, 0.0);
    *nu = mu / rho;
}

HYDRIX_API void HYDRIX_CALL saprbrinehaas1976(const double* wtpct, double* psat, const double* tc) {
    hydrix::FloatingPointGuard guard;
    double molality = 0.0;
    hydrix::wtpct_to_molality(*wtpct, molality);
    hydrix::brine_vapour_pressure(molality, *psat, *tc);
}

HYDRIX_API void HYDRIX_CALL dylqbrinehaas1970(const double* wtpct, double* rho, const double* p,
                                              const double* tc, int32_t* ierr) {
    hydrix::FloatingPointGuard guard;
    hydrix::brine_liquid_density(*wtpct, *rho, *p, *tc, *ierr);
}

} // extern "C"
