// Ranges of validity (not yet built: every query answers "invalid argument").
#include "validity/validity.h"

#include <limits>

namespace hydrix {

std::int32_t check_range(std::int32_t, double, double, double, hydrix_range_check& out) noexcept {
    out.inside = 0;
    out.reason = HYDRIX_INSIDE;
    out.bound = std::numeric_limits<double>::quiet_NaN();
    out.text[0] = '\0';
    return HYDRIX_STATUS_INVALID_ARGUMENT;
}

} // namespace hydrix
