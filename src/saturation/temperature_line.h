// The saturation temperature of the IFC-67 saturation line at a pressure, the
// root of the K-function, from the Taylor rows of temperature_table.h:
// no iteration and no logarithm, two polynomials.
#ifndef HYDRIX_SATURATION_TEMPERATURE_LINE_H
#define HYDRIX_SATURATION_TEMPERATURE_LINE_H

#include "saturation/temperature_table.h"

#include <cstdint>
#include <cstring>

namespace hydrix {
namespace saturation_line {

// The columns of a row: its centre p_j (Pa) and 1/p_j as a double and its
// remainder; tc's Taylor coefficients in z = (p - p_j)/p_j, a0 and a1 each
// in two parts, a2..a10; the slope's b0 (two parts), b1..b12.
constexpr int col_p = 0;
constexpr int col_inv_p = 1;  // 1/p_j in two parts
constexpr int col_t0 = 3;     // a0 in two parts
constexpr int col_t1 = 5;     // a1 in two parts; a_k at col_t1 + k for k = 2..10
constexpr int col_slope = 16; // b0 in two parts; b_k at col_slope + 1 + k for k = 1..12
static_assert(col_slope + 14 == temperature_columns, "b12 in the last column");

// The saturation temperature tc (°C) at p (Pa) and its slope dtc_dp (K/Pa),
// for temperature_p_min <= p <= temperature_p_max (the caller tests the
// range; 0 to 350 °C). The row comes from the bits of p (exponent and
// leading mantissa bits: sixteen rows an octave, no logarithm), z = (p - p_j)
// (1/p_j) with p - p_j exact (Sterbenz's lemma: p lies within 3.2 % of p_j)
// and 1/p_j in two parts, so z has the rounding of the sum only. Each
// polynomial is summed by Estrin's scheme in z, z^2, z^4, z^8 except its
// constant term, which comes in last in two parts: |z| <= 1/32, so z times
// the rest is under a tenth of the constant term's size where tc is above
// 5 °C, and the sum lies within an ulp of the exact root there (0.6 ulp where
// tc is above some 20 °C). Row 0 is centred at psat(0 °C) itself, so next to
// 0 °C the result keeps a relative error of its own. The truncation is below
// 1e-19 of the temperature in kelvin (1e-20 of the slope).
inline void temperature_tabulated(double p, double& tc, double& dtc_dp) noexcept {
    std::uint64_t bits;
    std::memcpy(&bits, &p, sizeof bits);
    std::uint64_t j = (bits - temperature_base) >> temperature_shift;
    // Held inside the table, for a caller that has not tested the range.
    j = j < static_cast<std::uint64_t>(temperature_rows) ? j : temperature_rows - 1;
    const double* r = temperature_table[j];
    const double d = p - r[col_p];
    const double z = d * r[col_inv_p] + d * r[col_inv_p + 1];
    const double z2 = z * z;
    const double z4 = z2 * z2;
    const double z8 = z4 * z4;
    const auto a = [r](int k) { return r[col_t1 + k]; };        // a_k, k = 2..10
    const auto b = [r](int k) { return r[col_slope + 1 + k]; }; // b_k, k = 1..12
    const double qa = ((r[col_t1] + a(2) * z) + z2 * (a(3) + a(4) * z)) +
                      z4 * ((a(5) + a(6) * z) + z2 * (a(7) + a(8) * z)) + z8 * (a(9) + a(10) * z);
    const double qb = ((b(1) + b(2) * z) + z2 * (b(3) + b(4) * z)) +
                      z4 * ((b(5) + b(6) * z) + z2 * (b(7) + b(8) * z)) +
                      z8 * ((b(9) + b(10) * z) + z2 * (b(11) + b(12) * z));
    tc = r[col_t0] + ((r[col_t0 + 1] + z * r[col_t1 + 1]) + z * qa);
    dtc_dp = r[col_slope] + (r[col_slope + 1] + z * qb);
}

} // namespace saturation_line
} // namespace hydrix

#endif
