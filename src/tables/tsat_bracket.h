// A bracket of the saturation temperature, lo <= Tsat(p) <= hi (degC), from
// the chords and tangents of saturation_bracket.h: some fifteen operations
// and two table rows where the Taylor rows of the saturation temperature take
// a logarithm's worth, for a caller that needs Tsat(p) only as a bound.
#ifndef HYDRIX_TABLES_TSAT_BRACKET_H
#define HYDRIX_TABLES_TSAT_BRACKET_H

#include "tables/saturation_bracket.h"

#include <cstdint>
#include <cstring>

namespace hydrix {

struct TsatBracket {
    double lo, hi;
};

// For 2^9 <= p < 2^24 Pa, which holds psat(0 degC) to psat(350 degC).
inline TsatBracket tsat_bracket(double p) noexcept {
    using namespace saturation_bracket;
    std::uint64_t bits = 0;
    std::memcpy(&bits, &p, sizeof bits);
    const int e = static_cast<int>(bits >> 52) - 1023;
    const int j = static_cast<int>(bits >> 49) & 7;
    // m = p/2^e in [1, 2), and w = 8 (m - 1) - j in [0, 1), both exact.
    const std::uint64_t m_bits = (bits & 0x000fffffffffffffULL) | 0x3ff0000000000000ULL;
    double m = 0.0;
    std::memcpy(&m, &m_bits, sizeof m);
    const double w = (m - 1.0) * 8.0 - j;
    const Node& a = nodes[8 * (e - e_min) + j];
    const Node& b = (&a)[1];
    const double right = a.t_hi + a.s_right * w, left = b.t_hi - a.s_left * (1.0 - w);
    return TsatBracket{a.t_lo + (b.t_lo - a.t_lo) * w - guard,
                       (right < left ? right : left) + guard};
}

} // namespace hydrix

#endif
