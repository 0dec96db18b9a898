// C entry points of the whole-state and array calls.
#include "hydrix_ext.h"

#include "batch/batch.h"
#include "boundary/fp_guard.h"
#include "boundary/refuse.h"
#include "state/state.h"

extern "C" {

// Turns flat C calls into calls on the state routines: an entry point tests its pointers, opens a
// FloatingPointGuard, and passes the routine's status or count back unchanged. The pointer tests
// come first because a single-state call hands out on as a reference, which must not be bound to
// null. Any nonzero slopes asks for slopes, unlike deriv in the scalar procedures, where only bit
// 0 counts: 2 is a request here and none there.
HYDRIX_EXT_API int32_t hydrix_liquid_state(double p, double tc, int32_t slopes,
                                           hydrix_properties* out) {
    if (out == nullptr) {
        return HYDRIX_STATUS_INVALID_ARGUMENT;
    }
    hydrix::FloatingPointGuard guard;
    return hydrix::liquid_state(p, tc, slopes != 0, *out);
}

HYDRIX_EXT_API int32_t hydrix_steam_state(double p, double tc, int32_t slopes,
                                          hydrix_properties* out) {
    if (out == nullptr) {
        return HYDRIX_STATUS_INVALID_ARGUMENT;
    }
    hydrix::FloatingPointGuard guard;
    return hydrix::steam_state(p, tc, slopes != 0, *out);
}

HYDRIX_EXT_API size_t hydrix_liquid_state_array(size_t n, const double* p, const double* tc,
                                                int32_t slopes, hydrix_properties* out,
                                                int32_t* status) {
    // With n = 0 null pointers are let through. With n = 3 and a null tc, status, if given, gets
    // three invalid-argument codes, out stays untouched and 3 comes back.
    if (n != 0 && (p == nullptr || tc == nullptr || out == nullptr)) {
        return hydrix::refuse_all(n, status);
    }
    hydrix::FloatingPointGuard guard;
    return hydrix::liquid_state_array(n, p, tc, slopes != 0, out, status);
}

HYDRIX_EXT_API size_t hydrix_steam_state_array(size_t n, const double* p, const double* tc,
                                               int32_t slopes, hydrix_properties* out,
                                               int32_t* status) {
    if (n != 0 && (p == nullptr || tc == nullptr || out == nullptr)) {
        return hydrix::refuse_all(n, status);
    }
    hydrix::FloatingPointGuard guard;
    return hydrix::steam_state_array(n, p, tc, slopes != 0, out, status);
}

HYDRIX_EXT_API int32_t hydrix_state_at_pt(double p, double tc, int32_t slopes,
                                          hydrix_pt_state* out) {
    if (out == nullptr) {
        return HYDRIX_STATUS_INVALID_ARGUMENT;
    }
    hydrix::FloatingPointGuard guard;
    return hydrix::state_at_pt(p, tc, slopes != 0, *out);
}

HYDRIX_EXT_API size_t hydrix_state_at_pt_array(size_t n, const double* p, const double* tc,
                                               int32_t slopes, hydrix_pt_state* out,
                                               int32_t* status) {
    if (n != 0 && (p == nullptr || tc == nullptr || out == nullptr)) {
        return hydrix::refuse_all(n, status);
    }
    hydrix::FloatingPointGuard guard;
    // One guard spans the whole loop, so element i runs the same routine as hydrix_state_at_pt
    // without a guard of its own. A refused element does not stop the later ones: statuses 0, 2, 0
    // return 1.
    return hydrix::each_element(
        n, status, [&](size_t i) { return hydrix::state_at_pt(p[i], tc[i], slopes != 0, out[i]); });
}

// Fills the same structure as hydrix_state_at_pt, but goes to the liquid routine whatever p and tc
// are, so the choice of phase is the caller's.
HYDRIX_EXT_API int32_t hydrix_liquid_thermo(double p, double tc, int32_t slopes,
                                            hydrix_pt_state* out) {
    if (out == nullptr) {
        return HYDRIX_STATUS_INVALID_ARGUMENT;
    }
    hydrix::FloatingPointGuard guard;
    return hydrix::liquid_thermo(p, tc, slopes != 0, *out);
}

HYDRIX_EXT_API int32_t hydrix_steam_thermo(double p, double tc, int32_t slopes,
                                           hydrix_pt_state* out) {
    if (out == nullptr) {
        return HYDRIX_STATUS_INVALID_ARGUMENT;
    }
    hydrix::FloatingPointGuard guard;
    return hydrix::steam_thermo(p, tc, slopes != 0, *out);
}

} // extern "C"
