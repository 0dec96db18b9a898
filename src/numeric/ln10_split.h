// ln 10 as a double and the part the double misses, with the halves of its
// bits for Dekker's exact product: what 10^x = exp(x ln10) needs to carry the
// rounding of x ln10 (numeric/ten_to.h, and its vector form for the arrays).
// Constants only, so a file compiled for other instructions may include it.
#ifndef HYDRIX_NUMERIC_LN10_SPLIT_H
#define HYDRIX_NUMERIC_LN10_SPLIT_H

namespace hydrix {
namespace ln10_split {

constexpr double L = 2.302585092994045684;           // ln 10 rounded to double
constexpr double L_lo = -2.1707562233822494e-16;     // ln 10 - L
constexpr double split = 134217729.0;                // 2^27 + 1, Dekker's splitting constant
constexpr double L_hi = split * L - (split * L - L); // upper half of L's bits
constexpr double L_tail = L - L_hi;                  // exact

} // namespace ln10_split
} // namespace hydrix

#endif
