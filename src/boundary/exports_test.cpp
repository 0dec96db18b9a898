// The C interface as a host sees it: the derivative request flag, the status
// conventions and aliasing of arguments, through the shared library.
#include "hydrix.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <utility>

#include "bits.h"

namespace {

using hydrix::test::is_sentinel;
using hydrix::test::sentinel;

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

// The liquid exports never write 0: a host's preset survives success, and a
// rejected state reports 2 with the value outputs left alone (dylqh2o,
// enlqh2o) or set to NaN (the composites).
TEST(Exports, LiquidStatusConventions) {
    const double p = 1e5, tc = 20.0;
    const double p_bad = 1e5, tc_bad = 350.0; // outside sub-region 1 (S < 0)
    using dy_fn =
        void (*)(double*, double*, double*, int32_t, const double*, const double*, int32_t*);
    for (dy_fn fn : {static_cast<dy_fn>(dylqh2o), static_cast<dy_fn>(enlqh2o)}) {
        double v = sentinel(), dp = sentinel(), dt = sentinel();
        std::int32_t ierr = 9;
        fn(&v, &dp, &dt, -1, &p, &tc, &ierr);
        EXPECT_EQ(ierr, 9);
        EXPECT_FALSE(is_sentinel(v) || is_sentinel(dp) || is_sentinel(dt));
        double v2 = sentinel(), dp2 = sentinel(), dt2 = sentinel();
        fn(&v2, &dp2, &dt2, 2, &p, &tc, &ierr);
        EXPECT_EQ(v2, v);
        EXPECT_TRUE(is_sentinel(dp2) && is_sentinel(dt2));
        ierr = 0;
        v2 = dp2 = dt2 = sentinel();
        fn(&v2, &dp2, &dt2, 1, &p_bad, &tc_bad, &ierr);
        EXPECT_EQ(ierr, 2);
        EXPECT_TRUE(is_sentinel(v2) && is_sentinel(dp2) && is_sentinel(dt2));
    }
    using pt_fn = void (*)(double*, const double*, const double*, int32_t*);
    for (pt_fn fn : {static_cast<pt_fn>(complqh2o), static_cast<pt_fn>(vkilqh2o)}) {
        double v = sentinel();
        std::int32_t ierr = 9;
        fn(&v, &p, &tc, &ierr);
        EXPECT_EQ(ierr, 9);
        EXPECT_TRUE(std::isfinite(v));
        ierr = 0;
        fn(&v, &p_bad, &tc_bad, &ierr);
        EXPECT_EQ(ierr, 2);
        EXPECT_TRUE(std::isnan(v) && !is_sentinel(v));
    }
}

// The composites combine the routines' results: kappa = drhodp/rho and
// nu = mu/rho at the same state.
TEST(Exports, LiquidComposites) {
    const double p = 1e5, tc = 20.0;
    double rho, drhodp, drhodt, mu, dmudp, dmudt, kappa, nu;
    std::int32_t ierr = 0;
    dylqh2o(&rho, &drhodp, &drhodt, 1, &p, &tc, &ierr);
    vdilqh2o(&mu, &dmudp, &dmudt, 0, &p, &tc);
    complqh2o(&kappa, &p, &tc, &ierr);
    vkilqh2o(&nu, &p, &tc, &ierr);
    EXPECT_EQ(ierr, 0);
    EXPECT_DOUBLE_EQ(kappa, drhodp / rho);
    EXPECT_NEAR(kappa, 4.55e-10, 0.005e-10);
    EXPECT_DOUBLE_EQ(nu, mu / rho);
    EXPECT_NEAR(nu, 1.00e-6, 0.005e-6);
}

// The steam composites: kappa = drhodp/rho and nu = mu/rho (to rounding: both
// multiply by the specific volume), on every call.
TEST(Exports, SteamComposites) {
    for (const auto& st : {std::pair{1e5, 200.0}, std::pair{1e7, 400.0}, std::pair{2e7, 380.0}}) {
        const double p = st.first, tc = st.second;
        double rho, drhodp, drhodt, mu, dmudp, dmudt, kappa = sentinel(), nu = sentinel();
        dyvph2o(&rho, &drhodp, &drhodt, 1, &p, &tc);
        vdivph2o(&mu, &dmudp, &dmudt, 0, &p, &tc);
        compvph2o(&kappa, &p, &tc);
        vkivph2o(&nu, &p, &tc);
        EXPECT_DOUBLE_EQ(kappa, drhodp / rho) << "tc = " << tc;
        EXPECT_DOUBLE_EQ(nu, mu / rho) << "tc = " << tc;
    }
    const double p = 1e7, tc = 400.0;
    double kappa, nu;
    compvph2o(&kappa, &p, &tc);
    vkivph2o(&nu, &p, &tc);
    EXPECT_NEAR(kappa, 1.20e-7, 0.005e-7);
    EXPECT_NEAR(nu, 6.80e-7, 0.005e-7);
}

// The brine density sets its status on entry: a failed call does not leak
// into the next one, and rho stays unwritten on every failure.
TEST(Exports, BrineStatusIsPerCall) {
    const double wt = 10.0, p = 2e7, tc = 300.0, tc_cold = 50.0;
    double rho = sentinel();
    std::int32_t ierr = 9;
    dylqbrinehaas1970(&wt, &rho, &p, &tc_cold, &ierr);
    EXPECT_EQ(ierr, 4);
    EXPECT_TRUE(is_sentinel(rho));
    dylqbrinehaas1970(&wt, &rho, &p, &tc, &ierr);
    EXPECT_EQ(ierr, 0);
    EXPECT_NEAR(rho, 847.0, 0.5);

    double psat = sentinel();
    const double t100 = 100.0;
    saprbrinehaas1976(&wt, &psat, &t100);
    EXPECT_NEAR(psat, 9.47e4, 0.005e4);
}

} // namespace
