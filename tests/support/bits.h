// Bit-level checks for outputs that must stay unwritten: preset an output to
// a signalling-NaN pattern that no computation produces, and compare its bits
// after the call.
#ifndef HYDRIX_TESTS_BITS_H
#define HYDRIX_TESTS_BITS_H

#include <cstdint>
#include <cstring>

namespace hydrix::test {

constexpr std::uint64_t sentinel_bits = 0x7FF4DEAD0000BEEFull;

inline std::uint64_t bits(double d) {
    std::uint64_t u;
    std::memcpy(&u, &d, sizeof u);
    return u;
}

inline double sentinel() {
    double d;
    std::memcpy(&d, &sentinel_bits, sizeof d);
    return d;
}

inline bool is_sentinel(double d) {
    return bits(d) == sentinel_bits;
}

} // namespace hydrix::test

#endif
