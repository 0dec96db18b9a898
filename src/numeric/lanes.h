// The number type of one evaluation. The formulas of the saturation line and
// of sub-regions 1 and 2 are written once, over a type V that is either one
// double (the procedures and the whole-state calls) or a short vector of
// doubles (the array calls, one state per lane). Lanes<V> gives them what the
// four arithmetic operators do not: the masks of the validity tests, the
// square root and the transcendental calls. The same source, the same
// operations in the same order: a lane's result has the bits of the scalar
// one.
#ifndef HYDRIX_NUMERIC_LANES_H
#define HYDRIX_NUMERIC_LANES_H

#include "numeric/exp.h"
#include "numeric/fixed_power.h"
#include "numeric/log.h"
#include "numeric/pow.h"
#include "numeric/ten_to.h"

#include <cmath>
#include <cstdint>
#include <cstring>

namespace hydrix {

template <class V> struct Lanes;

// A value and its slopes per Pa at constant temperature and per K at
// constant pressure.
template <class V> struct Slopes { V value, ddp, ddt; };

// One state. A failed test ends the evaluation at once (`none`), so a refused
// state never reaches the operations that would raise a floating-point
// exception on it.
template <> struct Lanes<double> {
    using Mask = bool;
    static constexpr bool scalar = true;
    static bool none(bool m) noexcept { return !m; }
    static bool both(bool a, bool b) noexcept { return a && b; }
    static bool finite(double x) noexcept { return std::isfinite(x); }
    static double splat(double x) noexcept { return x; }
    static double select(bool m, double a, double b) noexcept { return m ? a : b; }
    static double sqrt(double x) noexcept { return std::sqrt(x); }
    // The library's own correctly rounded functions (numeric/exp.h, log.h,
    // pow.h, ten_to.h): the same bits on every machine, and in the vector lanes.
    static double exp(double x) noexcept { return hydrix::exp(x); }
    static double log(double x) noexcept { return hydrix::log(x); }
    // The sub-region 1 power Z^(5/17) by its own tables
    // (numeric/fixed_power.h); another fixed exponent by pow_fraction.
    static double pow(double x, double y) noexcept {
        return y == 5.0 / 17.0 ? power_5_17(x) : pow_fraction(x, y);
    }
    static double ten_to(double x) noexcept { return hydrix::ten_to(x); }
    // Row round(x) of a table, x in [0, R - 1], read in place: rounded by
    // the addition of 1.5 2^52, as the vector lanes round it.
    struct Row {
        const double* r;
        double operator[](int k) const noexcept { return r[k]; }
    };
    template <int R, int N> static Row table_row(const double (&table)[R][N], double x) noexcept {
        const double shifted = x + 0x1.8p52;
        std::uint64_t bits;
        std::memcpy(&bits, &shifted, sizeof bits);
        return Row{table[bits & 0xffff]};
    }
};

} // namespace hydrix

#endif
