// The status text and the version of the library, for C hosts.
#include "hydrix_ext.h"
#include "hydrix_version.h"

#include "boundary/fp_guard.h"

extern "C" {

// Gives C hosts a fixed English text for a status code, and the library's version text. The status
// texts are string literals, so the host must neither free nor change them.
HYDRIX_EXT_API const char* hydrix_status_meaning(int32_t status) {
    switch (status) {
    case HYDRIX_STATUS_SUCCESS:
        return "success";
    case HYDRIX_STATUS_OUTSIDE_VALIDITY:
        return "outside the validity of the formulation";
    case HYDRIX_STATUS_NOT_CONVERGED:
        return "saturation temperature did not converge";
    case HYDRIX_STATUS_BRINE_TEMPERATURE:
        return "brine temperature outside 75 to 325 degC";
    case HYDRIX_STATUS_BRINE_MOLALITY:
        return "brine molality outside 0 to 7.3 mol/kg";
    case HYDRIX_STATUS_INVALID_ARGUMENT:
        return "invalid argument";
    // A code without a case of its own ends here, so the result is never null.
    default:
        return "unknown status";
    }
}

HYDRIX_EXT_API const char* hydrix_version(void) {
    return HYDRIX_RELEASE;
}

} // extern "C"
