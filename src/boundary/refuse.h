// An array call refused as a whole (a NULL array, an unknown selector):
// status 6 for every element, nothing else written.
#ifndef HYDRIX_BOUNDARY_REFUSE_H
#define HYDRIX_BOUNDARY_REFUSE_H

#include "hydrix_ext.h"

#include <cstddef>

namespace hydrix {

// Writes HYDRIX_STATUS_INVALID_ARGUMENT to status[0..n) when status is not
// null; returns n, the count of refused elements.
inline std::size_t refuse_all(std::size_t n, std::int32_t* status) noexcept {
    if (status != nullptr) {
        for (std::size_t i = 0; i < n; ++i) {
            status[i] = HYDRIX_STATUS_INVALID_ARGUMENT;
        }
    }
    return n;
}

} // namespace hydrix

#endif
