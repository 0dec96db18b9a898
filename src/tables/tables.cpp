// Steam tables (not yet built: every call answers "invalid argument").
#include "tables/tables.h"

#include <limits>

namespace hydrix {
namespace {
constexpr double nan = std::numeric_limits<double>::quiet_NaN();
} // namespace

std::int32_t saturated_at_temperature(double, bool, hydrix_saturated& out) noexcept {
    out = hydrix_saturated{nan, nan, nan, nan, nan, nan, nan, nan, nan, nan,
                           nan, nan, nan, nan, nan, nan, nan, nan, nan};
    return HYDRIX_STATUS_INVALID_ARGUMENT;
}

std::int32_t saturated_at_pressure(double, bool, hydrix_saturated& out) noexcept {
    return saturated_at_temperature(nan, false, out);
}

std::int32_t state_at_ph(double, double, bool, hydrix_ph_state& out) noexcept {
    out = hydrix_ph_state{0, nan, nan, nan, nan, nan, nan, nan, nan, nan};
    return HYDRIX_STATUS_INVALID_ARGUMENT;
}

} // namespace hydrix
