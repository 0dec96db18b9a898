// C entry points of the range-of-validity query, for one state and for arrays.
#include "hydrix_ext.h"

#include "boundary/fp_guard.h"
#include "boundary/refuse.h"
#include "validity/validity.h"

extern "C" {

// Passes range-of-validity queries from C hosts to the validity routines under a
// FloatingPointGuard. Only a missing output is refused here; range and the state values go on
// untested.
HYDRIX_EXT_API int32_t hydrix_check_range(int32_t range, double p, double tc, double wtpct,
                                          hydrix_range_check* out) {
    if (out == nullptr) {
        return HYDRIX_STATUS_INVALID_ARGUMENT;
    }
    hydrix::FloatingPointGuard guard;
    return hydrix::check_range(range, p, tc, wtpct, *out);
}

HYDRIX_EXT_API size_t hydrix_check_range_array(int32_t range, size_t n, const double* p,
                                               const double* tc, const double* wtpct,
                                               hydrix_range_check* out, int32_t* status) {
    // p, tc and wtpct are not part of this test: they reach the routine as given, null or not,
    // whereas the state and table arrays refuse a null input.
    if (n != 0 && out == nullptr) {
        return hydrix::refuse_all(n, status);
    }
    hydrix::FloatingPointGuard guard;
    return hydrix::check_range_array(range, n, p, tc, wtpct, out, status);
}

// Same inputs as hydrix_check_range_array, but the output is one integer per element in place of a
// hydrix_range_check.
HYDRIX_EXT_API size_t hydrix_range_reason_array(int32_t range, size_t n, const double* p,
                                                const double* tc, const double* wtpct,
                                                int32_t* reason, int32_t* status) {
    if (n != 0 && reason == nullptr) {
        return hydrix::refuse_all(n, status);
    }
    hydrix::FloatingPointGuard guard;
    return hydrix::range_reason_array(range, n, p, tc, wtpct, reason, status);
}

} // extern "C"
