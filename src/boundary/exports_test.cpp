// The C interface as a host sees it: the derivative request flag, the status
// conventions and aliasing of arguments, through the shared library.
#include "hydrix.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

namespace {

double sentinel() {
    const std::uint64_t bits = 0x7FF4DEAD0000BEEFull;
    double d;
    std::memcpy(&d, &bits, sizeof d);
    return d;
}
bool is_sentinel(double d) {
    const double s = sentinel();
    return std::memcmp(&d, &s, sizeof d) == 0;
}

// Only bit 0 of the host's flag counts: 1 and -1 request slopes, 0 and 2 not.
constexpr struct {
    std::int32_t deriv;
    bool slopes;
} flags[] = {{1, true}, {-1, true}, {0, false}, {2, false}, {3, true}, {-2, false}};

TEST(Exports, DerivativeFlagIsBitZero) {
    const double tc = 100.0;
    for (const auto& f : flags) {
        double psat = sentinel(), slope = sentinel();
        saprh2o(&psat, &slope, f.deriv, &tc);
        EXPECT_FALSE(is_sentinel(psat)) << "deriv = " << f.deriv;
        EXPECT_EQ(is_sentinel(slope), !f.slopes) << "deriv = " << f.deriv;
    }
}

TEST(Exports, SaturationTemperatureStatusAndAliasing) {
    const double p = 101325.0;
    double tsat = sentinel(), slope = sentinel();
    const double tguess = 0.0;
    std::int32_t ierr = 5;
    sateh2o(&tsat, &slope, &p, &tguess, &ierr);
    EXPECT_EQ(ierr, 0); // written on entry: a host's 5 does not survive
    EXPECT_NEAR(tsat, 100.0, 1e-4);

    // The previous result as the start value, through the same variable.
    double carried = tsat, slope2 = sentinel();
    ierr = 9;
    sateh2o(&carried, &slope2, &p, &carried, &ierr);
    EXPECT_EQ(ierr, 0);
    EXPECT_NEAR(carried, tsat, 1e-4);

    const double low = 49999.99;
    double untouched = sentinel(), untouched_slope = sentinel();
    sateh2o(&untouched, &untouched_slope, &low, &tguess, &ierr);
    EXPECT_EQ(ierr, 2);
    EXPECT_TRUE(is_sentinel(untouched));
    EXPECT_TRUE(is_sentinel(untouched_slope));
}

TEST(Exports, SurfaceTension) {
    const double tc = 20.0;
    double sigma = sentinel();
    surftenh2o(&sigma, &tc);
    EXPECT_NEAR(sigma, 0.0728, 0.00005);
}

} // namespace
