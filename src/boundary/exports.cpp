// The exported procedures: each hands its arguments to one property routine,
// or, for the composites, to two in turn, and combines their results. Only
// this file knows the C interface; every intermediate lives in the call.
#include "hydrix.h"

#include "saturation/saturation.h"

namespace {

// The host's derivative request: a 32-bit logical, true when bit 0 is set.
inline bool requested(std::int32_t deriv) noexcept { return (deriv & 1) != 0; }

} // namespace

extern "C" {

HYDRIX_API void HYDRIX_CALL saprh2o(double* psat, double* dpsatdt, int32_t deriv,
                                    const double* tc) {
    hydrix::saturation_pressure(*psat, *dpsatdt, requested(deriv), *tc);
}

HYDRIX_API void HYDRIX_CALL sateh2o(double* tsat, double* dtsatdp, const double* p,
                                    const double* tguess, int32_t* ierr) {
    hydrix::saturation_temperature(*tsat, *dtsatdp, *p, *tguess, *ierr);
}

HYDRIX_API void HYDRIX_CALL surftenh2o(double* sigma, const double* tc) {
    hydrix::surface_tension(*sigma, *tc);
}

} // extern "C"
