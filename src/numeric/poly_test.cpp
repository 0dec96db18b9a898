/*
 * Checks poly_eval and poly_deriv_eval against sums worked by hand and against nested
 * multiplication, then ten_to against std::pow. The coefficient counts fall on both sides of the
 * switch to pairwise halving, at eight coefficients for the value and nine for the derivative. The
 * tests share no state, so their order does not matter.
 */
#include "numeric/poly.h"
#include "numeric/ten_to.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

namespace hydrix {
namespace {

TEST(Poly, ShortSequences) {
    constexpr double c3[] = {1.0, 2.0, 3.0};
    EXPECT_EQ(poly_eval(2.0, coeff_seq(nullptr, 0)), 0.0);
    EXPECT_EQ(poly_eval(2.0, coeff_seq(nullptr, -3)), 0.0); // a negative count is empty
    EXPECT_EQ(poly_deriv_eval(2.0, coeff_seq(nullptr, 0), 1.0), 0.0);
    EXPECT_EQ(poly_eval(2.0, coeff_seq(c3, 1)), 1.0);
    // One coefficient leaves the derivative an empty sequence, which evaluates to 0 before the
    // factor 5 applies.
    EXPECT_EQ(poly_deriv_eval(2.0, coeff_seq(c3, 1), 5.0), 0.0);
    EXPECT_EQ(poly_eval(2.0, c3), 17.0);            // 1 + 2*2 + 3*4
    EXPECT_EQ(poly_deriv_eval(2.0, c3, 1.0), 14.0); // 2 + 2*3*2
    EXPECT_EQ(poly_deriv_eval(2.0, c3, 0.5), 7.0);
}

TEST(Poly, StrideSelectsEveryOtherCoefficient) {
    // The 99s fill the gaps: with the stride ignored the value would be 1 + 2*99 + 4*2 = 207, not
    // 17.
    constexpr double c[] = {1.0, 99.0, 2.0, 99.0, 3.0};
    EXPECT_EQ(poly_eval(2.0, coeff_seq(c, 3, 2)), 17.0);
    EXPECT_EQ(poly_deriv_eval(2.0, coeff_seq(c, 3, 2), 1.0), 14.0);
}

TEST(Poly, PairwiseHalvingForLongSequences) {
    const std::vector<double> ones8(8, 1.0), ones9(9, 1.0);
    // The halving gives 3,3,3,3 with q = 2, then 15,15 with q = 4, then 15 + 16*15 = 255.
    EXPECT_EQ(poly_eval(2.0, coeff_seq(ones8.data(), 8)), 255.0);
    EXPECT_EQ(poly_eval(2.0, coeff_seq(ones9.data(), 9)), 511.0); // odd count padded with 0

    // Both branches agree to rounding for any count of eight or more.
    for (int n = 8; n <= 21; ++n) {
        std::vector<double> c(n);
        for (int i = 0; i < n; ++i)
            c[i] = 1.0 + i;
        const double x = 3.0 / 7.0;
        double nested = c[n - 1];
        for (int i = n - 2; i >= 0; --i)
            nested = nested * x + c[i];
        EXPECT_NEAR(poly_eval(x, coeff_seq(c.data(), n)), nested, 1e-14 * nested) << "n = " << n;

        // At n = 8 the derivative has seven coefficients and stays nested; from n = 9 it has eight
        // or more and is halved too.
        double dnested = (n - 1) * c[n - 1];
        for (int i = n - 2; i >= 1; --i)
            dnested = dnested * x + i * c[i];
        EXPECT_NEAR(poly_deriv_eval(x, coeff_seq(c.data(), n), 2.0), 2.0 * dnested, 1e-14 * dnested)
            << "n = " << n;
    }
    std::vector<double> c10(10);
    for (int i = 0; i < 10; ++i)
        c10[i] = 1.0 + i;
    double at3 = 0.0;
    for (int i = 9; i >= 0; --i)
        at3 = at3 * 3.0 + c10[i];
    EXPECT_EQ(poly_eval(3.0, coeff_seq(c10.data(), 10)), at3); // integers: exact
}

// For finite doubles of the same sign, neighbours have consecutive bit patterns, so the integer
// difference counts ulps; across signs it would not.
std::int64_t ulps_apart(double a, double b) {
    std::int64_t ia, ib;
    std::memcpy(&ia, &a, sizeof a);
    std::memcpy(&ib, &b, sizeof b);
    return ia > ib ? ia - ib : ib - ia;
}

// ten_to stays within one ulp of the power itself over the exponents of the
// liquid viscosity (247.8/(tc + 133.15) for tc from -100 to 1000 °C) and far
// beyond, and keeps its special values.
TEST(TenTo, WithinOneUlpOfPow) {
    std::int64_t worst = 0;
    for (double tc = -100.0; tc <= 1000.0; tc += 0.00731) {
        const double x = 247.8 / (tc + 133.15);
        worst = std::max(worst, ulps_apart(ten_to(x), std::pow(10.0, x)));
    }
    // Within 300 either way the power stays a normal, finite double.
    for (double x = -300.0; x <= 300.0; x += 0.0137) {
        worst = std::max(worst, ulps_apart(ten_to(x), std::pow(10.0, x)));
    }
    EXPECT_LE(worst, 1);
    constexpr double inf = std::numeric_limits<double>::infinity();
    EXPECT_EQ(ten_to(0.0), 1.0);
    EXPECT_EQ(ten_to(2.0), 100.0);
    EXPECT_EQ(ten_to(inf), inf);
    EXPECT_EQ(ten_to(400.0), inf);
    EXPECT_EQ(ten_to(-inf), 0.0);
    EXPECT_EQ(ten_to(-400.0), 0.0);
    EXPECT_TRUE(std::isnan(ten_to(std::numeric_limits<double>::quiet_NaN())));
}

} // namespace
} // namespace hydrix
