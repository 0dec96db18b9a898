// C entry point of the range-of-validity query.
#include "hydrix_ext.h"

#include "boundary/fp_guard.h"
#include "validity/validity.h"

extern "C" {

HYDRIX_EXT_API int32_t hydrix_check_range(int32_t range, double p, double tc, double wtpct,
                                          hydrix_range_check* out) {
    if (out == nullptr) {
        return HYDRIX_STATUS_INVALID_ARGUMENT;
    }
    hydrix::FloatingPointGuard guard;
    return hydrix::check_range(range, p, tc, wtpct, *out);
}

} // extern "C"
