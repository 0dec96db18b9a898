// The bodies of the fifteen procedures, without the floating-point guard:
// each hands its arguments to one property routine, or, for the composites,
// to two in turn, and combines their results. The exports (exports.cpp) open
// a guard and call these; the array calls (procedure_array.cpp) open one
// guard for a whole array and call these per element, so an element has
// exactly the bits and status of the procedure. The argument lists are those
// of the table of the procedures (procedure_table.py), checked by
// procedure_fronts.py.
#ifndef HYDRIX_BOUNDARY_PROCEDURES_H
#define HYDRIX_BOUNDARY_PROCEDURES_H

#include "hydrix.h"

#include "brine/brine.h"
#include "liquid/liquid.h"
#include "saturation/saturation.h"
#include "steam/steam.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace hydrix {
namespace procedure {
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

inline void saprh2o(double* psat, double* dpsatdt, int32_t deriv, const double* tc) noexcept {
    const bool d = requested(deriv);
    double unused = 0.0;
    hydrix::saturation_pressure(*psat, slope_out(dpsatdt, d, unused), d, *tc);
}

inline void sateh2o(double* tsat, double* dtsatdp, const double* p, const double* tguess,
                    int32_t* ierr) noexcept {
    hydrix::saturation_temperature(*tsat, *dtsatdp, *p, *tguess, *ierr);
}

inline void surftenh2o(double* sigma, const double* tc) noexcept {
    hydrix::surface_tension(*sigma, *tc);
}

inline void dylqh2o(double* rho, double* drhodp, double* drhodt, int32_t deriv, const double* p,
                    const double* tc, int32_t* ierr) noexcept {
    const bool d = requested(deriv);
    double unused_p = 0.0, unused_t = 0.0;
    hydrix::liquid_density(*rho, slope_out(drhodp, d, unused_p), slope_out(drhodt, d, unused_t), d,
                           *p, *tc, *ierr);
}

inline void complqh2o(double* kappa, const double* p, const double* tc, int32_t* ierr) noexcept {
    hydrix::liquid_compressibility(*kappa, *p, *tc, *ierr);
}

inline void enlqh2o(double* h, double* dhdp, double* dhdt, int32_t deriv, const double* p,
                    const double* tc, int32_t* ierr) noexcept {
    const bool d = requested(deriv);
    double unused_p = 0.0, unused_t = 0.0;
    hydrix::liquid_enthalpy(*h, slope_out(dhdp, d, unused_p), slope_out(dhdt, d, unused_t), d, *p,
                            *tc, *ierr);
}

inline void vdilqh2o(double* mu, double* dmudp, double* dmudt, int32_t deriv, const double* p,
                     const double* tc) noexcept {
    const bool d = requested(deriv);
    double unused_p = 0.0, unused_t = 0.0;
    hydrix::liquid_viscosity(*mu, slope_out(dmudp, d, unused_p), slope_out(dmudt, d, unused_t), d,
                             *p, *tc);
}

inline void vkilqh2o(double* nu, const double* p, const double* tc, int32_t* ierr) noexcept {
    std::int32_t status = 0;
    hydrix::liquid_kinematic_viscosity(*nu, *p, *tc, status);
    if (status != 0) {
        *ierr = status;
        *nu = rejected;
    }
}

inline void dyvph2o(double* rho, double* drhodp, double* drhodt, int32_t deriv, const double* p,
                    const double* tc) noexcept {
    const bool d = requested(deriv);
    double unused_p = 0.0, unused_t = 0.0;
    hydrix::steam_density(*rho, slope_out(drhodp, d, unused_p), slope_out(drhodt, d, unused_t), d,
                          *p, *tc);
}

inline void compvph2o(double* kappa, const double* p, const double* tc) noexcept {
    hydrix::steam_compressibility(*kappa, *p, *tc);
}

inline void envph2o(double* h, double* dhdp, double* dhdt, int32_t deriv, const double* p,
                    const double* tc) noexcept {
    const bool d = requested(deriv);
    double unused_p = 0.0, unused_t = 0.0;
    hydrix::steam_enthalpy(*h, slope_out(dhdp, d, unused_p), slope_out(dhdt, d, unused_t), d, *p,
                           *tc);
}

inline void vdivph2o(double* mu, double* dmudp, double* dmudt, int32_t deriv, const double* p,
                     const double* tc) noexcept {
    const bool d = requested(deriv);
    double unused_p = 0.0, unused_t = 0.0;
    hydrix::steam_viscosity(*mu, slope_out(dmudp, d, unused_p), slope_out(dmudt, d, unused_t), d,
                            *p, *tc);
}

inline void vkivph2o(double* nu, const double* p, const double* tc) noexcept {
    hydrix::steam_kinematic_viscosity(*nu, *p, *tc);
}

inline void saprbrinehaas1976(const double* wtpct, double* psat, const double* tc) noexcept {
    double molality = 0.0;
    hydrix::wtpct_to_molality(*wtpct, molality);
    hydrix::brine_vapour_pressure(molality, *psat, *tc);
}

inline void dylqbrinehaas1970(const double* wtpct, double* rho, const double* p, const double* tc,
                              int32_t* ierr) noexcept {
    hydrix::brine_liquid_density(*wtpct, *rho, *p, *tc, *ierr);
}

} // namespace procedure
} // namespace hydrix

#endif
