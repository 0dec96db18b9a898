// The Haas correlations of sodium-chloride brine over the number type of
// numeric/lanes.h: the steps of the vapour pressure (Haas 1976) and of the
// liquid density (Haas 1970) that one state (brine.cpp) and one state per
// lane of the array calls share, with the same operations.
#ifndef HYDRIX_BRINE_HAAS_H
#define HYDRIX_BRINE_HAAS_H

#include "brine/brine.h"
#include "ifc67/constants.h"
#include "numeric/fused.h"
#include "numeric/lanes.h"
#include "numeric/log.h"
#include "saturation/saturation_line.h"

#include <limits>

namespace hydrix {
namespace haas {

// The molality (mol/kg of water) of wtpct weight percent NaCl, as
// wtpct_to_molality gives it: 0 outside 0 to 100, +inf at 100, NaN for NaN.
// A vector of states forms the quotient in every lane (at wtpct = 0 where it
// does not apply) and each lane takes its own.
template <class V> [[gnu::always_inline]] inline V molality(V wtpct) noexcept {
    using L = Lanes<V>;
    if constexpr (L::scalar) {
        double m = 0.0;
        wtpct_to_molality(wtpct, m);
        return m;
    } else {
        using namespace brine_salinity;
        const auto outside = (wtpct < 0.0) | (wtpct > wtpct_max);
        const auto all_salt = wtpct == wtpct_max;
        const V w = L::select(outside | all_salt, L::splat(0.0), wtpct);
        const V m = w / ((wtpct_max - w) * molar_mass_kg);
        return L::select(all_salt, L::splat(std::numeric_limits<double>::infinity()), m);
    }
}

// Source: Haas (1976), the vapour-pressure relation (docs/sources.md).
// ln T0 = ln T / (A + B T), A = a1 + a2 m + a3 m^2 + a4 m^3,
// B = b1 + b2 m + ... + b6 m^5, with a1 = 1 and b1 = 0; the rest under the
// publication's names.
constexpr double a2 = 5.93582e-06;
constexpr double a3 = -5.19386e-05;
constexpr double a4 = 1.23156e-05;
constexpr double b2 = 1.1542e-06;
constexpr double b3 = 1.41254e-07;
constexpr double b4 = -1.92476e-08;
constexpr double b5 = -1.70717e-09;
constexpr double b6 = 1.0539e-10;

// expm1(z) = z (q[0] + q[1] z + ... + q[6] z^6) on -1/16 <= z <= 0: a
// Chebyshev fit of expm1(z)/z (mpmath chebyfit, coefficients to 15 digits),
// within 2.2e-17 of it relative.
constexpr double expm1_zmin = -0.0625;
constexpr double q[] = {1.0,
                        0.499999999999983,
                        0.166666666662246,
                        0.0416666662419818,
                        0.008333313894377,
                        0.00138843166666434,
                        0.00019306658076087};

// The equivalent pure-water temperature T0 of a brine of molality m > 0 at
// tc (°C), in the parts the vapour pressure takes (M: the form of one
// state's logarithm): with
// s = A - 1 + B T = c1 m + ... + c5 m^5, c_k = a_(k+1) + b_(k+1) T,
// T0 = T exp(z), z = ln T (1/(1 + s) - 1) = -s ln T/(1 + s).
template <class V> struct Equivalent {
    V T;   // tc in kelvin
    V s;   // A - 1 + B T
    V lnT; // ln T
    V z;   // ln(T0/T)
};

template <class V, class M = fused::Plain>
[[gnu::always_inline]] inline Equivalent<V> equivalent(V m, V tc) noexcept {
    using L = Lanes<V>;
    Equivalent<V> e;
    e.T = tc + ifc67::T0;
    const V T = e.T;
    const V c1 = a2 + b2 * T;
    const V c2 = a3 + b3 * T;
    const V c3 = a4 + b4 * T;
    const V c4 = b5 * T;
    const V c5 = b6 * T;
    const V m2 = m * m;
    e.s = m * (c1 + c2 * m) + (m * m2) * ((c3 + c4 * m) + c5 * m2);
    // The division does not wait for the logarithm, which is the longer of
    // the two: pinned before it, only the product is left after it. One
    // state takes the logarithm inline, its quick path in the form M
    // (numeric/fused.h); the lanes their own.
    V r = e.s / (-1.0 - e.s);
    saturation_line::formed_here(r);
    if constexpr (L::scalar) {
        e.lnT = log_detail::with<M>(T);
    } else {
        e.lnT = L::log(T);
    }
    e.z = e.lnT * r;
    return e;
}

// expm1(z)/z for -1/16 <= z <= 0, by powers of z^2 (Estrin).
template <class V> [[gnu::always_inline]] inline V expm1_over(V z) noexcept {
    const V z2 = z * z;
    return ((q[0] + q[1] * z) + z2 * (q[2] + q[3] * z)) +
           (z2 * z2) * ((q[4] + q[5] * z) + z2 * q[6]);
}

// Source: Haas (1970), the apparent molal volume of NaCl (docs/sources.md).
constexpr double vc = 0.0031975; // critical specific volume of water, m³/kg
constexpr double molar_mass_g = brine_salinity::molar_mass_kg * 1000.0; // NaCl, g/mol

// What the density takes of the salt alone.
template <class V> struct Salt {
    V milli_m; // m/1000
    V root_m;  // sqrt(m)
    V mass;    // g of solution per kg of water
};

template <class V> [[gnu::always_inline]] inline Salt<V> salt_of(V m) noexcept {
    return Salt<V>{m * 1e-3, Lanes<V>::sqrt(m), 1000.0 + molar_mass_g * m};
}

// The solution holding 1 kg of water: mass in g over volume in litres
// (1000 vw for the water, m phi/1000 for the salt), so g/L = kg/m³, from
// the water's specific volume vw (m³/kg).
template <class V> [[gnu::always_inline]] inline V density_with(V vw, const Salt<V>& s) noexcept {
    // Source: Haas (1970), the apparent molal volume (docs/sources.md):
    // phi = phi0 + sqrt(m) y^2 S with phi0 = c0 + c1 vw + c2 vw^2,
    // S = b0 + b1 vw, y = vw/(vc - vw); phi in cm³/mol; c[k] = c_k, b[k] = b_k.
    constexpr double c[] = {-167.219, 448550.0, -261070000.0};
    constexpr double b[] = {-0.0013644, 13970.0};
    const V phi0 = c[0] + vw * (c[1] + vw * c[2]);
    const V y = vw / (vc - vw);
    const V S = b[0] + vw * b[1];
    const V phi = phi0 + (s.root_m * S) * (y * y); // cm³/mol
    return s.mass / (1000.0 * vw + s.milli_m * phi);
}

} // namespace haas
} // namespace hydrix

#endif
