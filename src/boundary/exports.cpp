// The exported procedures: each opens a FloatingPointGuard, so the
// computation runs under the library's own floating-point settings and the
// host's come back on return, and hands its arguments to its body in
// procedures.h. Only this file and procedure_array.cpp call those bodies. The
// compiler holds these to hydrix.h; procedure_fronts.py holds both to the
// table of the procedures (procedure_table.py).
#include "hydrix.h"

#include "boundary/fp_guard.h"
#include "boundary/procedures.h"

extern "C" {

// Only bit 0 of deriv asks for the slope: -1 and 3 fill dpsatdt, while 0 and 2 leave it as the
// host set it.
HYDRIX_API void HYDRIX_CALL saprh2o(double* psat, double* dpsatdt, int32_t deriv,
                                    const double* tc) {
    // The guard needs a name: an unnamed temporary would end with this statement and give the
    // host's settings back before the body runs.
    hydrix::FloatingPointGuard guard;
    hydrix::procedure::saprh2o(psat, dpsatdt, deriv, tc);
}

// ierr is set on entry, so a host's 5 becomes 0 on success. With p = 49999.99 it becomes 2, and
// tsat and dtsatdp stay unwritten.
HYDRIX_API void HYDRIX_CALL sateh2o(double* tsat, double* dtsatdp, const double* p,
                                    const double* tguess, int32_t* ierr) {
    hydrix::FloatingPointGuard guard;
    // The pointers go through uncopied, and a host may pass one variable as both tsat and tguess,
    // so the body must read the start value before it stores the result.
    hydrix::procedure::sateh2o(tsat, dtsatdp, p, tguess, ierr);
}

HYDRIX_API void HYDRIX_CALL surftenh2o(double* sigma, const double* tc) {
    hydrix::FloatingPointGuard guard;
    hydrix::procedure::surftenh2o(sigma, tc);
}

// Success leaves ierr as it was (a preset 9 stays 9), so the host must clear it beforehand. At p =
// 1e5, tc = 350 it becomes 2 and the outputs stay unwritten.
HYDRIX_API void HYDRIX_CALL dylqh2o(double* rho, double* drhodp, double* drhodt, int32_t deriv,
                                    const double* p, const double* tc, int32_t* ierr) {
    hydrix::FloatingPointGuard guard;
    hydrix::procedure::dylqh2o(rho, drhodp, drhodt, deriv, p, tc, ierr);
}

// The result equals drhodp / rho from dylqh2o at the same state. A rejected state sets kappa to
// NaN as well as ierr to 2, unlike dylqh2o, which leaves its outputs alone.
HYDRIX_API void HYDRIX_CALL complqh2o(double* kappa, const double* p, const double* tc,
                                      int32_t* ierr) {
    hydrix::FloatingPointGuard guard;
    hydrix::procedure::complqh2o(kappa, p, tc, ierr);
}

// Status and outputs follow dylqh2o's convention, including the untouched ierr on success.
HYDRIX_API void HYDRIX_CALL enlqh2o(double* h, double* dhdp, double* dhdt, int32_t deriv,
                                    const double* p, const double* tc, int32_t* ierr) {
    hydrix::FloatingPointGuard guard;
    hydrix::procedure::enlqh2o(h, dhdp, dhdt, deriv, p, tc, ierr);
}

HYDRIX_API void HYDRIX_CALL vdilqh2o(double* mu, double* dmudp, double* dmudt, int32_t deriv,
                                     const double* p, const double* tc) {
    hydrix::FloatingPointGuard guard;
    hydrix::procedure::vdilqh2o(mu, dmudp, dmudt, deriv, p, tc);
}

// This is mu / rho, from vdilqh2o and dylqh2o, about 1.00e-6 at p = 1e5, tc = 20. A state the
// density rejects gives NaN and ierr = 2.
HYDRIX_API void HYDRIX_CALL vkilqh2o(double* nu, const double* p, const double* tc, int32_t* ierr) {
    hydrix::FloatingPointGuard guard;
    hydrix::procedure::vkilqh2o(nu, p, tc, ierr);
}

HYDRIX_API void HYDRIX_CALL dyvph2o(double* rho, double* drhodp, double* drhodt, int32_t deriv,
                                    const double* p, const double* tc) {
    hydrix::FloatingPointGuard guard;
    hydrix::procedure::dyvph2o(rho, drhodp, drhodt, deriv, p, tc);
}

// It matches drhodp / rho from dyvph2o only to rounding, as it multiplies by the specific volume
// instead of dividing.
HYDRIX_API void HYDRIX_CALL compvph2o(double* kappa, const double* p, const double* tc) {
    hydrix::FloatingPointGuard guard;
    hydrix::procedure::compvph2o(kappa, p, tc);
}

HYDRIX_API void HYDRIX_CALL envph2o(double* h, double* dhdp, double* dhdt, int32_t deriv,
                                    const double* p, const double* tc) {
    hydrix::FloatingPointGuard guard;
    hydrix::procedure::envph2o(h, dhdp, dhdt, deriv, p, tc);
}

HYDRIX_API void HYDRIX_CALL vdivph2o(double* mu, double* dmudp, double* dmudt, int32_t deriv,
                                     const double* p, const double* tc) {
    hydrix::FloatingPointGuard guard;
    hydrix::procedure::vdivph2o(mu, dmudp, dmudt, deriv, p, tc);
}

HYDRIX_API void HYDRIX_CALL vkivph2o(double* nu, const double* p, const double* tc) {
    hydrix::FloatingPointGuard guard;
    hydrix::procedure::vkivph2o(nu, p, tc);
}

HYDRIX_API void HYDRIX_CALL saprbrinehaas1976(const double* wtpct, double* psat, const double* tc) {
    hydrix::FloatingPointGuard guard;
    hydrix::procedure::saprbrinehaas1976(wtpct, psat, tc);
}

// Unlike dylqh2o, this sets ierr on entry: a call at tc = 50 that reports 4 and leaves rho
// unwritten does not affect the next one at tc = 300, which reports 0.
HYDRIX_API void HYDRIX_CALL dylqbrinehaas1970(const double* wtpct, double* rho, const double* p,
                                              const double* tc, int32_t* ierr) {
    hydrix::FloatingPointGuard guard;
    hydrix::procedure::dylqbrinehaas1970(wtpct, rho, p, tc, ierr);
}

} // extern "C"
