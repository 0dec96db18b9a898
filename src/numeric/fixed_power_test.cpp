// The fixed powers z^(5/17) and z^1.256 by tables against pow_fraction, the
// correctly rounded power they hand over to (numeric/pow.h; tests/rounding
// checks both against mpmath): the same bits for every argument, inside the
// tables' range (where the value is formed from them, and near rounding
// midpoints where it hands over) and outside it.
#include "numeric/fixed_power.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

namespace hydrix {
namespace {

std::uint64_t bits(double x) {
    std::uint64_t u;
    std::memcpy(&u, &x, sizeof u);
    return u;
}

// The number of arguments whose power differs in any bit from pow_fraction; the
// first few are reported.
std::size_t differences(double (*power)(double), double a, const std::vector<double>& zs) {
    std::size_t n = 0;
    for (const double z : zs) {
        const double got = power(z);
        const double want = pow_fraction(z, a);
        if (bits(got) != bits(want) && !(std::isnan(got) && std::isnan(want))) {
            if (++n <= 5) {
                ADD_FAILURE() << std::hexfloat << "z = " << z << ": " << got
                              << ", pow_fraction gives " << want;
            }
        }
    }
    return n;
}

// Each power with its exponent, its tables' binades and the range of the
// arguments the formulas give it.
struct Power {
    const char* name;
    double (*power)(double);
    double a;
    int e_min, e_max;
    double lo, hi;
};
const Power powers[] = {
    {"Z^(5/17)", power_5_17, 5.0 / 17.0, -4, 0, 0.15, 1.95},
    {"tau^1.256", power_1_256, 1.256, -8, -1, 1e-3, 0.58},
};

TEST(FixedPower, RandomArgumentsHaveTheBitsOfTheGeneralPower) {
    // Log-uniform over the tables' binades and uniform over the arguments of
    // the formulas: some of these lie close enough to a rounding midpoint to
    // be handed over, the rest are formed from the tables and must round as
    // the general power does.
    for (const Power& w : powers) {
        std::mt19937_64 rng(20261230);
        std::uniform_real_distribution<double> unit(0.0, 1.0);
        std::vector<double> zs;
        const int binades = w.e_max + 1 - w.e_min;
        for (int i = 0; i < 2000000; ++i) {
            zs.push_back(std::ldexp(std::exp2(binades * unit(rng)), w.e_min));
            zs.push_back(w.lo + (w.hi - w.lo) * unit(rng));
        }
        EXPECT_EQ(differences(w.power, w.a, zs), 0u) << w.name;
    }
}

TEST(FixedPower, IntervalEdgesAndTheEndsOfTheTables) {
    for (const Power& w : powers) {
        // Each mantissa interval's ends and a few ulps either side, for
        // every binary exponent of the tables and the two beside them.
        std::vector<double> zs;
        for (int e = w.e_min - 1; e <= w.e_max + 1; ++e) {
            for (int j = 0; j <= 128; ++j) {
                const double edge = std::ldexp(1.0 + j / 128.0, e);
                double up = edge, down = edge;
                for (int k = 0; k < 4; ++k) {
                    zs.push_back(up);
                    zs.push_back(down);
                    up = std::nextafter(up, 4.0);
                    down = std::nextafter(down, 0.0);
                }
            }
        }
        // Results at or next to a power of two, where the spacing of the
        // doubles changes: z = 2^(-k/a) for the k whose z lies in the tables.
        for (int k = 0; k <= 12; ++k) {
            double z = std::exp2(-k / w.a);
            for (int i = 0; i < 32; ++i) {
                zs.push_back(z);
                z = std::nextafter(z, 0.0);
            }
        }
        EXPECT_EQ(differences(w.power, w.a, zs), 0u) << w.name;
    }
}

TEST(FixedPower, ArgumentsOutsideTheTablesGoToTheGeneralPower) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const std::vector<double> zs = {0.0,
                                    -0.0,
                                    -1.0,
                                    -0.5,
                                    -inf,
                                    inf,
                                    nan,
                                    -nan,
                                    std::numeric_limits<double>::denorm_min(),
                                    std::numeric_limits<double>::min(),
                                    std::numeric_limits<double>::max(),
                                    1e-300,
                                    0.01,
                                    std::nextafter(0.0625, 0.0),
                                    std::nextafter(1.0 / 256.0, 0.0),
                                    0.5,
                                    1.0,
                                    2.0,
                                    3.7,
                                    1e300};
    for (const Power& w : powers) {
        EXPECT_EQ(differences(w.power, w.a, zs), 0u) << w.name;
        EXPECT_EQ(w.power(0.0), 0.0);
        EXPECT_EQ(w.power(inf), inf);
        EXPECT_TRUE(std::isnan(w.power(-1.0)));
        EXPECT_TRUE(std::isnan(w.power(nan)));
    }
}

} // namespace
} // namespace hydrix
