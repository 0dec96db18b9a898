// z^(5/17) by tables against the C library's pow(z, 5.0/17.0): the same bits
// for every argument, inside the tables' range (where the value is formed
// from them, and near rounding midpoints where it hands over) and outside it.
#include "numeric/power_5_17.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

namespace hydrix {
namespace {

constexpr double a = 5.0 / 17.0;

std::uint64_t bits(double x) {
    std::uint64_t u;
    std::memcpy(&u, &x, sizeof u);
    return u;
}

// The number of arguments whose power differs in any bit from std::pow; the
// first few are reported.
std::size_t differences(const std::vector<double>& zs) {
    std::size_t n = 0;
    for (const double z : zs) {
        const double got = power_5_17(z);
        const double want = std::pow(z, a);
        if (bits(got) != bits(want) && !(std::isnan(got) && std::isnan(want))) {
            if (++n <= 5) {
                ADD_FAILURE() << std::hexfloat << "z = " << z << ": " << got << ", pow gives "
                              << want;
            }
        }
    }
    return n;
}

TEST(Power517, RandomArgumentsHaveTheBitsOfPow) {
    // Log-uniform over the tables' range [2^-4, 2) and uniform over the Z of
    // the sub-region 1 equations: some 4 % of these lie close enough to a
    // rounding midpoint to be handed over, the rest are formed from the
    // tables and must round as pow does.
    std::mt19937_64 rng(20261230);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    std::vector<double> zs;
    for (int i = 0; i < 2000000; ++i) {
        zs.push_back(std::ldexp(std::exp2(5.0 * unit(rng)), -4));
        zs.push_back(0.15 + 1.8 * unit(rng));
    }
    EXPECT_EQ(differences(zs), 0u);
}

TEST(Power517, IntervalEdgesAndTheEndsOfTheTables) {
    // Each mantissa interval's ends and a few ulps either side, for every
    // binary exponent of the tables and the two beside them.
    std::vector<double> zs;
    for (int e = -5; e <= 1; ++e) {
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
    // Results at or next to a power of two: z = 1 (exactly 1) and
    // z = 2^(-17/5) (near 1/2), where the spacing of the doubles changes.
    double z = std::exp2(-17.0 / 5.0);
    for (int k = 0; k < 64; ++k) {
        zs.push_back(z);
        z = std::nextafter(z, 1.0);
    }
    EXPECT_EQ(differences(zs), 0u);
}

TEST(Power517, ArgumentsOutsideTheTablesGoToPow) {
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
                                    2.0,
                                    3.7,
                                    1e300};
    EXPECT_EQ(differences(zs), 0u);
    EXPECT_EQ(power_5_17(0.0), 0.0);
    EXPECT_EQ(power_5_17(inf), inf);
    EXPECT_TRUE(std::isnan(power_5_17(-1.0)));
    EXPECT_TRUE(std::isnan(power_5_17(nan)));
}

} // namespace
} // namespace hydrix
