#include "saturation/saturation.h"
#include "saturation/saturation_line.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "bits.h"
#include "fd.h"

namespace hydrix {
namespace {

using test::central_diff;

constexpr double nan = std::numeric_limits<double>::quiet_NaN();

using test::is_sentinel;
using test::sentinel;

double psat_at(double tc) {
    double ps = 0.0, slope = 0.0;
    saturation_pressure(ps, slope, false, tc);
    return ps;
}

// Worked values of the IFC-67 saturation line, three significant digits
// unless the row says otherwise.
struct SatCase {
    double tc, psat, psat_tol, slope, slope_tol;
};
constexpr SatCase sat_cases[] = {
    {100.0, 101325.0, 1.0, 3.62e3, 0.005e3}, // within 1 Pa of one atmosphere
    {0.01, 611.0, 0.5, nan, 0.0},
    {20.0, 2.34e3, 0.005e3, nan, 0.0},
    {300.0, 8.59e6, 0.005e6, nan, 0.0},
    {374.15, 22120000.0, 22120000.0 * 1e-13, 2.69e5, 0.005e5}, // theta = 1: psat = pc
    {400.0, 3.01e7, 0.005e7, nan, 0.0}, // beyond the critical point, not rejected
};

TEST(SaturationPressure, WorkedValues) {
    for (const SatCase& c : sat_cases) {
        SCOPED_TRACE(testing::Message() << "tc = " << c.tc);
        double ps = 0.0, slope = 0.0;
        saturation_pressure(ps, slope, true, c.tc);
        EXPECT_NEAR(ps, c.psat, c.psat_tol);
        if (!std::isnan(c.slope)) {
            EXPECT_NEAR(slope, c.slope, c.slope_tol);
        }
    }
}

TEST(SaturationPressure, SlopeIsTheDerivativeOfTheValue) {
    for (double tc = 0.0; tc <= 370.0; tc += 5.0) {
        double ps = 0.0, slope = 0.0;
        saturation_pressure(ps, slope, true, tc);
        const double fd = central_diff(psat_at, tc, 0.01);
        EXPECT_LE(std::fabs(slope - fd), 1e-9 * std::fabs(slope)) << "tc = " << tc;
        double ps_only = 0.0, untouched = sentinel();
        saturation_pressure(ps_only, untouched, false, tc);
        EXPECT_EQ(ps_only, ps) << "value independent of the slope request, tc = " << tc;
        EXPECT_TRUE(is_sentinel(untouched)) << "tc = " << tc;
    }
}

// psat and its slope against the exact K-function (mpmath, 40 digits:
// tests/accuracy/exact.py) from 0 to 350 °C, where they come from the
// table of Taylor rows: within an ulp, on both sides of the boundaries
// between rows (h/2 and 255 h/2, h = 350/128 °C), at the table's ends and
// where the K-function evaluated in double is furthest off.
TEST(SaturationPressure, WithinAnUlpOfTheExactValueOverTheTable) {
    struct Row {
        double tc, psat, slope;
    };
    const Row rows[] = {
        {0.0, 610.8006263784407906435916, 44.36309030538077858196147},
        {0.01, 611.2444001733629996544112, 44.39167132490698180597018},
        // The K-function in double is 30 ulps off at these two.
        {0.325, 625.370443762980112678871, 45.30013923498168656191504},
        {0.905, 652.1391376512431333122503, 47.0148533551398073790697},
        {1.3671874999999998, 674.1923984736515137777713, 48.42102857336271571790646},
        {1.3671875, 674.1923984736515245293995, 48.42102857336271640206807},
        {1.3671875000000002, 674.1923984736515352810276, 48.42102857336271708622969},
        {25.0, 3165.99000458122180231167, 188.7035511281648926018248},
        {100.0, 101325.2619713624905728645, 3617.320320763084495289117},
        {274.8046875, 5931772.394937169615339409, 91192.17740504794676743027},
        {300.0, 8592691.997929748396367237, 121022.9599576800415377877},
        {348.63281249999994, 16259435.57713471502810384, 200230.1352877084566870342},
        {348.6328125, 16259435.57713472640986929, 200230.1352877085738165591},
        {349.9, 16514827.47578409027727482, 202861.1568997837082314318},
        {350.0, 16535124.05637951745803279, 203070.4972389295639552137},
    };
    const auto ulp = [](double x) { return std::nextafter(x, HUGE_VAL) - x; };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << "tc = " << r.tc);
        double ps = 0.0, slope = 0.0;
        saturation_pressure(ps, slope, true, r.tc);
        EXPECT_LE(std::fabs(ps - r.psat), ulp(r.psat)) << ps;
        EXPECT_LE(std::fabs(slope - r.slope), ulp(r.slope)) << slope;
    }
}

// The table holds the K-function of saturation_line.h: every row's centre
// and both ends of its interval against that function evaluated in double
// (off by up to some 40 ulps itself near 0 °C), and the K-function's side
// of the table's end at 350 °C next to the table's.
TEST(SaturationPressure, TableHoldsTheKFunction) {
    using namespace saturation_line;
    const double h = 350.0 / 128.0;
    for (int j = 0; j < pressure_rows; ++j) {
        // The slope's coefficients are the double products k a_k, which the
        // vector lanes form themselves.
        for (int k = 2; k <= 10; ++k) {
            EXPECT_EQ(pressure_table[j][col_products + k], k * pressure_table[j][col_a1 + k])
                << "row " << j << ", k = " << k;
        }
        for (double tc : {j * h - h / 2, j * h, j * h + h / 2}) {
            if (!(tc >= table_min && tc <= table_max)) {
                continue;
            }
            SCOPED_TRACE(testing::Message() << "row " << j << ", tc = " << tc);
            double ps = 0.0, slope = 0.0, kps = 0.0, kslope = 0.0;
            saturation_pressure(ps, slope, true, tc);
            pressure_by_k_function<true>(kps, kslope, tc);
            EXPECT_LE(std::fabs(ps - kps), 64.0 * (std::nextafter(kps, HUGE_VAL) - kps));
            EXPECT_LE(std::fabs(slope - kslope),
                      64.0 * (std::nextafter(kslope, HUGE_VAL) - kslope));
        }
    }
    // Across the end of the table the line goes on rising.
    const double end = table_max, past = std::nextafter(table_max, HUGE_VAL);
    double ps_end = 0.0, slope_end = 0.0, ps_past = 0.0, slope_past = 0.0;
    saturation_pressure(ps_end, slope_end, true, end);
    saturation_pressure(ps_past, slope_past, true, past);
    double kps = 0.0, kslope = 0.0;
    pressure_by_k_function<true>(kps, kslope, past);
    EXPECT_EQ(ps_past, kps);
    EXPECT_EQ(slope_past, kslope);
    EXPECT_GE(ps_past, ps_end);
    EXPECT_LE(ps_past - ps_end, 1e-14 * ps_end);
}

struct TsatResult {
    double tsat, dtsatdp;
    std::int32_t ierr;
    int evaluations;
};
TsatResult tsat_at(double p, double tguess, std::int32_t preset = -7) {
    TsatResult r{sentinel(), sentinel(), preset, -1};
    saturation_temperature_counted(r.tsat, r.dtsatdp, p, tguess, r.ierr, r.evaluations);
    return r;
}

TEST(SaturationTemperature, OneAtmosphereFromTheEstimate) {
    const TsatResult r = tsat_at(101325.0, 0.0, 5); // a host's 5 does not survive
    EXPECT_EQ(r.ierr, 0);
    EXPECT_NEAR(r.tsat, 100.0, 1e-4);
    EXPECT_NEAR(r.dtsatdp, 2.76e-4, 0.005e-4);
    EXPECT_EQ(r.evaluations, 4);
}

TEST(SaturationTemperature, ResultIsOneNewtonStepPastTheLastEvaluation) {
    // From 100 °C the first residual (about 2.6e-6) already meets the
    // tolerance: one evaluation, at exactly 100 °C.
    const TsatResult r = tsat_at(101325.0, 100.0);
    EXPECT_EQ(r.ierr, 0);
    EXPECT_EQ(r.evaluations, 1);
    double ps = 0.0, slope = 0.0;
    saturation_pressure(ps, slope, true, 100.0);
    EXPECT_LT(std::fabs(101325.0 - ps) / 101325.0, 1e-5);
    EXPECT_EQ(r.tsat, 100.0 + (101325.0 - ps) / slope);
    EXPECT_EQ(r.dtsatdp, 1.0 / slope); // the slope at 100 °C, not at tsat
    EXPECT_NEAR(r.tsat, tsat_at(101325.0, 0.0).tsat, 1e-6);
}

// dtsatdp against the same Newton iteration in exact arithmetic (mpmath, 40
// digits, from the built-in start: tests/accuracy/exact.py). Next to the
// critical point 1/slope moves by some 190 ulps per ulp of the last
// evaluated iterate, so the slope taken at that iterate as rounded, without
// the correction for its rounding, is 100 ulps off at 22.118 MPa.
TEST(SaturationTemperature, SlopeBelongsToTheUnroundedIterate) {
    struct Row {
        double p, dtsatdp, max_ulps;
    };
    const Row rows[] = {
        {22117984.320905242, 3.729486922774335364507782e-6, 40.0},
        {22000000.0, 3.825212892991917243538437e-6, 40.0},
        {101325.0, 2.76448324034854593262233e-4, 8.0},
        {1e8, 7.438967892138453169123411e-7, 8.0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << "p = " << r.p);
        const TsatResult t = tsat_at(r.p, 0.0);
        ASSERT_EQ(t.ierr, 0);
        const double ulp = std::nextafter(r.dtsatdp, 1.0) - r.dtsatdp;
        EXPECT_LE(std::fabs(t.dtsatdp - r.dtsatdp), r.max_ulps * ulp) << t.dtsatdp;
    }
}

TEST(SaturationTemperature, AcceptedRangeAndCounts) {
    struct {
        double p, tsat, tol;
        int evaluations; // 0: not checked
    } cases[] = {
        {50000.0, 81.3, 0.05, 0},
        {100000000.0, 494.0, 0.5, 5}, // beyond the critical point, still accepted
        {22120000.0, 374.15, 1e-6, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "p = " << c.p);
        const TsatResult r = tsat_at(c.p, 0.0);
        EXPECT_EQ(r.ierr, 0);
        EXPECT_NEAR(r.tsat, c.tsat, c.tol);
        if (c.evaluations) {
            EXPECT_EQ(r.evaluations, c.evaluations);
        }
    }
    // From the built-in estimate: 2 to 5 evaluations anywhere in the range, and
    // the result reproduces the pressure; its slope agrees with the
    // reciprocal saturation-pressure slope at tsat to about 1e-5.
    for (double lp = std::log(5e4); lp <= std::log(1e8); lp += 0.05) {
        const double p = std::exp(lp);
        SCOPED_TRACE(testing::Message() << "p = " << p);
        const TsatResult r = tsat_at(p, 0.0);
        ASSERT_EQ(r.ierr, 0);
        EXPECT_GE(r.evaluations, 2);
        EXPECT_LE(r.evaluations, 5);
        double ps = 0.0, slope = 0.0;
        saturation_pressure(ps, slope, true, r.tsat);
        EXPECT_LT(std::fabs(ps - p) / p, 1e-9);
        EXPECT_LT(std::fabs(r.dtsatdp * slope - 1.0), 2e-5);
    }
}

TEST(SaturationTemperature, RejectedPressuresLeaveOutputsUnwritten) {
    for (double p : {49999.99, 100000000.01, -1.0, nan, std::numeric_limits<double>::infinity()}) {
        SCOPED_TRACE(testing::Message() << "p = " << p);
        const TsatResult r = tsat_at(p, 0.0);
        EXPECT_EQ(r.ierr, 2);
        EXPECT_TRUE(is_sentinel(r.tsat));
        EXPECT_TRUE(is_sentinel(r.dtsatdp));
    }
}

TEST(SaturationTemperature, StartValue) {
    // tguess = 1 is used as given: the first step overshoots to about
    // 2.13e3 °C and the iteration creeps back, unconverged after 21 evaluations.
    const TsatResult one = tsat_at(101325.0, 1.0);
    EXPECT_EQ(one.ierr, 3);
    EXPECT_EQ(one.evaluations, 21);
    EXPECT_NEAR(one.tsat, 1.63e3, 0.005e3);
    EXPECT_TRUE(is_sentinel(one.dtsatdp));
    // Anything below 1 selects the estimate.
    const TsatResult est = tsat_at(101325.0, 0.0);
    for (double tguess : {0.999, -5.0, -1e300}) {
        const TsatResult r = tsat_at(101325.0, tguess);
        EXPECT_EQ(r.tsat, est.tsat) << "tguess = " << tguess;
        EXPECT_EQ(r.evaluations, est.evaluations) << "tguess = " << tguess;
    }
}

// The Newton iterate is evaluated only inside -100 < t < 5000 °C: a start
// value outside (or NaN) ends the call unconverged before any evaluation,
// with the start value as the result and the slope unwritten. Just inside the
// upper bound the iteration runs (and, from that far off, uses up the cap).
TEST(SaturationTemperature, IterateOutsideTheWindowIsNotEvaluated) {
    const double inf = std::numeric_limits<double>::infinity();
    for (double tguess : {5000.0, 5500.0, 1e6, inf, nan}) {
        SCOPED_TRACE(testing::Message() << "tguess = " << tguess);
        const TsatResult r = tsat_at(101325.0, tguess);
        EXPECT_EQ(r.ierr, 3);
        EXPECT_EQ(r.evaluations, 0);
        EXPECT_EQ(test::bits(r.tsat), test::bits(tguess));
        EXPECT_TRUE(is_sentinel(r.dtsatdp));
    }
    const TsatResult inside = tsat_at(101325.0, 4999.0);
    EXPECT_EQ(inside.ierr, 3);
    EXPECT_EQ(inside.evaluations, 21);
}

// Inside that window the saturation line and its slope are finite and
// positive, so every residual and every Newton step stays finite: the window
// is the only guard the iteration needs.
TEST(SaturationTemperature, EquationFiniteInsideTheIterateWindow) {
    for (int i = 0; i <= 100000; ++i) {
        const double t = -100.0 + 5100.0 * i / 100000.0;
        double ps = 0.0, slope = 0.0;
        saturation_pressure(ps, slope, true, t);
        ASSERT_TRUE(std::isfinite(ps) && ps > 0.0) << "tc = " << t << ": psat " << ps;
        ASSERT_TRUE(std::isfinite(slope) && slope > 0.0) << "tc = " << t << ": slope " << slope;
        for (double p : {50000.0, 100000000.0}) {
            ASSERT_TRUE(std::isfinite(t + (p - ps) / slope)) << "tc = " << t << ", p = " << p;
        }
    }
}

TEST(SurfaceTension, WorkedValues) {
    struct {
        double tc, sigma, tol;
    } cases[] = {
        {20.0, 0.0728, 0.00005},    {100.0, 0.0589, 0.00005},         {300.0, 0.0144, 0.00005},
        {374.0, 6.41e-6, 0.005e-6}, {-273.15, 0.2358 * 0.375, 1e-15}, // tau = 1
    };
    for (const auto& c : cases) {
        double sigma = sentinel();
        surface_tension(sigma, c.tc);
        EXPECT_NEAR(sigma, c.sigma, c.tol) << "tc = " << c.tc;
    }
    for (double tc : {374.15, 400.0, std::numeric_limits<double>::infinity()}) {
        double sigma = sentinel();
        surface_tension(sigma, tc);
        EXPECT_EQ(sigma, 0.0) << "tc = " << tc; // at and above the critical point
    }
    double sigma = 1.0;
    surface_tension(sigma, nan);
    EXPECT_TRUE(std::isnan(sigma)); // not a temperature: no value that looks valid
}

} // namespace
} // namespace hydrix
