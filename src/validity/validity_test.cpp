// The ranges of validity: every bound inside, on it and just beyond it, the
// texts a person reads, and the ranges against the procedures they describe.
#include "validity/validity.h"

#include "brine/brine.h"
#include "liquid/liquid.h"
#include "saturation/saturation.h"
#include "steam/steam.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace {

// Outputs in these tests start as NaN because every ordered comparison with NaN is false: a value
// that a procedure leaves unwritten fails checks such as rho > 0.0. NaN is also unequal to itself,
// so expected NaN bounds are tested with std::isnan and not with EXPECT_EQ.
constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();

// Takes the expected saturation bounds from the library's own procedure rather than from typed
// constants. The tables compare these bounds exactly, so a query has to arrive at the very same
// double. Some sweeps also call this for temperatures beyond the saturation line, where the result
// merely supplies another pressure to try.
double psat(double tc) {
    double p = nan, slope = nan;
    // Only the pressure is used; slope just fills the second output argument.
    hydrix::saturation_pressure(p, slope, false, tc);
    return p;
}
// The representable number next to x, towards +inf or -inf.
double up(double x) {
    // At zero this gives the smallest positive subnormal, so the step is the finest one possible
    // at any bound, without a tolerance chosen by hand.
    return std::nextafter(x, inf);
}
double down(double x) {
    // down(0.0) is the negative subnormal closest to zero, which is how the tables get a
    // temperature or salinity just below 0 without using -0.0, which compares equal to 0.
    return std::nextafter(x, -inf);
}
// The IFC-67 boundary between sub-regions 2 and 3, Pa, from the function L.
double boundary23(double tc) {
    // Reduced temperature: kelvin over the critical temperature 647.3 K. For 400 °C it is 673.15 /
    // 647.3 = 1.03994.
    const double theta = (tc + 273.15) / 647.3;
    // At 400 °C the polynomial gives about 1.09571, and times the critical pressure 22.12 MPa that
    // is 24.237 MPa. The result is compared for exact equality with the bound of a query, and the
    // next double above it must already lie outside, so regrouping the terms can change the last
    // bit and make those cases fail.
    return 22.12e6 * (15.74373327 + theta * (-34.17061978 + theta * 19.31380707));
}

// Asks for one state and returns the whole answer by value. It expects success, so it serves known
// ranges only; tests of an unknown range call check_range directly. EXPECT is used because the
// ASSERT macros need a function that returns void.
hydrix_range_check query(std::int32_t range, double p, double tc, double wtpct) {
    hydrix_range_check out{};
    EXPECT_EQ(hydrix::check_range(range, p, tc, wtpct, out), HYDRIX_STATUS_SUCCESS);
    return out;
}

// One row of the table: the state in the argument order of check_range and the answer expected for
// it. For HYDRIX_NOT_A_NUMBER the bound is written as NaN, and the check looks for NaN too.
struct Case {
    const char* what;
    std::int32_t range;
    double p, tc, wtpct;
    std::int32_t reason; // HYDRIX_INSIDE when inside
    double bound;        // ignored when inside (must then be NaN)
};

// Each bound: a state inside, one on the bound (inside when the bound is
// inclusive) and the nearest state beyond it; then the states a new user tried first.
TEST(Ranges, EveryBoundInsideOnAndBeyond) {
    // Three temperatures cover both ends and the middle of the stretch on which the saturation
    // line separates liquid from steam, 0 to 350 °C.
    const double ps0 = psat(0.0), ps200 = psat(200.0), ps350 = psat(350.0);
    const double pL400 = boundary23(400.0);
    // With 58.44 g/mol for NaCl, 7.3 mol weigh 426.612 g; dissolved in 1000 g of water that makes
    // 426.612 / 1426.612 = 29.90386 wt%. The rows with 29.9038 and 29.9039 enclose this value.
    const double wmax = 29.90385612906663; // 7.3 mol/kg in weight percent
    // Inputs that a range ignores are NaN in some rows, so a query that looked at them would
    // answer HYDRIX_NOT_A_NUMBER instead of inside. Rows that break two bounds at once fix the
    // order of the checks: 50 °C with 40 wt% must report the 75 °C bound, and 150 wt% at 1 bar and
    // 200 °C must report the salinity, not the vapour side.
    const Case cases[] = {
        // Saturation line by temperature, 0.01 to 374.15 °C inclusive; p ignored.
        {"sat 100 °C", HYDRIX_RANGE_SATURATION, nan, 100.0, nan, HYDRIX_INSIDE, 0},
        {"sat on 0.01 °C", HYDRIX_RANGE_SATURATION, 0, 0.01, 0, HYDRIX_INSIDE, 0},
        {"sat below 0.01 °C", HYDRIX_RANGE_SATURATION, 0, down(0.01), 0, HYDRIX_BELOW_TEMPERATURE,
         0.01},
        {"sat on 374.15 °C", HYDRIX_RANGE_SATURATION, 0, 374.15, 0, HYDRIX_INSIDE, 0},
        {"sat above 374.15 °C", HYDRIX_RANGE_SATURATION, 0, up(374.15), 0, HYDRIX_ABOVE_TEMPERATURE,
         374.15},
        {"sat 1000 °C (issue)", HYDRIX_RANGE_SATURATION, 0, 1000.0, 0, HYDRIX_ABOVE_TEMPERATURE,
         374.15},
        {"sat NaN tc", HYDRIX_RANGE_SATURATION, 0, nan, 0, HYDRIX_NOT_A_NUMBER, nan},
        // Saturation line by pressure, 611.2 Pa to 22.12 MPa inclusive; tc ignored.
        {"satp 1 atm", HYDRIX_RANGE_SATURATION_PRESSURE, 101325.0, nan, nan, HYDRIX_INSIDE, 0},
        {"satp on 611.2 Pa", HYDRIX_RANGE_SATURATION_PRESSURE, 611.2, 0, 0, HYDRIX_INSIDE, 0},
        {"satp below 611.2 Pa", HYDRIX_RANGE_SATURATION_PRESSURE, down(611.2), 0, 0,
         HYDRIX_BELOW_PRESSURE, 611.2},
        {"satp on 22.12 MPa", HYDRIX_RANGE_SATURATION_PRESSURE, 22.12e6, 0, 0, HYDRIX_INSIDE, 0},
        {"satp above 22.12 MPa", HYDRIX_RANGE_SATURATION_PRESSURE, up(22.12e6), 0, 0,
         HYDRIX_ABOVE_PRESSURE, 22.12e6},
        // sateh2o refuses 10 kPa (status 2) though the line reaches it, and
        // extrapolates 100 MPa past the critical point.
        {"satp 10 kPa", HYDRIX_RANGE_SATURATION_PRESSURE, 1e4, 0, 0, HYDRIX_INSIDE, 0},
        {"satp 100 MPa", HYDRIX_RANGE_SATURATION_PRESSURE, 1e8, 0, 0, HYDRIX_ABOVE_PRESSURE,
         22.12e6},
        {"satp inf", HYDRIX_RANGE_SATURATION_PRESSURE, inf, 0, 0, HYDRIX_NOT_A_NUMBER, nan},
        // Sub-region 1: 0 to 350 °C, psat(tc) to 100 MPa, all inclusive.
        {"liq 1 bar 20 °C", HYDRIX_RANGE_LIQUID, 1e5, 20.0, nan, HYDRIX_INSIDE, 0},
        {"liq on 0 °C", HYDRIX_RANGE_LIQUID, 1e7, 0.0, 0, HYDRIX_INSIDE, 0},
        {"liq below 0 °C", HYDRIX_RANGE_LIQUID, 1e7, down(0.0), 0, HYDRIX_BELOW_TEMPERATURE, 0.0},
        {"liq on 350 °C", HYDRIX_RANGE_LIQUID, 1e8, 350.0, 0, HYDRIX_INSIDE, 0},
        {"liq above 350 °C", HYDRIX_RANGE_LIQUID, 1e8, up(350.0), 0, HYDRIX_ABOVE_TEMPERATURE,
         350.0},
        {"liq on 100 MPa", HYDRIX_RANGE_LIQUID, 1e8, 20.0, 0, HYDRIX_INSIDE, 0},
        {"liq above 100 MPa", HYDRIX_RANGE_LIQUID, up(1e8), 20.0, 0, HYDRIX_ABOVE_PRESSURE, 1e8},
        {"liq on psat 200 °C", HYDRIX_RANGE_LIQUID, ps200, 200.0, 0, HYDRIX_INSIDE, 0},
        {"liq below psat 200 °C", HYDRIX_RANGE_LIQUID, down(ps200), 200.0, 0, HYDRIX_VAPOUR_SIDE,
         ps200},
        {"liq on psat 350 °C", HYDRIX_RANGE_LIQUID, ps350, 350.0, 0, HYDRIX_INSIDE, 0},
        {"liq 1 bar 200 °C (issue)", HYDRIX_RANGE_LIQUID, 1e5, 200.0, 0, HYDRIX_VAPOUR_SIDE, ps200},
        {"liq 10 GPa 300 °C (issue)", HYDRIX_RANGE_LIQUID, 1e10, 300.0, 0, HYDRIX_ABOVE_PRESSURE,
         1e8},
        {"liq 1 GPa 20 °C (issue)", HYDRIX_RANGE_LIQUID, 1e9, 20.0, 0, HYDRIX_ABOVE_PRESSURE, 1e8},
        {"liq -1 bar", HYDRIX_RANGE_LIQUID, -1e5, 20.0, 0, HYDRIX_VAPOUR_SIDE, psat(20.0)},
        {"liq NaN p", HYDRIX_RANGE_LIQUID, nan, 20.0, 0, HYDRIX_NOT_A_NUMBER, nan},
        {"liq -inf tc", HYDRIX_RANGE_LIQUID, 1e5, -inf, 0, HYDRIX_NOT_A_NUMBER, nan},
        // Sub-region 2: 0 to 800 °C, 0 < p; up to 350 °C p <= psat(tc), above
        // it p <= the sub-region 3 boundary or 100 MPa, whichever is lower.
        {"stm 1 bar 200 °C", HYDRIX_RANGE_STEAM, 1e5, 200.0, nan, HYDRIX_INSIDE, 0},
        {"stm on psat 200 °C", HYDRIX_RANGE_STEAM, ps200, 200.0, 0, HYDRIX_INSIDE, 0},
        {"stm above psat 200 °C", HYDRIX_RANGE_STEAM, up(ps200), 200.0, 0, HYDRIX_LIQUID_SIDE,
         ps200},
        {"stm on psat 0 °C", HYDRIX_RANGE_STEAM, ps0, 0.0, 0, HYDRIX_INSIDE, 0},
        {"stm below 0 °C", HYDRIX_RANGE_STEAM, 100.0, down(0.0), 0, HYDRIX_BELOW_TEMPERATURE, 0.0},
        {"stm on psat 350 °C", HYDRIX_RANGE_STEAM, ps350, 350.0, 0, HYDRIX_INSIDE, 0},
        {"stm above psat 350 °C", HYDRIX_RANGE_STEAM, up(ps350), 350.0, 0, HYDRIX_LIQUID_SIDE,
         ps350},
        {"stm on boundary 400 °C", HYDRIX_RANGE_STEAM, pL400, 400.0, 0, HYDRIX_INSIDE, 0},
        {"stm above boundary 400 °C", HYDRIX_RANGE_STEAM, up(pL400), 400.0, 0,
         HYDRIX_ABOVE_BOUNDARY, pL400},
        {"stm on 100 MPa 700 °C", HYDRIX_RANGE_STEAM, 1e8, 700.0, 0, HYDRIX_INSIDE, 0},
        {"stm above 100 MPa 700 °C", HYDRIX_RANGE_STEAM, up(1e8), 700.0, 0, HYDRIX_ABOVE_PRESSURE,
         1e8},
        {"stm on 800 °C", HYDRIX_RANGE_STEAM, 1e3, 800.0, 0, HYDRIX_INSIDE, 0},
        {"stm above 800 °C", HYDRIX_RANGE_STEAM, 1e3, up(800.0), 0, HYDRIX_ABOVE_TEMPERATURE,
         800.0},
        {"stm smallest p", HYDRIX_RANGE_STEAM, std::numeric_limits<double>::denorm_min(), 100.0, 0,
         HYDRIX_INSIDE, 0},
        {"stm p = 0", HYDRIX_RANGE_STEAM, 0.0, 100.0, 0, HYDRIX_BELOW_PRESSURE, 0.0},
        {"stm 10 bar -20 °C (issue)", HYDRIX_RANGE_STEAM, 1e6, -20.0, 0, HYDRIX_BELOW_TEMPERATURE,
         0.0},
        {"stm 1000 MPa 400 °C (issue)", HYDRIX_RANGE_STEAM, 1e9, 400.0, 0, HYDRIX_ABOVE_BOUNDARY,
         pL400},
        {"stm 1000 MPa 700 °C (issue)", HYDRIX_RANGE_STEAM, 1e9, 700.0, 0, HYDRIX_ABOVE_PRESSURE,
         1e8},
        {"stm 1 bar 20 °C", HYDRIX_RANGE_STEAM, 1e5, 20.0, 0, HYDRIX_LIQUID_SIDE, psat(20.0)},
        // Haas (1970) density: 75 to 325 °C, 0 to 7.3 mol/kg inclusive, and
        // liquid water (sub-region 1) at (p, tc).
        {"brine 10 wt% 20 MPa 300 °C", HYDRIX_RANGE_BRINE, 2e7, 300.0, 10.0, HYDRIX_INSIDE, 0},
        {"brine on 75 °C", HYDRIX_RANGE_BRINE, 2e7, 75.0, 10.0, HYDRIX_INSIDE, 0},
        {"brine below 75 °C", HYDRIX_RANGE_BRINE, 2e7, down(75.0), 10.0, HYDRIX_BELOW_TEMPERATURE,
         75.0},
        {"brine on 325 °C", HYDRIX_RANGE_BRINE, 2e7, 325.0, 10.0, HYDRIX_INSIDE, 0},
        {"brine above 325 °C", HYDRIX_RANGE_BRINE, 2e7, up(325.0), 10.0, HYDRIX_ABOVE_TEMPERATURE,
         325.0},
        {"brine on 0 wt%", HYDRIX_RANGE_BRINE, 2e7, 100.0, 0.0, HYDRIX_INSIDE, 0},
        {"brine -0 wt%", HYDRIX_RANGE_BRINE, 2e7, 100.0, -0.0, HYDRIX_INSIDE, 0},
        {"brine below 0 wt%", HYDRIX_RANGE_BRINE, 2e7, 100.0, down(0.0), HYDRIX_SALINITY_AS_WATER,
         0.0},
        {"brine 29.9038 wt% (7.29998 mol/kg)", HYDRIX_RANGE_BRINE, 2e7, 100.0, 29.9038,
         HYDRIX_INSIDE, 0},
        {"brine 29.9039 wt% (7.30002 mol/kg)", HYDRIX_RANGE_BRINE, 2e7, 100.0, 29.9039,
         HYDRIX_ABOVE_MOLALITY, wmax},
        {"brine on 100 wt%", HYDRIX_RANGE_BRINE, 2e7, 100.0, 100.0, HYDRIX_ABOVE_MOLALITY, wmax},
        {"brine above 100 wt%", HYDRIX_RANGE_BRINE, 2e7, 100.0, up(100.0), HYDRIX_SALINITY_AS_WATER,
         100.0},
        {"brine 150 wt% (issue)", HYDRIX_RANGE_BRINE, 2e7, 100.0, 150.0, HYDRIX_SALINITY_AS_WATER,
         100.0},
        {"brine -5 wt% (issue)", HYDRIX_RANGE_BRINE, 2e7, 100.0, -5.0, HYDRIX_SALINITY_AS_WATER,
         0.0},
        {"brine water is steam", HYDRIX_RANGE_BRINE, 1e5, 200.0, 10.0, HYDRIX_VAPOUR_SIDE, ps200},
        {"brine on psat 200 °C", HYDRIX_RANGE_BRINE, ps200, 200.0, 10.0, HYDRIX_INSIDE, 0},
        {"brine above 100 MPa", HYDRIX_RANGE_BRINE, up(1e8), 200.0, 10.0, HYDRIX_ABOVE_PRESSURE,
         1e8},
        {"brine temperature before salinity", HYDRIX_RANGE_BRINE, 2e7, 50.0, 40.0,
         HYDRIX_BELOW_TEMPERATURE, 75.0},
        {"brine salinity before the water", HYDRIX_RANGE_BRINE, 1e5, 200.0, 150.0,
         HYDRIX_SALINITY_AS_WATER, 100.0},
        {"brine NaN wtpct", HYDRIX_RANGE_BRINE, 2e7, 100.0, nan, HYDRIX_NOT_A_NUMBER, nan},
        // Haas (1976) vapour pressure: the same temperatures and salinities; p ignored.
        {"bvp 10 wt% 100 °C", HYDRIX_RANGE_BRINE_VAPOUR_PRESSURE, nan, 100.0, 10.0, HYDRIX_INSIDE,
         0},
        {"bvp vapour state", HYDRIX_RANGE_BRINE_VAPOUR_PRESSURE, 1e5, 200.0, 10.0, HYDRIX_INSIDE,
         0},
        {"bvp above 325 °C", HYDRIX_RANGE_BRINE_VAPOUR_PRESSURE, 0, up(325.0), 10.0,
         HYDRIX_ABOVE_TEMPERATURE, 325.0},
        {"bvp 40 wt%", HYDRIX_RANGE_BRINE_VAPOUR_PRESSURE, 0, 100.0, 40.0, HYDRIX_ABOVE_MOLALITY,
         wmax},
        {"bvp 150 wt%", HYDRIX_RANGE_BRINE_VAPOUR_PRESSURE, 0, 100.0, 150.0,
         HYDRIX_SALINITY_AS_WATER, 100.0},
    };
    for (const Case& c : cases) {
        const hydrix_range_check r = query(c.range, c.p, c.tc, c.wtpct);
        EXPECT_EQ(r.reason, c.reason) << c.what << ": " << r.text;
        // The flag and the reason are separate fields of the answer, so their agreement is checked
        // for each row.
        EXPECT_EQ(r.inside, c.reason == HYDRIX_INSIDE ? 1 : 0) << c.what;
        // Neither an inside state nor an input that is not finite has a bound to report, so the
        // field must hold NaN rather than a number a caller could mistake for a limit.
        if (c.reason == HYDRIX_INSIDE || c.reason == HYDRIX_NOT_A_NUMBER) {
            EXPECT_TRUE(std::isnan(r.bound)) << c.what;
        } else if (c.reason == HYDRIX_ABOVE_MOLALITY) {
            // The expected value is a decimal literal for a converted quantity, so a difference in
            // the last digits is allowed here.
            EXPECT_NEAR(r.bound, c.bound, 1e-12) << c.what;
        } else {
            // Exact equality is intended: fixed limits must come back as the same literal, and
            // computed ones (saturation pressure, sub-region boundary) as the same double that
            // decided the verdict.
            EXPECT_EQ(r.bound, c.bound) << c.what;
        }
        // Even an inside state carries a text, so a caller can print the field without looking at
        // the reason first.
        EXPECT_NE(r.text[0], '\0') << c.what;
    }
}

// What a person reads: the reason, the bound with its unit, five digits.
TEST(Ranges, Texts) {
    // The pressure rows show the unit following the size of the value: 633.34 Pa, 7.375 kPa,
    // 1.5549 MPa. The second also shows that trailing zeros are dropped, since five digits would
    // otherwise read 7.3750.
    const struct {
        std::int32_t range;
        double p, tc, wtpct;
        const char* text;
    } cases[] = {
        {HYDRIX_RANGE_LIQUID, 1e5, 20.0, 0, "inside"},
        {HYDRIX_RANGE_LIQUID, 1e5, 200.0, 0,
         "vapour side: p below the saturation pressure 1.5549 MPa at 200 \u00b0C"},
        {HYDRIX_RANGE_LIQUID, 1e3, 40.0, 0,
         "vapour side: p below the saturation pressure 7.375 kPa at 40 \u00b0C"},
        {HYDRIX_RANGE_LIQUID, 1e5, 400.0, 0, "above 350 \u00b0C"},
        {HYDRIX_RANGE_LIQUID, 1e9, 20.0, 0, "above 100 MPa"},
        {HYDRIX_RANGE_LIQUID, nan, 20.0, 0, "p is not a finite number"},
        {HYDRIX_RANGE_STEAM, 1e6, -20.0, 0, "below 0 \u00b0C"},
        {HYDRIX_RANGE_STEAM, 1e3, 0.5, 0,
         "liquid side: p above the saturation pressure 633.34 Pa at 0.5 \u00b0C"},
        {HYDRIX_RANGE_STEAM, 1e9, 400.0, 0,
         "above the boundary to sub-region 3, 24.237 MPa at 400 \u00b0C"},
        {HYDRIX_RANGE_STEAM, -1.0, 100.0, 0, "p at or below 0 Pa"},
        {HYDRIX_RANGE_STEAM, 1e5, inf, 0, "tc is not a finite number"},
        {HYDRIX_RANGE_SATURATION, 0, 1000.0, 0, "above 374.15 \u00b0C"},
        {HYDRIX_RANGE_SATURATION, 0, -5.0, 0, "below 0.01 \u00b0C"},
        {HYDRIX_RANGE_SATURATION_PRESSURE, 100.0, 0, 0, "below 611.2 Pa"},
        {HYDRIX_RANGE_SATURATION_PRESSURE, 3e7, 0, 0, "above 22.12 MPa"},
        {HYDRIX_RANGE_BRINE, 2e7, 50.0, 10.0, "below 75 \u00b0C"},
        {HYDRIX_RANGE_BRINE, 2e7, 100.0, 150.0, "salinity above 100 wt%, counted as pure water"},
        {HYDRIX_RANGE_BRINE, 2e7, 100.0, -5.0, "salinity below 0 wt%, counted as pure water"},
        {HYDRIX_RANGE_BRINE, 2e7, 100.0, 40.0, "above 7.3 mol/kg (29.904 wt% NaCl)"},
        {HYDRIX_RANGE_BRINE, 2e7, 100.0, nan, "wtpct is not a finite number"},
    };
    for (const auto& c : cases) {
        // Wrapping the text in std::string makes EXPECT_EQ compare characters; two plain char
        // pointers would be compared by address. The copy is made while the temporary answer still
        // exists.
        EXPECT_EQ(std::string(query(c.range, c.p, c.tc, c.wtpct).text), c.text);
    }
}

TEST(Ranges, UnknownRangeSaysSo) {
    // The known ranges are numbered 1 to 6, so 0 and 7 are the nearest values outside them and -1
    // covers the negative side.
    for (const std::int32_t range : {0, 7, -1}) {
        // The zeroed answer has a bound of 0 and an empty text, so the NaN and the words expected
        // below show that a refused call still fills the answer.
        hydrix_range_check r{};
        EXPECT_EQ(hydrix::check_range(range, 1e5, 20.0, 0.0, r), HYDRIX_STATUS_INVALID_ARGUMENT);
        EXPECT_EQ(r.inside, 0);
        EXPECT_EQ(r.reason, HYDRIX_UNKNOWN_RANGE);
        EXPECT_TRUE(std::isnan(r.bound));
        EXPECT_EQ(std::string(r.text), "unknown range");
    }
}

// Compares the bound by its bytes because == would call two NaN bounds different, and most inside
// answers would then seem to disagree. It is stricter than == as well: 0.0 and -0.0 differ, and so
// do NaNs with different bits. The texts are compared up to their terminator, so bytes behind it
// do not count.
bool same_answer(const hydrix_range_check& a, const hydrix_range_check& b) {
    return a.inside == b.inside && a.reason == b.reason &&
           std::memcmp(&a.bound, &b.bound, sizeof a.bound) == 0 && std::strcmp(a.text, b.text) == 0;
}

// The array query answers element by element as the scalar one does, over
// states that reach every reason of every range (and an unknown range);
// it writes n results and statuses and nothing past them.
TEST(Ranges, ArrayAnswersAsTheScalarQuery) {
    std::vector<double> p, tc, w;
    // The grid holds 9 pressures, 12 temperatures and 6 salinities, 648 states in all. Every input
    // has a NaN among its values, and the finite ones lie on both sides of the limits.
    for (const double pi : {nan, -1.0, 0.0, 611.2, 1e5, 1e6, 2e7, 1e8, 1e9}) {
        for (const double ti :
             {nan, -inf, -20.0, 0.0, 20.0, 80.0, 200.0, 340.0, 360.0, 400.0, 700.0, 900.0}) {
            for (const double wi : {nan, -5.0, 0.0, 10.0, 40.0, 150.0}) {
                p.push_back(pi);
                tc.push_back(ti);
                w.push_back(wi);
            }
        }
    }
    const std::size_t n = p.size();
    // Runs through the six known ranges with one unknown number at either end, so both outcomes of
    // the call are compared.
    for (std::int32_t range = 0; range <= 7; ++range) {
        hydrix_range_check sentinel{};
        sentinel.reason = -7;
        // One element more than the call is told about. It must still hold -7 afterwards, which
        // reveals a loop that runs one step too far; the same mark in the first n elements reveals
        // one that is skipped.
        std::vector<hydrix_range_check> out(n + 1, sentinel);
        std::vector<std::int32_t> status(n + 1, -7);
        const std::size_t refused = hydrix::check_range_array(range, n, p.data(), tc.data(),
                                                              w.data(), out.data(), status.data());
        const bool known = range >= 1 && range <= 6;
        // The count refers to the range, not to the states: a known range returns 0 even though
        // many of the 648 states lie outside it or contain NaN.
        EXPECT_EQ(refused, known ? 0u : n) << "range " << range;
        for (std::size_t i = 0; i < n; ++i) {
            hydrix_range_check one{};
            const std::int32_t s = hydrix::check_range(range, p[i], tc[i], w[i], one);
            // ASSERT ends the test at the first difference, so one systematic error does not print
            // hundreds of failures.
            ASSERT_EQ(status[i], s) << "range " << range << " element " << i;
            ASSERT_TRUE(same_answer(out[i], one)) << "range " << range << " element " << i << ": "
                                                  << out[i].text << " / " << one.text;
        }
        EXPECT_EQ(out[n].reason, -7);
        EXPECT_EQ(status[n], -7);
    }
}

// A null input array reads as NaN: harmless where the range ignores the
// input, "not a finite number" where it uses it. A null status array is allowed.
TEST(Ranges, ArrayNullInputsReadAsNaN) {
    const double p[] = {1e5, 2e7, 1e3};
    const double tc[] = {20.0, 200.0, 120.0};
    const double w[] = {10.0, 10.0, 40.0};
    // The first five rows leave out only arrays that their range ignores. The last two leave out
    // one that it needs: the temperature for the liquid and the salinity for the brine.
    const struct {
        std::int32_t range;
        bool p, tc, w; // which arrays are given
    } cases[] = {
        {HYDRIX_RANGE_SATURATION, false, true, false},
        {HYDRIX_RANGE_SATURATION_PRESSURE, true, false, false},
        {HYDRIX_RANGE_LIQUID, true, true, false},
        {HYDRIX_RANGE_STEAM, true, true, false},
        {HYDRIX_RANGE_BRINE_VAPOUR_PRESSURE, false, true, true},
        {HYDRIX_RANGE_LIQUID, true, false, false},
        {HYDRIX_RANGE_BRINE, true, true, false},
    };
    for (const auto& c : cases) {
        hydrix_range_check out[3];
        // The result is 0 for the last two rows as well, because an input read as NaN changes the
        // verdict of an element and not the status of the call.
        EXPECT_EQ(hydrix::check_range_array(c.range, 3, c.p ? p : nullptr, c.tc ? tc : nullptr,
                                            c.w ? w : nullptr, out, nullptr),
                  0u);
        for (int i = 0; i < 3; ++i) {
            // The scalar query gets NaN wherever the array was null, so both sides should agree
            // down to the text.
            const hydrix_range_check one =
                query(c.range, c.p ? p[i] : nan, c.tc ? tc[i] : nan, c.w ? w[i] : nan);
            EXPECT_TRUE(same_answer(out[i], one))
                << c.range << " element " << i << ": " << out[i].text << " / " << one.text;
        }
    }
    // The loop above only shows that the two queries agree. This call pins down the answer itself:
    // p is given, so the text has to name tc.
    hydrix_range_check out[3];
    hydrix::check_range_array(HYDRIX_RANGE_LIQUID, 3, p, nullptr, nullptr, out, nullptr);
    EXPECT_EQ(std::string(out[0].text), "tc is not a finite number");
}

// A host that unmasks floating-point exceptions asks about any input without
// a trap: no query raises invalid, divide-by-zero or overflow (NaN never
// meets an ordered comparison, no psat is formed far outside its line).
TEST(Ranges, NoFloatingPointExceptionForAnyInput) {
    // Both signs of NaN and zero are listed, and the smallest subnormal and ±1e308 stand at the
    // ends of the finite scale, where scaling or multiplying could overflow.
    const double ps[] = {
        nan,    -nan,  inf,    -inf, 0.0, -0.0, std::numeric_limits<double>::denorm_min(),
        -1e308, 1e308, 1e-300, 1e5,  2e7, 1e8};
    // Besides the bounds themselves, -273.15 °C is here because the absolute temperature becomes 0
    // there, and a formula that divides by it would raise divide-by-zero.
    const double tcs[] = {nan,  inf,   -inf,  -1e308, 1e308, -273.15, -20.0, 0.0,  0.01,
                          20.0, 200.0, 350.0, 374.15, 400.0, 800.0,   1e4,   75.0, 325.0};
    // At 100 wt% no water is left, so a conversion to moles per kilogram of water would divide by
    // zero if it were carried out before the salinity is judged.
    const double ws[] = {nan, inf, -inf, -1e308, -5.0, 0.0, 10.0, 29.9039, 100.0, 1e308};
    // The exception flags are sticky: one raised by earlier code stays set until it is cleared,
    // and would be blamed on the first query. Clearing once is enough, since the first flag raised
    // inside the loops ends the test and the message names the state that caused it.
    std::feclearexcept(FE_ALL_EXCEPT);
    for (std::int32_t range = 0; range <= 7; ++range) {
        for (const double p : ps) {
            for (const double tc : tcs) {
                for (const double w : ws) {
                    hydrix_range_check r{};
                    hydrix::check_range(range, p, tc, w, r);
                    // Underflow and inexact are left out on purpose, as ordinary rounding and
                    // subnormal inputs raise them.
                    ASSERT_EQ(std::fetestexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW), 0)
                        << "range " << range << " at " << p << " Pa " << tc << " °C " << w
                        << " wt%";
                }
            }
        }
    }
}

// The sub-region 2 boundary above 350 °C starts on the saturation line and
// reaches 100 MPa near 590 °C (IFC-67): a wrong L coefficient moves both.
TEST(Ranges, SteamBoundaryMeetsTheSaturationLineAndTheTopPressure) {
    // A pressure of 1e12 Pa is above every upper limit of the steam range, so the answer reveals
    // which limit applies at that temperature and its value. up(350.0) is the first double at
    // which the sub-region boundary replaces the saturation line.
    const hydrix_range_check just_above = query(HYDRIX_RANGE_STEAM, 1e12, up(350.0), 0);
    EXPECT_EQ(just_above.reason, HYDRIX_ABOVE_BOUNDARY);
    // Two separately fitted formulas meet here, so they agree closely but not to the last bit;
    // hence a relative tolerance instead of equality.
    EXPECT_NEAR(just_above.bound / psat(350.0), 1.0, 1e-7);

    double previous = 0.0;
    // The last temperature visited is 589 °C. At 590 °C the polynomial gives 100.0000 MPa, so
    // close to the top pressure that rounding could decide which reason is reported; the loop
    // stops short of it and the check after it uses 590.5 °C.
    for (double tc = 351.0; tc < 589.5; tc += 1.0) {
        const hydrix_range_check r = query(HYDRIX_RANGE_STEAM, 1e12, tc, 0);
        ASSERT_EQ(r.reason, HYDRIX_ABOVE_BOUNDARY) << tc;
        // The boundary has to rise at each step; a wrong coefficient can bend the curve even where
        // the start still fits.
        EXPECT_GT(r.bound, previous) << tc;
        EXPECT_LT(r.bound, 1e8) << tc;
        previous = r.bound;
    }
    EXPECT_EQ(query(HYDRIX_RANGE_STEAM, 1e12, 590.5, 0).reason, HYDRIX_ABOVE_PRESSURE);
}

// The range promises nothing the procedures refuse, and every state they
// refuse lies outside it.
TEST(Ranges, LiquidRangeAgreesWithTheLiquidProcedures) {
    int inside = 0;
    // A step of 0.25 is exact in binary, so the sweep lands exactly on 0 and 350 °C, where the
    // range begins and ends, and goes on beyond both.
    for (double tc = -20.0; tc <= 420.0; tc += 0.25) {
        const double ps = psat(tc);
        for (const double p :
             {ps, up(ps), down(ps), 1.5 * ps, 1e5, 1e6, 1e7, 3e7, 1e8, up(1e8), 1e9}) {
            const bool in = query(HYDRIX_RANGE_LIQUID, p, tc, 0).inside != 0;
            // d1 and d2 receive the derivatives of density and then of enthalpy; they are
            // overwritten and not checked.
            double rho = nan, d1 = nan, d2 = nan, h = nan, kappa = nan;
            std::int32_t e_rho = 0, e_h = 0, e_kappa = 0;
            hydrix::liquid_density(rho, d1, d2, true, p, tc, e_rho);
            hydrix::liquid_enthalpy(h, d1, d2, true, p, tc, e_h);
            hydrix::liquid_compressibility(kappa, p, tc, e_kappa);
            if (in) {
                ++inside;
                // All three procedures must accept a state that the range calls inside.
                EXPECT_EQ(e_rho + e_h + e_kappa, 0) << p << " Pa " << tc << " °C";
                EXPECT_TRUE(rho > 0.0 && std::isfinite(h) && kappa > 0.0)
                    << p << " Pa " << tc << " °C";
            }
            // The opposite does not have to hold: a procedure may return values for a state
            // outside the range, and nothing here objects to that.
            if (e_rho != 0 || e_h != 0) {
                EXPECT_FALSE(in) << p << " Pa " << tc << " °C";
            }
        }
    }
    // Guards against a range that answers outside everywhere, with which the checks for inside
    // states would not run at all. The 1401 temperatures from 0 to 350 °C each have at least four
    // liquid pressures (ps, up(ps), 1.5 * ps and 1e8), which makes 5604.
    EXPECT_GT(inside, 5000);
}

TEST(Ranges, SteamRangeGivesFinitePositiveSteamValues) {
    for (double tc = 0.0; tc <= 800.0; tc += 2.5) {
        // Steps the decimal logarithm of the pressure, from 1 Pa to 100 MPa, so that low pressures
        // get as many points as high ones.
        for (double lp = 0.0; lp <= 8.0; lp += 0.125) {
            const double p = std::pow(10.0, lp);
            if (query(HYDRIX_RANGE_STEAM, p, tc, 0).inside == 0) {
                continue;
            }
            double rho = nan, drhodp = nan, drhodt = nan, h = nan, dhdp = nan, dhdt = nan;
            hydrix::steam_density(rho, drhodp, drhodt, true, p, tc);
            hydrix::steam_enthalpy(h, dhdp, dhdt, true, p, tc);
            // At a fixed temperature, density must grow with pressure; a formula used outside its
            // region can break this while still giving a plausible density.
            EXPECT_TRUE(rho > 0.0 && drhodp > 0.0 && std::isfinite(drhodt))
                << p << " Pa " << tc << " °C";
            // dhdt is the heat capacity at constant pressure, which has to be positive for a
            // stable fluid.
            EXPECT_TRUE(h > 0.0 && dhdt > 0.0) << p << " Pa " << tc << " °C";
        }
    }
}

// Up to 350 °C sub-regions 1 and 2 meet on the saturation line and nowhere else.
TEST(Ranges, LiquidAndSteamShareOnlyTheSaturationLine) {
    for (double tc = -10.0; tc <= 820.0; tc += 5.0) {
        // Outside 0 to 350 °C this value is just one more pressure to try: the second check below
        // is skipped there, and the first asks only that no state counts as both.
        const double ps = psat(tc);
        for (const double p : {ps, up(ps), down(ps), 1e3, 1e5, 1e6, 1e7, 2e7, 5e7, 1e8}) {
            const bool liquid = query(HYDRIX_RANGE_LIQUID, p, tc, 0).inside != 0;
            const bool steam = query(HYDRIX_RANGE_STEAM, p, tc, 0).inside != 0;
            // Only ps itself may belong to both ranges, because both include their saturation
            // bound; up(ps) and down(ps) must already fall on one side.
            EXPECT_FALSE(liquid && steam && p != ps) << p << " Pa " << tc << " °C";
            // Within these limits there must be no gap either: each state belongs to at least one
            // of the two ranges.
            if (tc >= 0.0 && tc <= 350.0 && p <= 1e8) {
                EXPECT_TRUE(liquid || steam) << p << " Pa " << tc << " °C";
            }
        }
    }
}

// The brine range and the statuses of dylqbrinehaas1970 tell the same story:
// status 4 is a temperature bound, 5 the molality, 0 inside (or a salinity
// counted as water).
TEST(Ranges, BrineRangeAgreesWithTheBrineDensity) {
    // The sweep starts below 75 °C and ends above 325 °C, so both temperature bounds are crossed.
    for (double tc = 60.0; tc <= 340.0; tc += 2.5) {
        for (const double w : {-5.0, 0.0, 5.0, 20.0, 29.9038, 29.9039, 60.0, 100.0, 150.0}) {
            for (const double p : {1e5, 1e6, 2e7, 1e8, 2e8}) {
                const hydrix_range_check r = query(HYDRIX_RANGE_BRINE, p, tc, w);
                double rho = nan;
                // Starts at a value that no branch accepts: if the call left it unwritten, the
                // default branch would fail on it.
                std::int32_t ierr = -1;
                hydrix::brine_liquid_density(w, rho, p, tc, ierr);
                switch (ierr) {
                case 4:
                    // Temperature has to be judged before salinity on both sides. At 60 °C with 60
                    // wt% both are out of range, and a status of 5 would not match the temperature
                    // reason.
                    EXPECT_TRUE(r.reason == HYDRIX_BELOW_TEMPERATURE ||
                                r.reason == HYDRIX_ABOVE_TEMPERATURE)
                        << w << " wt% " << p << " Pa " << tc << " °C";
                    break;
                case 5:
                    EXPECT_EQ(r.reason, HYDRIX_ABOVE_MOLALITY)
                        << w << " wt% " << p << " Pa " << tc << " °C";
                    break;
                case 2:
                    // Only the verdict is checked for this status, not which bound is reported.
                    EXPECT_EQ(r.inside, 0) << w << " wt% " << p << " Pa " << tc << " °C";
                    break;
                default:
                    EXPECT_EQ(ierr, 0);
                    // The density procedure can return 0 where the range says outside, for
                    // instance at 1 bar and 200 °C with 10 wt%, where the reason is the vapour
                    // side. A temperature or molality reason is not accepted here, since those
                    // bounds have statuses of their own.
                    EXPECT_TRUE(r.inside == 1 || r.reason == HYDRIX_SALINITY_AS_WATER ||
                                r.reason == HYDRIX_VAPOUR_SIDE || r.reason == HYDRIX_ABOVE_PRESSURE)
                        << w << " wt% " << p << " Pa " << tc << " °C: " << r.text;
                }
                // The other direction: whatever the range calls inside, the density procedure must
                // compute without a status.
                if (r.inside) {
                    EXPECT_EQ(ierr, 0) << w << " wt% " << p << " Pa " << tc << " °C";
                }
            }
        }
    }
}

} // namespace
