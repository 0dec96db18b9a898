// C entry points of the steam tables: the saturation temperature, saturated
// phases and the (p, h) state.
#include "hydrix_ext.h"

#include "batch/batch.h"
#include "boundary/fp_guard.h"
#include "boundary/refuse.h"
#include "tables/tables.h"

extern "C" {

// Puts the steam-table routines behind C calls that test their pointers, open a FloatingPointGuard
// and return the routine's status, or for arrays the count of refused elements. Most array calls
// loop the single-state routine through each_element under one guard; the (p, h) array goes to a
// batch routine instead. Only pointers are tested here: the values of p, tc, h and s go on as they
// come, and judging them is left to the routines.
HYDRIX_EXT_API int32_t hydrix_saturation_temperature(double p, double* tc, double* dtc_dp) {
    // Both outputs are required. There is no slopes flag in this call, so dtc_dp may not be null
    // even when only the temperature is wanted.
    if (tc == nullptr || dtc_dp == nullptr) {
        return HYDRIX_STATUS_INVALID_ARGUMENT;
    }
    hydrix::FloatingPointGuard guard;
    return hydrix::saturation_temperature_at(p, *tc, *dtc_dp);
}

HYDRIX_EXT_API size_t hydrix_saturation_temperature_array(size_t n, const double* p, double* tc,
                                                          double* dtc_dp, int32_t* status) {
    // status is left out of this test because it is optional: refuse_all and each_element both
    // skip it when null, and the count of refused elements still comes back.
    if (n != 0 && (p == nullptr || tc == nullptr || dtc_dp == nullptr)) {
        return hydrix::refuse_all(n, status);
    }
    hydrix::FloatingPointGuard guard;
    // The lambda captures by reference, which holds because each_element has finished calling it
    // before this function returns.
    return hydrix::each_element(n, status, [&](size_t i) {
        return hydrix::saturation_temperature_at(p[i], tc[i], dtc_dp[i]);
    });
}

HYDRIX_EXT_API int32_t hydrix_saturated_at_temperature(double tc, int32_t slopes,
                                                       hydrix_saturated* out) {
    if (out == nullptr) {
        return HYDRIX_STATUS_INVALID_ARGUMENT;
    }
    hydrix::FloatingPointGuard guard;
    // The C integer becomes a bool here: 0 is false, and any other value, such as 2 or -1, is
    // true.
    return hydrix::saturated_at_temperature(tc, slopes != 0, *out);
}

// The counterpart of hydrix_saturated_at_temperature with p as the one input; it fills the same
// structure, so a host can handle both results alike.
HYDRIX_EXT_API int32_t hydrix_saturated_at_pressure(double p, int32_t slopes,
                                                    hydrix_saturated* out) {
    if (out == nullptr) {
        return HYDRIX_STATUS_INVALID_ARGUMENT;
    }
    hydrix::FloatingPointGuard guard;
    return hydrix::saturated_at_pressure(p, slopes != 0, *out);
}

HYDRIX_EXT_API size_t hydrix_saturated_at_temperature_array(size_t n, const double* tc,
                                                            int32_t slopes, hydrix_saturated* out,
                                                            int32_t* status) {
    // The refusal comes before the loop, so a null array never leaves out partly filled.
    if (n != 0 && (tc == nullptr || out == nullptr)) {
        return hydrix::refuse_all(n, status);
    }
    hydrix::FloatingPointGuard guard;
    return hydrix::each_element(n, status, [&](size_t i) {
        return hydrix::saturated_at_temperature(tc[i], slopes != 0, out[i]);
    });
}

HYDRIX_EXT_API size_t hydrix_saturated_at_pressure_array(size_t n, const double* p, int32_t slopes,
                                                         hydrix_saturated* out, int32_t* status) {
    if (n != 0 && (p == nullptr || out == nullptr)) {
        return hydrix::refuse_all(n, status);
    }
    hydrix::FloatingPointGuard guard;
    // Each pressure is solved on its own. With statuses 0, 2, 2 the call returns 2, and status
    // tells the host which elements those were.
    return hydrix::each_element(n, status, [&](size_t i) {
        return hydrix::saturated_at_pressure(p[i], slopes != 0, out[i]);
    });
}

HYDRIX_EXT_API int32_t hydrix_state_at_ph(double p, double h, int32_t slopes,
                                          hydrix_ph_state* out) {
    if (out == nullptr) {
        return HYDRIX_STATUS_INVALID_ARGUMENT;
    }
    hydrix::FloatingPointGuard guard;
    return hydrix::state_at_ph(p, h, slopes != 0, *out);
}

HYDRIX_EXT_API size_t hydrix_state_at_ph_array(size_t n, const double* p, const double* h,
                                               int32_t slopes, hydrix_ph_state* out,
                                               int32_t* status) {
    if (n != 0 && (p == nullptr || h == nullptr || out == nullptr)) {
        return hydrix::refuse_all(n, status);
    }
    hydrix::FloatingPointGuard guard;
    // The batch routine takes the whole array and the status pointer, null or not, and its count
    // is returned as it is; the other array calls here leave the statuses and the counting to
    // each_element.
    return hydrix::state_at_ph_array(n, p, h, slopes != 0, out, status);
}

// Fills hydrix_saturated_entropy, not hydrix_saturated, so a host that wants both structures makes
// two calls with the same tc.
HYDRIX_EXT_API int32_t hydrix_saturated_entropy_at_temperature(double tc, int32_t slopes,
                                                               hydrix_saturated_entropy* out) {
    if (out == nullptr) {
        return HYDRIX_STATUS_INVALID_ARGUMENT;
    }
    hydrix::FloatingPointGuard guard;
    return hydrix::saturated_entropy_at_temperature(tc, slopes != 0, *out);
}

HYDRIX_EXT_API int32_t hydrix_saturated_entropy_at_pressure(double p, int32_t slopes,
                                                            hydrix_saturated_entropy* out) {
    if (out == nullptr) {
        return HYDRIX_STATUS_INVALID_ARGUMENT;
    }
    hydrix::FloatingPointGuard guard;
    return hydrix::saturated_entropy_at_pressure(p, slopes != 0, *out);
}

HYDRIX_EXT_API size_t hydrix_saturated_entropy_at_temperature_array(size_t n, const double* tc,
                                                                    int32_t slopes,
                                                                    hydrix_saturated_entropy* out,
                                                                    int32_t* status) {
    if (n != 0 && (tc == nullptr || out == nullptr)) {
        return hydrix::refuse_all(n, status);
    }
    // The guard is a local, so it lives until the loop's count has been computed and ends on the
    // way out; opened inside the lambda it would be set up once per element.
    hydrix::FloatingPointGuard guard;
    return hydrix::each_element(n, status, [&](size_t i) {
        return hydrix::saturated_entropy_at_temperature(tc[i], slopes != 0, out[i]);
    });
}

HYDRIX_EXT_API size_t hydrix_saturated_entropy_at_pressure_array(size_t n, const double* p,
                                                                 int32_t slopes,
                                                                 hydrix_saturated_entropy* out,
                                                                 int32_t* status) {
    if (n != 0 && (p == nullptr || out == nullptr)) {
        return hydrix::refuse_all(n, status);
    }
    // The refusal above writes only integers, so the guard is not needed before this point.
    hydrix::FloatingPointGuard guard;
    return hydrix::each_element(n, status, [&](size_t i) {
        return hydrix::saturated_entropy_at_pressure(p[i], slopes != 0, out[i]);
    });
}

HYDRIX_EXT_API int32_t hydrix_state_at_ps(double p, double s, int32_t slopes,
                                          hydrix_ps_state* out) {
    if (out == nullptr) {
        return HYDRIX_STATUS_INVALID_ARGUMENT;
    }
    hydrix::FloatingPointGuard guard;
    return hydrix::state_at_ps(p, s, slopes != 0, *out);
}

HYDRIX_EXT_API size_t hydrix_state_at_ps_array(size_t n, const double* p, const double* s,
                                               int32_t slopes, hydrix_ps_state* out,
                                               int32_t* status) {
    if (n != 0 && (p == nullptr || s == nullptr || out == nullptr)) {
        return hydrix::refuse_all(n, status);
    }
    hydrix::FloatingPointGuard guard;
    // Unlike the (p, h) array, this one calls the single-state routine element by element, so
    // status[i] is what hydrix_state_at_ps returns for p[i] and s[i].
    return hydrix::each_element(
        n, status, [&](size_t i) { return hydrix::state_at_ps(p[i], s[i], slopes != 0, out[i]); });
}

} // extern "C"
