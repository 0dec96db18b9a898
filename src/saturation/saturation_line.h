// The IFC-67 saturation-line equation (the K-function) over the number type
// of numeric/lanes.h: one state, or one state per lane of the array calls.
#ifndef HYDRIX_SATURATION_SATURATION_LINE_H
#define HYDRIX_SATURATION_SATURATION_LINE_H

#include "numeric/lanes.h"

namespace hydrix {
namespace saturation_line {

constexpr double T0 = 273.15;     // K at 0 °C
constexpr double Tc = 647.3;      // IFC-67 critical temperature, K
constexpr double pc = 22120000.0; // IFC-67 critical pressure, Pa

// IFC-67 saturation-line coefficients k1..k9 (K-function).
constexpr double k1 = -7.691234564;
constexpr double k2 = -26.08023696;
constexpr double k3 = -168.1706546;
constexpr double k4 = 64.23285504;
constexpr double k5 = -118.9646225;
constexpr double k6 = 4.16711732;
constexpr double k7 = 20.9750676;
constexpr double k8 = 1000000000.0;
constexpr double k9 = 6.0;

// psat (Pa) at tc (°C), and with Deriv its slope dpsatdt (Pa/K); without
// Deriv dpsatdt is not touched.
template <bool Deriv, class V>
[[gnu::always_inline]] inline void pressure(V& psat, V& dpsatdt, V tc) noexcept {
    using L = Lanes<V>;
    // psat = pc exp(N/(theta D) - y/E), y = 1 - theta, with
    // N = k1 y + ... + k5 y^5, D = 1 + k6 y + k7 y^2, E = k8 y^2 + k9.
    const V theta = (tc + T0) / Tc;
    const V y = 1.0 - theta;
    const V N = y * (k1 + y * (k2 + y * (k3 + y * (k4 + y * k5))));
    const V D = 1.0 + y * (k6 + y * k7);
    const V thetaD = theta * D;
    const V A = N / thetaD;
    const V E = k8 * y * y + k9;
    const V B = y / E;
    const V ps = pc * L::exp(A - B);
    psat = ps;
    if (!Deriv) {
        return;
    }
    // d/dtheta of the exponent: P = dN/dtheta, Q = d(theta D)/dtheta,
    // R = dB/dtheta.
    const V P = -(k1 + y * (2.0 * k2 + y * (3.0 * k3 + y * (4.0 * k4 + y * 5.0 * k5))));
    const V Q = D - theta * (k6 + 2.0 * k7 * y);
    const V R = (2.0 * k8 * y * B - 1.0) / E;
    const V dAdtheta = (P - A * Q) / thetaD;
    dpsatdt = ps * (dAdtheta - R) / Tc;
}

} // namespace saturation_line
} // namespace hydrix

#endif
