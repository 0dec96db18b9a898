// The array calls' bookkeeping: an array call refused as a whole (a NULL
// array, an unknown selector: status 6 for every element, nothing else
// written), and one made of n scalar calls.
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

// n scalar calls: element i's status from element(i), written to status[i]
// when status is not null; returns the count of refused elements.
template <class F> std::size_t each_element(std::size_t n, std::int32_t* status, F element) {
    std::size_t refused = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const std::int32_t s = element(i);
        refused += s != 0 ? 1u : 0u;
        if (status != nullptr) {
            status[i] = s;
        }
    }
    return refused;
}

} // namespace hydrix

#endif
