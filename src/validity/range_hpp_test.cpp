// The ranges through hydrix.hpp and the library's C entry point: each of the
// fifteen procedures answers with the range of its own formulation, and ok()
// keeps meaning "the procedure succeeded".
#include "hydrix.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <set>
#include <string>
#include <vector>

namespace {

// Two answers count as the same when verdict, reason, bound and wording all agree. The text is
// part of the comparison, so two ranges that share a reason but word it differently still come out
// as different.
bool same(const hydrix::RangeCheck& a, const hydrix::RangeCheck& b) {
    // NaN never compares equal to itself, and the bound is NaN for an inside state or a non-finite
    // input. Without the isnan pair, two identical inside answers would be reported as different.
    return a.inside == b.inside && a.reason == b.reason &&
           (a.bound == b.bound || (std::isnan(a.bound) && std::isnan(b.bound))) &&
           std::strcmp(a.text, b.text) == 0;
}

// States that tell every pair of ranges apart: 1 bar, 200 °C (steam, vapour
// side for the liquid and the brine density); 20 MPa, 340 °C (liquid, above
// 325 °C for the brine); 1 bar, 400 °C (past the end of the saturation line
// by temperature, not by pressure); and a salinity counted as pure water.
TEST(RangeOf, EachProcedureAnswersWithItsOwnRange) {
    using hydrix::Range;
    // Pressure in Pa, temperature in °C, salinity in weight percent. A query reads only the
    // members its range depends on.
    struct State {
        double p, tc, w;
    };
    // Two ranges are told apart as soon as one state gives different answers. Liquid and brine,
    // for example, both say vapour side in the first state, but in the second the liquid is inside
    // while the brine is past its temperature limit. When changing a state, recheck every pair of
    // ranges, since a pair left without a differing state fails the test.
    const State states[] = {
        {1e5, 200.0, 10.0}, {2e7, 340.0, 10.0}, {1e5, 400.0, 10.0}, {1e4, 30.0, 150.0}};
    // The std::function gives queries with different argument lists one signature, so a single
    // loop can run them all.
    struct Case {
        const char* procedure;
        Range range;
        std::function<hydrix::RangeCheck(const State&)> query;
    };
    namespace r = hydrix::range_of;
    // The argument order differs between entries: the two brine queries take the salinity first,
    // while check_range below takes p, tc, w. Swapped doubles would still compile, so keep the
    // order in each lambda in step with its procedure.
    const Case cases[] = {
        {"saprh2o", Range::saturation, [](const State& s) { return r::saprh2o(s.tc); }},
        {"sateh2o", Range::saturation_pressure, [](const State& s) { return r::sateh2o(s.p); }},
        {"surftenh2o", Range::saturation, [](const State& s) { return r::surftenh2o(s.tc); }},
        {"dylqh2o", Range::liquid, [](const State& s) { return r::dylqh2o(s.p, s.tc); }},
        {"complqh2o", Range::liquid, [](const State& s) { return r::complqh2o(s.p, s.tc); }},
        {"enlqh2o", Range::liquid, [](const State& s) { return r::enlqh2o(s.p, s.tc); }},
        {"vdilqh2o", Range::liquid, [](const State& s) { return r::vdilqh2o(s.p, s.tc); }},
        {"vkilqh2o", Range::liquid, [](const State& s) { return r::vkilqh2o(s.p, s.tc); }},
        {"dyvph2o", Range::steam, [](const State& s) { return r::dyvph2o(s.p, s.tc); }},
        {"compvph2o", Range::steam, [](const State& s) { return r::compvph2o(s.p, s.tc); }},
        {"envph2o", Range::steam, [](const State& s) { return r::envph2o(s.p, s.tc); }},
        {"vdivph2o", Range::steam, [](const State& s) { return r::vdivph2o(s.p, s.tc); }},
        {"vkivph2o", Range::steam, [](const State& s) { return r::vkivph2o(s.p, s.tc); }},
        {"saprbrinehaas1976", Range::brine_vapour_pressure,
         [](const State& s) { return r::saprbrinehaas1976(s.w, s.tc); }},
        {"dylqbrinehaas1970", Range::brine,
         [](const State& s) { return r::dylqbrinehaas1970(s.w, s.p, s.tc); }},
    };
    const Range ranges[] = {Range::saturation, Range::saturation_pressure,
                            Range::liquid,     Range::steam,
                            Range::brine,      Range::brine_vapour_pressure};
    for (const Case& c : cases) {
        for (const Range other : ranges) {
            // Starts true and is cleared by the first state in which the two answers differ.
            bool all_same = true;
            for (const State& s : states) {
                all_same = all_same && same(c.query(s), hydrix::check_range(other, s.p, s.tc, s.w));
            }
            // Checks both directions. The procedure must match its own range in all the states,
            // and must differ from each of the other five in at least one. A plain equality check
            // against c.range would miss two ranges that had become indistinguishable.
            EXPECT_EQ(all_same, other == c.range)
                << c.procedure << " against range " << static_cast<int>(other);
        }
    }
}

// The states a new user tried first: the procedure succeeds (ok() is true) and the range
// says the state is extrapolated, and why.
TEST(RangeOf, SucceededIsNotInside) {
    // Both the procedure and its range query run while this table is being initialised; the loop
    // below only compares the stored results.
    const struct {
        const char* what;
        bool ok;
        hydrix::RangeCheck where;
        std::int32_t reason;
        // Null skips the wording check. The steam enthalpy case uses it because its bound is
        // computed from the boundary polynomial at 500 °C rather than being a fixed limit. The
        // other texts pin the number format too: five significant digits and a scaled unit, so a
        // saturation pressure of about 1.55e6 Pa reads 1.5549 MPa.
        const char* text;
    } cases[] = {
        {"liquid 1 bar 200 °C", hydrix::dylqh2o(1e5, 200.0).ok(),
         hydrix::range_of::dylqh2o(1e5, 200.0), HYDRIX_VAPOUR_SIDE,
         "vapour side: p below the saturation pressure 1.5549 MPa at 200 \u00b0C"},
        {"liquid 10 GPa 300 °C", hydrix::dylqh2o(1e10, 300.0).ok(),
         hydrix::range_of::dylqh2o(1e10, 300.0), HYDRIX_ABOVE_PRESSURE, "above 100 MPa"},
        {"steam 10 bar -20 °C", hydrix::dyvph2o(1e6, -20.0).ok(),
         hydrix::range_of::dyvph2o(1e6, -20.0), HYDRIX_BELOW_TEMPERATURE, "below 0 \u00b0C"},
        {"steam enthalpy 1000 MPa 500 °C", hydrix::envph2o(1e9, 500.0).ok(),
         hydrix::range_of::envph2o(1e9, 500.0), HYDRIX_ABOVE_BOUNDARY, nullptr},
        {"psat 1000 °C", hydrix::saprh2o(1000.0).ok(), hydrix::range_of::saprh2o(1000.0),
         HYDRIX_ABOVE_TEMPERATURE, "above 374.15 \u00b0C"},
        {"tsat 50 MPa", hydrix::sateh2o(5e7).ok(), hydrix::range_of::sateh2o(5e7),
         HYDRIX_ABOVE_PRESSURE, "above 22.12 MPa"},
        {"brine 150 wt%", hydrix::dylqbrinehaas1970(150.0, 2e7, 100.0).ok(),
         hydrix::range_of::dylqbrinehaas1970(150.0, 2e7, 100.0), HYDRIX_SALINITY_AS_WATER,
         "salinity above 100 wt%, counted as pure water"},
        {"brine psat -5 wt%", hydrix::saprbrinehaas1976(-5.0, 100.0).ok(),
         hydrix::range_of::saprbrinehaas1976(-5.0, 100.0), HYDRIX_SALINITY_AS_WATER,
         "salinity below 0 wt%, counted as pure water"},
    };
    // The order of the tests in the judge functions decides which reason is expected. Steam at
    // 1000 MPa is beyond both the sub-region 3 boundary and the 100 MPa limit, and the boundary is
    // reported because it is tested first. The brine cases stay at 100 °C so that the temperature
    // test passes and the salinity is reached.
    for (const auto& c : cases) {
        EXPECT_TRUE(c.ok) << c.what;
        EXPECT_FALSE(c.where.inside) << c.what;
        EXPECT_EQ(c.where.reason, c.reason) << c.what << ": " << c.where.text;
        if (c.text != nullptr) {
            EXPECT_EQ(std::string(c.where.text), c.text) << c.what;
        }
    }
}

// The counterpart of the test above: here success and inside hold together, and the inside answer
// carries no bound.
TEST(RangeOf, InsideStatesSayInside) {
    EXPECT_TRUE(hydrix::dylqh2o(1e5, 20.0).ok());
    const hydrix::RangeCheck liquid = hydrix::range_of::dylqh2o(1e5, 20.0);
    EXPECT_TRUE(liquid.inside);
    EXPECT_EQ(liquid.reason, HYDRIX_INSIDE);
    EXPECT_TRUE(std::isnan(liquid.bound));
    EXPECT_EQ(std::string(liquid.text), "inside");
    // One state on either side of the saturation line: 0.1 MPa is far below the 1.5549 MPa
    // saturation pressure at 200 °C, so it is inside for steam and outside for liquid.
    EXPECT_TRUE(hydrix::inside(hydrix::Range::steam, 1e5, 200.0));
    EXPECT_FALSE(hydrix::inside(hydrix::Range::liquid, 1e5, 200.0));
    // Salinity comes last here, unlike in the range_of brine queries. The state has to pass the
    // temperature, salinity and liquid tests in turn; 10 wt% is well under the 29.9 wt% limit.
    EXPECT_TRUE(hydrix::inside(hydrix::Range::brine, 2e7, 300.0, 10.0));
    // Above 350 °C the saturation line no longer limits steam, so this state exercises the branch
    // that uses the boundary to sub-region 3.
    EXPECT_TRUE(hydrix::range_of::vdivph2o(1e7, 400.0).inside);
    EXPECT_TRUE(hydrix::range_of::surftenh2o(100.0).inside);
}

// Separates a query that cannot be answered from a state that is merely outside: only the former
// gives an error status.
TEST(RangeOf, ArgumentsTheQueryCannotAnswer) {
    const hydrix::RangeCheck unknown =
        hydrix::check_range(static_cast<hydrix::Range>(42), 1e5, 20.0);
    EXPECT_FALSE(unknown.inside);
    EXPECT_EQ(unknown.reason, HYDRIX_UNKNOWN_RANGE);
    EXPECT_EQ(hydrix_check_range(HYDRIX_RANGE_LIQUID, 1e5, 20.0, 0.0, nullptr),
              HYDRIX_STATUS_INVALID_ARGUMENT);
    hydrix_range_check c{};
    // The status reports the refusal, yet the result is still filled in, because check_range
    // describes the verdict before it returns the status.
    EXPECT_EQ(hydrix_check_range(42, 1e5, 20.0, 0.0, &c), HYDRIX_STATUS_INVALID_ARGUMENT);
    EXPECT_EQ(c.reason, HYDRIX_UNKNOWN_RANGE);
    EXPECT_EQ(hydrix_check_range(HYDRIX_RANGE_LIQUID, 1e5, 20.0, 0.0, &c), HYDRIX_STATUS_SUCCESS);
    EXPECT_EQ(c.inside, 1);
}

// The array query through the library: the scalar answers element by
// element; a null out refuses every element (status 6) and writes nothing else.
TEST(RangeOf, ArrayThroughTheLibrary) {
    const double p[] = {1e5, 1e5, 1e10, 2e7};
    const double tc[] = {20.0, 200.0, 300.0, 340.0};
    const double w[] = {0.0, 10.0, 0.0, 10.0};
    const hydrix::Range ranges[] = {hydrix::Range::liquid, hydrix::Range::steam,
                                    hydrix::Range::brine};
    for (const hydrix::Range range : ranges) {
        hydrix_range_check out[4];
        // -1 is neither success nor the refusal status, so an element the call failed to write
        // shows up.
        std::int32_t status[4] = {-1, -1, -1, -1};
        // The return value counts refused elements, not states outside the range. Liquid at 200 °C
        // and 1 bar is on the vapour side and still has status 0.
        EXPECT_EQ(hydrix::check_range_array(range, 4, p, tc, w, out, status), 0u);
        for (int i = 0; i < 4; ++i) {
            const hydrix::RangeCheck one = hydrix::check_range(range, p[i], tc[i], w[i]);
            EXPECT_EQ(status[i], 0);
            EXPECT_EQ(out[i].inside != 0, one.inside) << i;
            EXPECT_EQ(out[i].reason, one.reason) << i;
            EXPECT_EQ(std::string(out[i].text), one.text) << i;
        }
    }
    std::int32_t status[2] = {-1, -1};
    EXPECT_EQ(hydrix_check_range_array(HYDRIX_RANGE_LIQUID, 2, p, tc, nullptr, nullptr, status),
              2u);
    EXPECT_EQ(status[0], HYDRIX_STATUS_INVALID_ARGUMENT);
    EXPECT_EQ(status[1], HYDRIX_STATUS_INVALID_ARGUMENT);
    // With no elements there is nothing to read or write, so null pointers are accepted and none
    // are counted as refused.
    EXPECT_EQ(hydrix_check_range_array(HYDRIX_RANGE_LIQUID, 0, nullptr, nullptr, nullptr, nullptr,
                                       nullptr),
              0u);
    hydrix_range_check out[2];
    // Unlike a null out, an unknown range still writes each result, so both out and status can be
    // checked.
    EXPECT_EQ(hydrix::check_range_array(static_cast<hydrix::Range>(42), 2, p, tc, w, out, status),
              2u);
    EXPECT_EQ(out[1].reason, HYDRIX_UNKNOWN_RANGE);
    EXPECT_EQ(status[1], HYDRIX_STATUS_INVALID_ARGUMENT);
}

// The reasons alone agree with the full query element by element, for every
// range over states that cross each of its bounds (every reason a range can
// give turns up), and a NaN input array read from a null pointer.
TEST(RangeOf, ReasonsAloneAgreeWithTheFullQuery) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Values sit on and next to the limits: 611.0 and 611.2 around the triple-point pressure, 0.0
    // for the steam bound that excludes zero, 1e8 and 1.5e8 around the inclusive 100 MPa.
    const double ps[] = {nan, -inf, -1.0, 0.0, 611.0, 611.2, 1e5, 2e7, 4e7, 1e8, 1.5e8, inf};
    // 0.005 lies inside the liquid and steam limits but below the 0.01 °C start of the saturation
    // line; 350 and 360 fall on either side of the switch from saturation line to boundary in
    // judge_steam.
    const double tcs[] = {nan,   -1.0,  0.0,   0.005, 50.0,  80.0,  200.0,
                          330.0, 350.0, 360.0, 400.0, 800.0, 900.0, inf};
    // 29.9 is just under the 29.9039 wt% that corresponds to the molality limit, and 35.0 is over
    // it without leaving 0 to 100 wt%.
    const double ws[] = {nan, -5.0, 0.0, 10.0, 29.9, 35.0, 100.0, 150.0};
    std::vector<double> p, tc, w;
    // The full product of the three lists, 12 x 14 x 8 = 1344 states, is run for each range.
    for (double a : ps) {
        for (double b : tcs) {
            for (double c : ws) {
                p.push_back(a);
                tc.push_back(b);
                w.push_back(c);
            }
        }
    }
    const std::size_t n = p.size();
    const hydrix::Range ranges[] = {
        hydrix::Range::saturation, hydrix::Range::saturation_pressure,
        hydrix::Range::liquid,     hydrix::Range::steam,
        hydrix::Range::brine,      hydrix::Range::brine_vapour_pressure};
    // Collected over all the ranges together, since no single range can give every reason.
    std::set<std::int32_t> seen;
    for (const hydrix::Range range : ranges) {
        std::vector<hydrix_range_check> full(n);
        std::vector<std::int32_t> reason(n, -1), status(n, -1);
        ASSERT_EQ(hydrix::check_range_array(range, n, p.data(), tc.data(), w.data(), full.data()),
                  0u);
        ASSERT_EQ(hydrix::range_reason_array(range, n, p.data(), tc.data(), w.data(), reason.data(),
                                             status.data()),
                  0u);
        for (std::size_t i = 0; i < n; ++i) {
            EXPECT_EQ(reason[i], full[i].reason) << static_cast<int>(range) << " element " << i;
            EXPECT_EQ(status[i], 0);
            seen.insert(reason[i]);
        }
        // A null input array reads as NaN.
        ASSERT_EQ(hydrix::range_reason_array(range, n, nullptr, tc.data(), w.data(), reason.data()),
                  0u);
        // Ranges that do not read p, such as saturation, answer as before; the others report a
        // non-finite input.
        for (std::size_t i = 0; i < n; ++i) {
            const hydrix::RangeCheck one = hydrix::check_range(range, nan, tc[i], w[i]);
            EXPECT_EQ(reason[i], one.reason) << static_cast<int>(range) << " element " << i;
        }
    }
    // Relies on the reason codes being consecutive from inside up to unknown range, which is left
    // out because no valid range gives it. A new reason code between them needs a state in the
    // lists above that produces it.
    for (std::int32_t r = HYDRIX_INSIDE; r < HYDRIX_UNKNOWN_RANGE; ++r) {
        EXPECT_TRUE(seen.count(r) == 1) << "no state gave reason " << r;
    }
    // An unknown range: every element says so; a null reason array: status 6
    // for each element and nothing else written.
    std::int32_t reason[3] = {-1, -1, -1}, status[3] = {-1, -1, -1};
    // The first three pressures are NaN, minus infinity and -1, yet the reason is unknown range,
    // because judge selects the range before any input is examined.
    EXPECT_EQ(hydrix_range_reason_array(42, 3, ps, tcs, ws, reason, status), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(reason[i], HYDRIX_UNKNOWN_RANGE);
        EXPECT_EQ(status[i], HYDRIX_STATUS_INVALID_ARGUMENT);
    }
    std::int32_t untouched[3] = {-1, -1, -1};
    EXPECT_EQ(hydrix_range_reason_array(HYDRIX_RANGE_LIQUID, 3, ps, tcs, ws, nullptr, untouched),
              3u);
    EXPECT_EQ(untouched[2], HYDRIX_STATUS_INVALID_ARGUMENT);
    EXPECT_EQ(hydrix_range_reason_array(HYDRIX_RANGE_LIQUID, 0, nullptr, nullptr, nullptr, nullptr,
                                        nullptr),
              0u);
}

} // namespace
